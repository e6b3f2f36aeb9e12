/*
 * Draws the summaries as one picture: shots to win above, win rate below, and a narrower pair of
 * panels at the right when endless scenes were played. layDifficultyChart splits the levels, works
 * out the areas and fills a draw list, with Panel turning slots and values into positions and Ink
 * wrapping the drawing calls. Later calls paint over earlier ones, so grids come first, then the
 * marks, then the frames. drawDifficultyChart renders that list into an SDL surface in memory and
 * saves it as a PNG.
 */
#include "tools/level_report/difficulty_chart.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/render_backend.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/render/text_painter.h"

namespace tools {

namespace {

using eng::Color;
using eng::Rect;
using eng::Vec2;

const Color kPaper = Color::rgb(0xfbf7ee);
const Color kInk = Color::rgb(0x2b2b33);
const Color kGrid = Color::rgb(0xd9d2c3);
const Color kChapterLine = kChartChapterLine;
const Color kNeverWon = kChartNeverWon;
const Color kTrend = Color::rgb(0x222222, 0.8f);

struct KindLook {
    const char* kind;
    Color color;
};
// The order here is the order of the legend from left to right. A kind missing from this table is
// drawn in the ink colour and gets no legend entry.
const KindLook kKinds[] = {
    {"aim", Color::rgb(0x2f6fb3)},      {"two-track", Color::rgb(0x1f9e89)}, {"slide", Color::rgb(0xe08a1e)},
    {"boss", Color::rgb(0x9b3fb5)},     {"endless", Color::rgb(0x5d8a2f)},
};

Color kindColor(const std::string& kind) {
    for (const KindLook& k : kKinds) {
        if (kind == k.kind) return k.color;
    }
    return kInk;
}

// The first of 1, 2, 5 times a power of ten that makes at most `ticks` steps up to `top`.
double niceStep(double top, int ticks) {
    // The floor of 1 keeps the logarithm defined when top is zero. For a top of 52 and 8 ticks,
    // rough is 6.5 and power is 1; 1, 2 and 5 are too small, so the step is 10. For 130, rough is
    // 16.25, power is 10 and the step is 20.
    const double rough = std::max(top, 1.0) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= rough) return m * power;
    }
    // The factor 10 in the loop already covers rough values below the next power of ten; this line
    // only catches rounding in the logarithm.
    return 10.0 * power;
}

// Values to pixels for one panel: slots left to right, 0..top bottom to top.
struct Panel {
    // y grows upwards here: area.y is the bottom edge and yMax() the top, which all offsets below
    // rely on.
    Rect area;
    int slots = 1;
    double top = 1.0;

    float slotWidth() const { return area.width / float(slots); }
    // The half puts marks in the middle of their slot: with slots 10 wide, slot 0 lies at 5 and
    // slot 1 at 15. Slot edges, such as chapter lines, are worked out without it.
    float x(double slot) const { return area.x + float((slot + 0.5) * slotWidth()); }
    // The clamp keeps values above the scale on the top edge instead of letting them run out of
    // the panel. top must be above zero.
    float y(double value) const { return area.y + float(std::clamp(value / top, 0.0, 1.0)) * area.height; }
};

class Ink {
public:
    // Only references are kept, so the draw list must outlive this object.
    explicit Ink(eng::DrawList& list) : list_(list), text_(eng::TextPainter::shared()) {}

    void text(const std::string& s, Rect box, float size, eng::TextAlign align = eng::TextAlign::Centre,
              Color color = kInk, bool bold = false) {
        eng::TextStyle style;
        style.size = size;
        style.color = color;
        style.align = align;
        style.bold = bold;
        text_.drawInBox(list_, s, style, box);
    }
    void line(Vec2 a, Vec2 b, float width, Color color) { list_.line(a, b, width, color); }
    void rect(Rect r, Color color) { list_.fillRect(r, color); }
    void dot(Vec2 at, float radius, Color color) { list_.fillCircle(at, radius, color); }
    void cross(Vec2 at, float half, Color color) {
        line({at.x - half, at.y - half}, {at.x + half, at.y + half}, 2.f, color);
        line({at.x - half, at.y + half}, {at.x + half, at.y - half}, 2.f, color);
    }

private:
    eng::DrawList& list_;
    eng::TextPainter& text_;
};

