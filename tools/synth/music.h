// The music: one loop per chapter in its mood, a calm lobby loop and a short loading
// loop. Each track is a few patterns over a four-bar progression, laid out in sections
// (intro, A, B, A, outro) so the outro leads back into the intro when it loops.
//
// Sections and parts are written as grid strings (see Song::grid): melodies in scale
// degrees ('0'-'9', 'a'-'z'), arpeggios in chord-tone indices, drums in hit strengths.
#pragma once

#include "tools/synth/instruments.h"
#include "tools/synth/song.h"

namespace synth {

// Each builder creates its own Song and fixed-seed Rng, then walks the bars, adding pads,
// arpeggios, bass and drums to the dry or echoed buffer. The tune follows as four-bar lines placed
// at chosen bars. Grid callbacks receive times in seconds, so tempo is handled by Song alone,
// while pitches pass through Scale and hz(). The last step is finish(), which folds the ringing
// tail back, mixes both buffers, adds the room and scales to kMusicRms. All notes must be written
// before that call. Because of that rescaling, a part's gain mainly sets its balance against the
// other parts.
constexpr int kMusicRate = 22050;
// Average level of every music loop. Effects peak at -1 dBFS; music sits at about the
// loudness of a held effect, and the game's music volume (0.6) sets it back from them.
constexpr double kMusicRms = 0.13;

namespace detail {

// The notes of a chord held for `bars` bars as a pad.
inline void padChord(Song& song, Buffer& into, const Scale& key, int degree, int bar, double bars, int octave,
                     double gain, const PadTone& tone, Rng& rng, bool sevenths = false) {
    // The flag must also reach chordTone(), because it changes how many tones fill an octave. In C
    // major from note 48, index 3 on degree 0 is 59, the seventh, with sevenths, but 60, the root
    // an octave up, without.
    const int count = sevenths ? 4 : 3;
    for (int k = 0; k < count; ++k) {
        // at() is linear from zero, so it turns a length in beats into seconds just as it does a
        // start time. The octave shift is added after the scale lookup, in semitones, so it cannot
        // change the chord's shape.
        padNote(into, song.at(bar * 4.0), hz(key.chordTone(degree, k, sevenths) + 12 * octave), song.at(bars * 4.0), gain,
                tone, rng);
    }
}

// Only ever softens: a gain of 0.22 comes out between 0.187 and 0.22, so the value passed in is
// the ceiling. Each call draws from the shared generator and so moves its sequence on.
inline double humanise(Rng& rng, double gain) { return gain * rng.range(0.85, 1.0); }

} // namespace detail

// Chapter 1, sunny meadow: bright plucked strings in G major, a mandolin tune, shaker.
inline Buffer musicMeadow() {
    // The bar count should stay a multiple of the progression length, here 32 over 4 chords, or
    // the harmony jumps where the loop restarts. A beat is 22050 * 60 / 112 = 11812.5 samples,
    // rounded to 11813, so the real tempo differs very slightly from the number given.
    Song song(112, 32, kMusicRate);
    // One generator serves the whole track. Adding, removing or reordering a call that draws from
    // it changes the small variations of the notes written afterwards, even in other parts.
    Rng rng(101);
    const Scale key{55, kMajor}; // G3
    const int chords[4] = {0, 4, 5, 3}; // I V vi IV
    const StringTone guitar{0.7, 1.4, 0.22, 0.06};
    const StringTone mandolin{0.85, 0.9, 0.16, 0.05, 2, 6.0};
    const StringTone bassString{0.25, 1.3, 0.3, 0.05};
    const PadTone pad{3, 7.0, 1000.0, 0.5, 0.8, true};
    // At two steps a beat, 32 characters without the spaces make 16 beats, or four bars. Degree 9
    // is an octave plus two scale steps: 55 + 12 + 4 = 71, then the tune's own +12 gives note 83.
    const char* tuneA = "9-7-4-7- 8-6-4-6- 9-b-9-7- 5-7-a-9-";
    const char* tuneA2 = "9-7-4-7- 8-6-4-6- 9-b-9-7- 7-----..";
    const char* tuneB = "b---9--- 8---6-8- 9---7-5- 7-a-9---";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        // Bars 4 to 27 are the same span the six tune lines below cover, and the bridge, bars 12
        // to 19, is where tuneB plays. If a tune line moves, these limits have to move with it.
        const bool band = bar >= 4 && bar < 28;
        const bool bridge = bar >= 12 && bar < 20;
        detail::padChord(song, song.dry, key, chord, bar, 1.0, 0, 0.05, pad, rng);
        // These digits index chord tones, so one pattern fits every chord. Without sevenths, 3 is
        // the root an octave up: on chord 4 the digits 0 1 2 3 give notes 62, 66, 69 and 74.
        song.grid(bar, "0 1 2 1 3 2 1 2", 2, [&](double t, char c, double len) {
            pluck(song.dry, t, hz(key.chordTone(chord, gridValue(c))), len * 1.6, detail::humanise(rng, 0.22), guitar, rng);
        });
        // Parts above this line also play in the intro and outro, and parts below it only in the
        // middle. Keeping the first and last four bars equally sparse is what hides the join.
        if (!band) continue;
        song.grid(bar, "0 . . . 2 . . 0", 2, [&](double t, char c, double len) {
            pluck(song.dry, t, hz(key.chordTone(chord, gridValue(c)) - 12), len, 0.42, bassString, rng);
        });
        song.grid(bar, "xoxo xoxo xoxo xoxx", 4,
                  [&](double t, char c, double) { shaker(song.dry, t, 0.05 * hitStrength(c), 0.05, rng); });
        song.grid(bar, "X... .... x... ....", 4, [&](double t, char c, double) { kick(song.dry, t, 0.25 * hitStrength(c)); });
        if (bridge) {
            song.grid(bar, ".... x... .... x...", 4,
                      [&](double t, char c, double) { snare(song.dry, t, 0.09 * hitStrength(c), rng, 0.12); });
        }
    }
    // Runs after the bar loop because one line spans four bars. The notes are placed by time, so a
    // line started at bar 24 ends as bar 28 begins.
    auto tune = [&](int bar, const char* line) {
        song.grid(bar, line, 2, [&](double t, char c, double len) {
            pluck(song.dry, t, hz(key.note(gridValue(c)) + 12), len, detail::humanise(rng, 0.3), mandolin, rng);
        });
    };
    tune(4, tuneA);
    tune(8, tuneA2);
    tune(12, tuneB);
    tune(16, tuneB);
    tune(20, tuneA);
    tune(24, tuneA2);
    // The final 0.0 is the echo level, which makes finish() skip the echo pass. The echoed buffer
    // is still summed into the result, so a note written there would sound once, without repeats.
    return song.finish({0.22, 0.82, 0.4, 0.75, 0.3, 0.0}, kMusicRms);
}

// Chapter 2, desert oasis: an oud over a drone, phrygian dominant on D, a frame drum.
inline Buffer musicDesert() {
    Song song(96, 32, kMusicRate);
    Rng rng(202);
    const Scale key{50, kPhrygianDominant}; // D3
    // This progression lasts eight bars and fits the 32-bar loop four times. Degree 1 in this
    // scale lies a semitone above the root, so its chord is notes 51, 55 and 58 against a drone on
    // 38 and 45.
    const int chords[8] = {0, 0, 1, 0, 0, 0, 3, 1};
    const StringTone oud{0.35, 1.1, 0.11, 0.05, 2, 5.0};
    const StringTone oudBass{0.2, 1.4, 0.13, 0.05, 2, 3.0};
    const PadTone drone{4, 6.0, 600.0, 1.2, 1.5, false, 0.8};
    const char* tuneA = "0-1-2-3-4---3-2- 1-0-----2-1-0--- 5-4-3-4-5---4-3- 2-1-0-----------";
    const char* tuneB = "7---6-5-4-5-6-7- 8-7-6-5-4------- 5-4-3-----5-7--- 6-5-4-3-2-1-0---";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 8];
        const bool band = bar >= 4 && bar < 28;
        // Each drone note lasts 16 beats, so it is started once every four bars. Starting it every
        // bar would stack four overlapping copies.
        if (bar % 4 == 0) {
            padNote(song.dry, song.at(bar * 4.0), hz(key.note(0) - 12), song.at(16.0), 0.06, drone, rng);
            padNote(song.dry, song.at(bar * 4.0), hz(key.note(4) - 12), song.at(16.0), 0.04, drone, rng);
        }
        // A dot ends a note's counted length, so every hit here is one half-beat step long.
        // Doubling it lets the string ring for a full beat, about 0.62 seconds.
        song.grid(bar, "0 . . 2 . . 0 .", 2, [&](double t, char c, double len) {
            pluck(song.dry, t, hz(key.chordTone(chord, gridValue(c)) - 12), len * 2.0, 0.3, oudBass, rng);
        });
        if (!band) continue;
        song.grid(bar, "X... .... X... ....", 4,
                  [&](double t, char c, double) { tom(song.dry, t, 85.0, 0.45, 0.3 * hitStrength(c), 0.2, rng); });
        song.grid(bar, "..x. ..x. .... x.o.", 4,
                  [&](double t, char c, double) { tom(song.dry, t, 320.0, 0.12, 0.14 * hitStrength(c), 1.6, rng); });
        song.grid(bar, "o.o. o.o. o.o. o.oo", 4,
                  [&](double t, char c, double) { shaker(song.dry, t, 0.05 * hitStrength(c), 0.07, rng); });
    }
    auto tune = [&](int bar, const char* line) {
        // Four steps a beat here, against two in the other tunes, so a four-bar line needs 64
        // characters. The extra 0.1 seconds makes neighbouring notes overlap slightly.
        song.grid(bar, line, 4, [&](double t, char c, double len) {
            pluck(song.dry, t, hz(key.note(gridValue(c)) + 12), len + 0.1, detail::humanise(rng, 0.34), oud, rng);
        });
    };
    tune(4, tuneA);
    tune(8, tuneA);
    tune(12, tuneB);
    tune(16, tuneB);
    tune(20, tuneA);
    tune(24, tuneB);
    return song.finish({0.28, 0.84, 0.45, 0.75, 0.3, 0.0}, kMusicRms);
}