// Horizontal grid lines with their values at the side given.
void grid(Ink& ink, const Panel& p, double step, bool percent, bool labelsRight) {
    // The small allowance keeps the topmost line when repeated adding of step ends a hair above
    // top.
    for (double v = 0.0; v <= p.top + 1e-9; v += step) {
        const float y = p.y(v);
        ink.line({p.area.x, y}, {p.area.xMax(), y}, 1.f, kGrid);
        const std::string label = percent ? std::to_string(int(std::lround(v * 100))) + "%"
                                          : std::to_string(int(std::lround(v)));
        const Rect box = labelsRight ? Rect{p.area.xMax() + 6.f, y - 10.f, 60.f, 20.f}
                                     : Rect{p.area.x - 66.f, y - 10.f, 60.f, 20.f};
        ink.text(label, box, 15.f, labelsRight ? eng::TextAlign::Left : eng::TextAlign::Right);
    }
}

// Bottom and left edges are drawn as axes in ink, the right edge faintly, and the top is left
// open.
void frame(Ink& ink, const Rect& r) {
    ink.line({r.x, r.y}, {r.xMax(), r.y}, 1.5f, kInk);
    ink.line({r.x, r.y}, {r.x, r.yMax()}, 1.5f, kInk);
    ink.line({r.xMax(), r.y}, {r.xMax(), r.yMax()}, 1.f, kGrid);
}

// The shots of each level with wins (median dot on its spread), a cross for a level never
// won, and the running median over nine levels so the curve's shape shows through the noise.
void shotsPanel(Ink& ink, const Panel& p, const std::vector<const LevelSummary*>& levels, bool trend) {
    std::vector<Vec2> curve;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = *levels[i];
        // The slot is the position in the list, not the level number, so a report on levels 1-10
        // and 80 has no empty space between them.
        const float x = p.x(double(i));
        const Color c = kindColor(s.level.kind);
        // Without a median there is nothing to plot. A chapter level gets its cross just above the
        // bottom edge, an endless scene stays blank.
        if (s.medianShots <= 0.0) {
            if (!s.level.endless) ink.cross({x, p.area.y + 8.f}, 4.f, kNeverWon);
            continue;
        }
        // The bar thins as more levels share the panel: a slot 10 wide gives 3.5, and the limits
        // keep it between 1 and 6.
        ink.line({x, p.y(s.minShots)}, {x, p.y(s.maxShots)}, std::clamp(p.slotWidth() * 0.35f, 1.f, 6.f), c.withAlpha(0.35f));
        ink.dot({x, p.y(s.medianShots)}, std::clamp(p.slotWidth() * 0.6f, 2.f, 5.f), c);
    }
    if (!trend) return;
    for (size_t i = 0; i < levels.size(); ++i) {
        std::vector<int> window;
        // The window reaches four levels to either side and is cut short at the ends: the first
        // level sees only five. The test on i is needed because i - 4 would wrap round for an
        // unsigned index.
        for (size_t j = i >= 4 ? i - 4 : 0; j <= i + 4 && j < levels.size(); ++j) {
            // Levels without a median are left out, or they would pull the trend towards zero. The
            // values are rounded to whole shots, 12.5 to 13.
            if (levels[j]->medianShots > 0.0) window.push_back(int(levels[j]->medianShots + 0.5));
        }
        // A window with no won level adds no point, so the line runs straight across such a gap.
        if (!window.empty()) curve.push_back({p.x(double(i)), p.y(median(window))});
    }
    for (size_t i = 1; i < curve.size(); ++i) ink.line(curve[i - 1], curve[i], 2.f, kTrend);
}

void winPanel(Ink& ink, const Panel& p, const std::vector<const LevelSummary*>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = *levels[i];
        const float x = p.x(double(i));
        const float w = std::max(1.f, p.slotWidth() * 0.8f);
        if (s.wins == 0) {
            if (!s.level.endless) ink.cross({x, p.area.y + 8.f}, 4.f, kNeverWon);
            continue;
        }
        // The bar stands on the bottom edge, so its height is the distance from there to the win
        // rate: 2 wins of 3 fill two thirds of the panel.
        ink.rect({x - w * 0.5f, p.area.y, w, p.y(s.winRate()) - p.area.y}, kindColor(s.level.kind));
    }
}

// Room for every median with a margin; one run's long spread would squash the rest, so
// spreads past the top are cut at it.
double topOf(const std::vector<const LevelSummary*>& levels) {
    // Starting from 1 keeps the scale above zero when no level was won. A highest median of 40
    // gives 52.
    double most = 1.0;
    for (const LevelSummary* s : levels) most = std::max(most, s->medianShots * 1.3);
    return most;
}

} // namespace