// Chapter 3, coral sea: mallets and an electric piano through echoes, F lydian, a watery pad.
inline Buffer musicCoral() {
    Song song(88, 24, kMusicRate);
    Rng rng(303);
    const Scale key{53, kLydian}; // F3
    const int chords[4] = {0, 1, 5, 4};
    const PadTone water{3, 10.0, 900.0, 0.9, 1.2, true, 1.2};
    const FmTone mallet = malletTone();
    const FmTone keys = epianoTone();
    const char* tuneA = "4---2-3- 5---3-1- 5-7-9--- 8-6-4---";
    const char* tuneB = "9---7-8- a---8-5- 9-7-5-7- 6---4---";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        const bool band = bar >= 4 && bar < 20;
        detail::padChord(song, song.dry, key, chord, bar, 1.0, 0, 0.045, water, rng, true);
        // With sevenths on, index 3 is the seventh and 4 the root an octave up: on chord 0 they
        // are notes 64 and 65 before the +12. Dropping the flag here would no longer match the
        // four-note pad.
        song.grid(bar, "0 1 2 3 4 3 2 1", 2, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.chordTone(chord, gridValue(c), true) + 12), len, detail::humanise(rng, 0.14),
                   mallet);
        });
        // The dashes hold each note for four steps, or two beats. Playing 90 percent of that,
        // about 1.23 of 1.36 seconds, leaves a small gap before the next bass note.
        song.grid(bar, "0 - - - 2 - - -", 2, [&](double t, char c, double len) {
            bassNote(song.dry, t, hz(key.chordTone(chord, gridValue(c)) - 12), len * 0.9, 0.22, 0.1);
        });
        if (!band) continue;
        song.grid(bar, "..o. ..o. ..o. ..oo", 4,
                  [&](double t, char c, double) { shaker(song.dry, t, 0.05 * hitStrength(c), 0.09, rng); });
        song.grid(bar, "x... .... .... ....", 4, [&](double t, char c, double) { kick(song.dry, t, 0.3 * hitStrength(c)); });
    }
    auto tune = [&](int bar, const char* line) {
        song.grid(bar, line, 2, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.note(gridValue(c)) + 12), len, detail::humanise(rng, 0.26), keys);
        });
    };
    tune(4, tuneA);
    tune(8, tuneA);
    tune(12, tuneB);
    tune(16, tuneB);
    // The echo delay is 0.75 beat, about 0.51 seconds at this tempo. The arpeggio moves in half
    // beats, so the first repeat of a note falls midway between two later steps.
    return song.finish({0.3, 0.85, 0.3, 0.75, 0.4, 0.5}, kMusicRms);
}

// Chapter 4, frozen peaks: slow bells and a celesta over an airy pad, E minor, no drums.
inline Buffer musicFrozen() {
    Song song(76, 24, kMusicRate);
    Rng rng(404);
    const Scale key{52, kMinor}; // E3
    const int chords[4] = {0, 5, 2, 6}; // i VI III VII
    const PadTone air{4, 12.0, 1800.0, 1.6, 1.8, true, 0.6};
    const FmTone bell = bellTone(3.0);
    const FmTone celesta = celestaTone();
    const char* tuneA = "7---4--- 5---7-9- 9---b--- a---8---";
    const char* tuneB = "b---a-9- 7------- 9---6--- 8-------";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        detail::padChord(song, song.dry, key, chord, bar, 1.0, 0, 0.05, air, rng);
        song.grid(bar, "2 . 3 . 4 . . .", 2, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.chordTone(chord, gridValue(c)) + 12), len * 2.0, detail::humanise(rng, 0.1),
                   celesta);
        });
        // The low drum enters and leaves with the tune, bars 4 to 19. Its second hit is on beat
        // 3.5 of the bar at 0.1, against 0.175 for the first, and leads into the next bar.
        if (bar >= 4 && bar < 20) {
            song.grid(bar, "x... .... .... ..o.", 4,
                      [&](double t, char c, double) { tom(song.dry, t, 55.0, 0.8, 0.25 * hitStrength(c), 0.05, rng); });
        }
    }
    auto tune = [&](int bar, const char* line) {
        song.grid(bar, line, 2, [&](double t, char c, double len) {
            // Adds a fixed second instead of scaling the length, so short and long notes gain the
            // same ring. A two-beat bell is asked for about 2.58 seconds and overlaps the one
            // after it.
            fmNote(song.dry, t, hz(key.note(gridValue(c)) + 12), len + 1.0, detail::humanise(rng, 0.2), bell);
        });
    };
    tune(4, tuneA);
    tune(8, tuneA);
    tune(12, tuneB);
    tune(16, tuneB);
    return song.finish({0.4, 0.88, 0.25, 0.75, 0.45, 0.45}, kMusicRms);
}

// Chapter 5, volcano forge: taiko, anvils and a driving bass in C minor, brass on top.
inline Buffer musicVolcano() {
    Song song(126, 36, kMusicRate);
    Rng rng(505);
    const Scale key{48, kMinor}; // C3
    const int chords[4] = {0, 5, 6, 0}; // i VI VII i
    const FmTone anvil{2.76, 4.0, 0.05, 0.5, 0.0005, 0.05, 0.3, 5.4, 0.1};
    const PadTone dark{3, 9.0, 700.0, 0.3, 0.6, false};
    const char* lead = "4---3-2- 7---5--- 6-8-a--- 9-7-----";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        // Bars 28 to 31 keep only the three percussion parts. The bass then returns alone with
        // them for bars 32 to 35, the same arrangement as bars 0 to 3, which lets the end run into
        // the start.
        const bool breakdown = bar >= 28 && bar < 32;
        const bool full = bar >= 4 && bar < 28;
        // Eight steps a beat, so these 32 characters fill one bar, not four. Read at four steps a
        // beat the pattern would spill into the following bar and overlap its own next copy.
        song.grid(bar, "X... ..x. x... x... X... ..x. x.x. x...", 8, [&](double t, char c, double) {
            tom(song.dry, t, 62.0, 0.6, 0.5 * hitStrength(c), 0.3, rng);
        });
        song.grid(bar, ".... X... .... X...", 4,
                  [&](double t, char c, double) { snare(song.dry, t, 0.16 * hitStrength(c), rng, 0.2); });
        song.grid(bar, "..x. ..x. ..x. ..xX", 4, [&](double t, char c, double) {
            fmNote(song.dry, t, 1380.0, 0.2, 0.07 * hitStrength(c), anvil);
        });
        if (breakdown) continue;
        // Here the digits are scale steps added to the chord's degree, not chord-tone indices. On
        // chord 5, digit 0 gives note 44 and digit 7 gives 56, the same note an octave up.
        song.grid(bar, "0 0 7 0 0 4 6 7", 2, [&](double t, char c, double len) {
            bassNote(song.dry, t, hz(key.note(chord + gridValue(c)) - 12), len * 0.8, 0.3, 0.9);
        });
        if (!full) continue;
        detail::padChord(song, song.dry, key, chord, bar, 1.0, 0, 0.03, dark, rng);
        // The character only marks when to strike, so its strength is ignored: every stab plays
        // the full triad at a fixed gain and 0.22 seconds.
        song.grid(bar, "x . . x . . . .", 2, [&](double t, char, double) {
            for (int k = 0; k < 3; ++k) brassNote(song.dry, t, hz(key.chordTone(chord, k) + 12), 0.22, 0.08);
        });
    }
    // The lead is four bars long, so two placements fill bars 12 to 19, inside the span where the
    // pad and brass stabs also play.
    for (int bar : {12, 16}) {
        song.grid(bar, lead, 2, [&](double t, char c, double len) {
            brassNote(song.dry, t, hz(key.note(gridValue(c)) + 12), len * 0.95, 0.2);
        });
    }
    return song.finish({0.18, 0.8, 0.5, 0.75, 0.3, 0.0}, kMusicRms);
}