void layDifficultyChart(eng::DrawList& list, const std::vector<LevelSummary>& levels, const ChartSetup& setup) {
    Ink ink(list);
    const float w = float(setup.width), h = float(setup.height);
    std::vector<const LevelSummary*> chapter, endless;
    // The pointers lead into the caller's vector and are used only during this call. The split
    // keeps the order of the input.
    for (const LevelSummary& s : levels) (s.level.endless ? endless : chapter).push_back(&s);

    const float left = 80.f, right = endless.empty() ? w - 30.f : w - 70.f;
    // Each scene gets 24 units, but never less than 120 in all: three scenes share 120, ten get
    // 240.
    const float endlessWidth = endless.empty() ? 0.f : std::max(120.f, 24.f * float(endless.size()));
    const float gap = endless.empty() ? 0.f : 50.f;
    const float chapterRight = right - endlessWidth - gap;
    const float bottom = 70.f;
    const float plotTop = h - 110.f;
    // The win rate takes 30% of the plot height. For a height of 900 the plots span 70 to 790, so
    // the win panel is 216 high and the shots panel runs from 336 to 790, ending exactly at
    // plotTop.
    const float winHeight = (plotTop - bottom) * 0.3f;
    const float between = 50.f;
    const Rect winArea{left, bottom, chapterRight - left, winHeight};
    const Rect shotArea{left, bottom + winHeight + between, chapterRight - left, plotTop - bottom - winHeight - between};

    ink.text("Marble Journey: the bot on every level, " + std::to_string(setup.seeds) +
                 (setup.seeds == 1 ? " seed" : " seeds") + " each",
             {left, h - 44.f, w - 2.f * left, 32.f}, 24.f, eng::TextAlign::Left, kInk, true);
    // The legend, right of the title.
    float lx = w - 30.f;
    // Entries are laid from right to left, each call moving lx past the one it drew. The text
    // width is an estimate of 9 units a letter plus 10, so "aim" takes 37.
    auto legend = [&](const std::string& name, Color c, bool cross) {
        const float textWidth = 9.f * float(name.size()) + 10.f;
        lx -= textWidth;
        ink.text(name, {lx, h - 42.f, textWidth, 24.f}, 15.f, eng::TextAlign::Left);
        lx -= 16.f;
        if (cross) {
            ink.cross({lx + 6.f, h - 30.f}, 4.f, c);
        } else {
            ink.dot({lx + 6.f, h - 30.f}, 5.f, c);
        }
        lx -= 12.f;
    };
    legend("never won", kNeverWon, true);
    // Walking the table backwards makes the legend read in table order, with "never won" last at
    // the right.
    for (auto k = std::rbegin(kKinds); k != std::rend(kKinds); ++k) legend(k->kind, k->color, false);

    // At least one slot, since slotWidth divides by it and a report on endless scenes alone has no
    // chapter levels.
    const int slots = std::max<int>(1, int(chapter.size()));
    const double shotTop = topOf(chapter);
    const double shotStep = niceStep(shotTop, 8);
    // The scale is rounded up to a whole number of steps: a top of 52 with step 10 becomes 60, so
    // the highest grid line lies on the panel's top edge.
    const Panel shots{shotArea, slots, std::ceil(shotTop / shotStep) * shotStep};
    const Panel wins{winArea, slots, 1.0};
    ink.text("Shots to win: median of the winning seeds (dot), fewest to most (bar), running median of nine levels (line)",
             {left, shotArea.yMax() + 4.f, shotArea.width, 22.f}, 16.f, eng::TextAlign::Left, kInk, true);
    ink.text("Win rate: share of seeds the bot won",
             {left, winArea.yMax() + 4.f, winArea.width, 22.f}, 16.f, eng::TextAlign::Left, kInk, true);
    grid(ink, shots, shots.top / std::round(shots.top / shotStep), false, false);
    grid(ink, wins, 0.25, true, false);

    // Chapter boundaries through both panels, each chapter named above its levels, and
    // the level numbers every tenth level (the bosses) under the win rate.
    for (size_t i = 0; i < chapter.size(); ++i) {
        const int level = chapter[i]->level.level;
        if (level % 10 == 0) {
            const float x = shots.x(double(i));
            ink.line({x, winArea.y}, {x, winArea.y - 5.f}, 1.f, kInk);
            ink.text(std::to_string(level), {x - 20.f, winArea.y - 26.f, 40.f, 18.f}, 13.f);
        }
        // Levels count from 1, hence the subtraction: with 40 levels to a chapter, level 40 falls
        // into chapter index 0 and level 41 into 1. Testing i == 0 first keeps chapter[i - 1] from
        // being read before the start. The levels of a chapter must stand together in the list, or
        // its name would be drawn more than once.
        const bool firstOfChapter = i == 0 || (level - 1) / kLevelsPerChapter != (chapter[i - 1]->level.level - 1) / kLevelsPerChapter;
        if (!firstOfChapter) continue;
        const float x = shots.area.x + float(i) * shots.slotWidth();
        if (i > 0) {
            ink.line({x, winArea.y}, {x, winArea.yMax()}, 2.f, kChapterLine);
            ink.line({x, shotArea.y}, {x, shotArea.yMax()}, 2.f, kChapterLine);
        }
        // Ends one past the last level of this chapter that is in the list, so the name is centred
        // over the levels played even when the chapter is incomplete.
        size_t end = i;
        while (end < chapter.size() && (chapter[end]->level.level - 1) / kLevelsPerChapter == (level - 1) / kLevelsPerChapter) ++end;
        const float xEnd = shots.area.x + float(end) * shots.slotWidth();
        ink.text("Chapter " + std::to_string((level - 1) / kLevelsPerChapter + 1),
                 {x, shotArea.yMax() - 24.f, xEnd - x, 20.f}, 15.f, eng::TextAlign::Centre, kChapterLine, true);
    }
    ink.text("Level (every tenth is a boss)", {left, 10.f, chapterRight - left, 22.f}, 16.f);
    shotsPanel(ink, shots, chapter, true);
    winPanel(ink, wins, chapter);
    frame(ink, shotArea);
    frame(ink, winArea);

    if (endless.empty()) return;
    // The endless scenes have no win: their runs go on to the fifth star, so they get
    // their own scale of shots per run, and the share of runs that lit all five stars.
    const Rect endShots{chapterRight + gap, shotArea.y, endlessWidth, shotArea.height};
    const Rect endWins{chapterRight + gap, winArea.y, endlessWidth, winArea.height};
    const double endTop = topOf(endless);
    const double endStep = niceStep(endTop, 8);
    const Panel es{endShots, int(endless.size()), std::ceil(endTop / endStep) * endStep};
    const Panel ew{endWins, int(endless.size()), 1.0};
    grid(ink, es, es.top / std::round(es.top / endStep), false, true);
    grid(ink, ew, 0.25, true, true);
    ink.text("Endless: shots", {endShots.x - 10.f, endShots.yMax() + 4.f, endlessWidth + 60.f, 22.f}, 16.f,
             eng::TextAlign::Left, kInk, true);
    ink.text("5 stars", {endWins.x, endWins.yMax() + 4.f, endlessWidth, 22.f}, 16.f, eng::TextAlign::Left, kInk, true);
    for (size_t i = 0; i < endless.size(); ++i) {
        const float x = es.x(double(i));
        ink.text(std::to_string(endless[i]->level.level), {x - 12.f, endWins.y - 26.f, 24.f, 18.f}, 13.f);
    }
    ink.text("Scene", {endWins.x, 10.f, endlessWidth, 22.f}, 16.f);
    shotsPanel(ink, es, endless, false);
    winPanel(ink, ew, endless);
    frame(ink, endShots);
    frame(ink, endWins);
}

void drawDifficultyChart(const std::vector<LevelSummary>& levels, const ChartSetup& setup,
                         const std::filesystem::path& png) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, setup.width, setup.height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!surface) throw std::runtime_error("cannot make the chart's picture for " + png.string() + ": " + SDL_GetError());
    eng::DrawList list;
    layDifficultyChart(list, levels, setup);
    // Declared after the surface it draws on, so it is destroyed before the surface is freed.
    eng::SdlBackend backend(surface.get());
    eng::FrameSetup frameSetup;
    frameSetup.layout = eng::ScreenLayout::fill(setup.width, setup.height);
    frameSetup.background = kPaper;
    frameSetup.bars = kPaper;
    // The capture has to be requested before the frame is rendered, and is saved after it.
    backend.captureNextFrame();
    backend.render(list, frameSetup);
    // The picture is saved beside its target and then renamed, so a save that fails halfway leaves
    // an earlier chart untouched.
    std::filesystem::path temporary = png;
    temporary += ".part";
    backend.saveCapture(temporary);
    std::error_code ec;
    std::filesystem::rename(temporary, png, ec);
    if (ec) throw std::runtime_error("cannot write " + png.string() + ": " + ec.message());
}

} // namespace tools