// Chapter 6, sky gardens: harp arpeggios and a flute in A major, light and airy.
inline Buffer musicSky() {
    Song song(100, 28, kMusicRate);
    Rng rng(606);
    const Scale key{57, kMajor}; // A3
    const int chords[4] = {0, 3, 5, 4}; // I IV vi V
    const StringTone harp{0.65, 2.6, 0.3, 0.3};
    const PadTone cloud{3, 8.0, 2200.0, 0.8, 1.0, true};
    const char* tuneA = "b---9-7- a---c-a- 9-c-e--- d---b---";
    const char* tuneB = "e---d-b- c-a-c--- e-c-9-7- 8---b---";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        detail::padChord(song, song.dry, key, chord, bar, 1.0, 1, 0.035, cloud, rng);
        // Index 6 reaches the root two octaves up, note 81 on chord 0. A step is 0.15 seconds and
        // each string is given four steps, so about four notes sound together.
        song.grid(bar, "0123 4543 2345 6543", 4, [&](double t, char c, double len) {
            pluck(song.dry, t, hz(key.chordTone(chord, gridValue(c))), len * 4.0, detail::humanise(rng, 0.15), harp, rng);
        });
        song.grid(bar, "0 - - - 2 - 0 -", 2, [&](double t, char c, double len) {
            bassNote(song.dry, t, hz(key.chordTone(chord, gridValue(c)) - 12), len * 0.9, 0.2, 0.05);
        });
        if (bar < 4 || bar >= 24) continue;
        song.grid(bar, "..x. ..x. ..x. ..x.", 4,
                  [&](double t, char c, double) { shaker(song.dry, t, 0.045 * hitStrength(c), 0.06, rng); });
        song.grid(bar, "x... .... x... ....", 4, [&](double t, char c, double) { kick(song.dry, t, 0.22 * hitStrength(c)); });
    }
    auto tune = [&](int bar, const char* line) {
        song.grid(bar, line, 2, [&](double t, char c, double len) {
            // No octave is added, unlike the other tunes, because the key and the letters are
            // already high: 'e' is degree 14, note 57 + 24 = 81.
            fluteNote(song.dry, t, hz(key.note(gridValue(c))), len * 0.95, detail::humanise(rng, 0.2), rng);
        });
    };
    tune(4, tuneA);
    tune(8, tuneA);
    tune(12, tuneB);
    tune(16, tuneB);
    tune(20, tuneA);
    return song.finish({0.3, 0.85, 0.3, 0.75, 0.3, 0.0}, kMusicRms);
}

// Chapter 7, starlit observatory: a deep pad, echoing soft arpeggios and star-like bells, D dorian.
inline Buffer musicObservatory() {
    Song song(72, 20, kMusicRate);
    Rng rng(707);
    const Scale key{50, kDorian}; // D3
    const int chords[4] = {0, 3, 0, 6}; // i IV i VII
    const PadTone deep{4, 10.0, 650.0, 1.4, 1.6, false, 1.5};
    const FmTone soft{1.0, 0.6, 0.3, 1.4, 0.006, 0.2, 0.0};
    const FmTone star = celestaTone();
    const char* tuneA = "b---9--- a---c--- b-9-7--- 8---a---";
    const char* tuneB = "e---c--- a---e--- b------- a-8-6---";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        // The pad goes an octave down while the arpeggio goes one up, which keeps the two apart.
        // On chord 0 the pad starts at note 38 and the arpeggio at 62.
        detail::padChord(song, song.dry, key, chord, bar, 1.0, -1, 0.05, deep, rng);
        song.grid(bar, "0 1 2 4 3 2 1 2", 2, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.chordTone(chord, gridValue(c)) + 12), len * 1.5, detail::humanise(rng, 0.13),
                   soft);
        });
        if (bar >= 4 && bar < 16) {
            song.grid(bar, "..o. ..o. ..o. ..o.", 4,
                      [&](double t, char c, double) { shaker(song.dry, t, 0.03 * hitStrength(c), 0.12, rng); });
        }
    }
    auto tune = [&](int bar, const char* line) {
        song.grid(bar, line, 2, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.note(gridValue(c)) + 12), len + 0.6, detail::humanise(rng, 0.16), star);
        });
    };
    tune(4, tuneA);
    tune(8, tuneA);
    tune(12, tuneB);
    return song.finish({0.38, 0.88, 0.3, 0.75, 0.5, 0.55}, kMusicRms);
}

// The lobby: calm electric piano sevenths in C major, a soft pad and a gentle tune.
inline Buffer musicLobby() {
    Song song(80, 24, kMusicRate);
    Rng rng(808);
    const Scale key{48, kMajor}; // C3
    const int chords[4] = {0, 5, 3, 4}; // Imaj7 vi7 IVmaj7 V7
    const FmTone keys = epianoTone();
    const FmTone mallet = malletTone();
    const PadTone warm{3, 8.0, 1200.0, 0.9, 1.0, true};
    const char* tuneA = "9-7-b--- 9-7-5--- 5-7-9-a- b---8-6-";
    const char* tuneB = "b-a-9-7- 9---7--- 5---7-9- 8-------";
    for (int bar = 0; bar < song.bars(); ++bar) {
        const int chord = chords[bar % 4];
        detail::padChord(song, song.dry, key, chord, bar, 1.0, 0, 0.03, warm, rng, true);
        // Each strike lasts a single half beat, about 0.375 seconds, since dots follow it. The
        // four chord notes each get 0.07 * 0.7 = 0.049, so the summed chord stays level with the
        // single-note parts.
        song.grid(bar, "x . . x . . x .", 2, [&](double t, char c, double len) {
            for (int k = 0; k < 4; ++k) {
                fmNote(song.dry, t, hz(key.chordTone(chord, k, true) + 12), len, 0.07 * hitStrength(c), keys);
            }
        });
        song.grid(bar, "0 - - - - - 2 -", 2, [&](double t, char c, double len) {
            bassNote(song.dry, t, hz(key.chordTone(chord, gridValue(c)) - 12), len * 0.9, 0.22, 0.05);
        });
        if (bar >= 4 && bar < 20) {
            song.grid(bar, "..o. ..o. ..o. ..o.", 4,
                      [&](double t, char c, double) { shaker(song.dry, t, 0.035 * hitStrength(c), 0.07, rng); });
        }
    }
    // The instrument is a parameter so both sections share the same placement code: the electric
    // piano plays bars 4 to 11 and the mallet bars 12 to 19.
    auto tune = [&](int bar, const char* line, const FmTone& tone) {
        song.grid(bar, line, 2, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.note(gridValue(c)) + 12), len, detail::humanise(rng, 0.22), tone);
        });
    };
    tune(4, tuneA, keys);
    tune(8, tuneA, keys);
    tune(12, tuneB, mallet);
    tune(16, tuneB, mallet);
    return song.finish({0.28, 0.84, 0.35, 0.75, 0.3, 0.35}, kMusicRms);
}

// The loading screen: eight seconds of bright bell arpeggios over a pad.
inline Buffer musicLoading() {
    // Four bars of four beats at 11025 samples a beat make 176400 samples, exactly 8 seconds.
    // There is no intro or outro, as every bar carries the same parts.
    Song song(120, 4, kMusicRate);
    Rng rng(909);
    const Scale key{60, kMajor}; // C4
    const int chords[4] = {0, 3, 5, 4};
    const FmTone bell = celestaTone();
    const PadTone warm{3, 8.0, 1500.0, 0.5, 0.8, true};
    for (int bar = 0; bar < song.bars(); ++bar) {
        // Indexed without a modulo because the song has exactly as many bars as chords.
        // Lengthening the loop needs bar % 4 here, or the read runs past the array.
        const int chord = chords[bar];
        detail::padChord(song, song.dry, key, chord, bar, 1.0, -1, 0.05, warm, rng);
        song.grid(bar, "0123 4321 0123 4543", 4, [&](double t, char c, double len) {
            fmNote(song.echoed, t, hz(key.chordTone(chord, gridValue(c))), len * 3.0, detail::humanise(rng, 0.12), bell);
        });
        song.grid(bar, "x... x... x... x...", 4, [&](double t, char c, double) {
            tick(song.dry, t, 2200.0, 0.03, 0.12 * hitStrength(c), 6.0, rng);
        });
    }
    return song.finish({0.25, 0.82, 0.35, 0.75, 0.3, 0.4}, kMusicRms);
}

} // namespace synth
