// A music loop in the making: bars at a fixed tempo, parts written as short grid strings
// and placed bar by bar, two mixes (dry and through an echo). finish() folds everything
// that rings past the loop's end back onto its start and runs the room twice round,
// so the loop joins itself without a seam.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "tools/synth/dsp.h"

namespace synth {

struct Scale {
    int root; // MIDI note of degree 0
    std::array<int, 7> steps;

    // Degrees beyond 0..6 go up or down octaves.
    int note(int degree) const {
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        return root + 12 * octave + steps[static_cast<size_t>(degree - 7 * octave)];
    }
    // Chord tones on `degree`: 0 root, 1 third, 2 fifth, 3 seventh (when `sevenths`), then
    // the same an octave up.
    int chordTone(int degree, int index, bool sevenths = false) const {
        const int per = sevenths ? 4 : 3;
        const int octave = index / per;
        return note(degree + 2 * (index % per) + 7 * octave);
    }
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};
constexpr std::array<int, 7> kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};

// '0'..'9' then 'a'..'z': a degree or chord-tone index on a grid; -1 for anything else.
inline int gridValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    return -1;
}

// Hit strength on a drum grid: 'X' accent, 'x' normal, 'o' ghost.
inline double hitStrength(char c) { return c == 'X' ? 1.0 : c == 'x' ? 0.7 : c == 'o' ? 0.4 : 0.0; }

struct SongMix {
    double reverb = 0.25; // wet level of the room
    double roomFeedback = 0.84;
    double roomDamp = 0.35;
    double echoBeats = 0.75; // delay of the echo mix, in beats
    double echoFeedback = 0.35;
    double echoLevel = 0.45;
};

class Song {
public:
    static constexpr double kTailSeconds = 6.0; // long enough for any note's ring to fold back

    Song(double bpm, int bars, int rate = 22050)
        : dry(rate, 0.0), echoed(rate, 0.0), bars_(bars),
          samplesPerBeat_(static_cast<int64_t>(std::llround(rate * 60.0 / bpm))) {
        loopFrames_ = static_cast<size_t>(int64_t(bars) * 4 * samplesPerBeat_);
        const size_t total = loopFrames_ + static_cast<size_t>(kTailSeconds * rate);
        dry.samples.assign(total, 0.f);
        echoed.samples.assign(total, 0.f);
    }

    Buffer dry;    // straight to the room
    Buffer echoed; // through the echo first

    int bars() const { return bars_; }
    int rate() const { return dry.rate; }
    // Seconds from the loop's start to `beat` (4 beats a bar); beats fall on whole samples.
    double at(double beat) const { return beat * double(samplesPerBeat_) / rate(); }
    double beatSeconds() const { return double(samplesPerBeat_) / rate(); }

    // Walks a grid string from `bar`, `stepsPerBeat` steps a beat (spaces and '|' only lay
    // it out): fn(seconds, char, lengthSeconds) for every step that is neither '.' nor
    // '-'; a '-' after a step holds it one step longer.
    template <class Fn>
    void grid(int bar, std::string_view text, int stepsPerBeat, Fn fn) const {
        std::array<char, 512> steps{};
        size_t count = 0;
        for (char c : text) {
            if (c != ' ' && c != '|' && count < steps.size()) steps[count++] = c;
        }
        const double stepBeats = 1.0 / stepsPerBeat;
        for (size_t i = 0; i < count; ++i) {
            if (steps[i] == '.' || steps[i] == '-') continue;
            size_t length = 1;
            while (i + length < count && steps[i + length] == '-') ++length;
            const double beat = bar * 4.0 + double(i) * stepBeats;
            fn(at(beat), steps[i], at(beat + double(length) * stepBeats) - at(beat));
        }
    }

    // The finished loop: folded, echoed, in its room, at the music's loudness.
    Buffer finish(const SongMix& mix, double loudness) {
        foldLoop(dry, loopFrames_);
        foldLoop(echoed, loopFrames_);
        if (mix.echoLevel > 0.0) echoLooped(echoed, mix.echoBeats * beatSeconds(), mix.echoFeedback, mix.echoLevel);
        Buffer out(rate(), 0.0);
        out.samples.resize(loopFrames_);
        for (size_t i = 0; i < loopFrames_; ++i) out.samples[i] = dry.samples[i] + echoed.samples[i];
        reverbLooped(out, mix.reverb, mix.roomFeedback, mix.roomDamp);
        setLoudness(out, loudness);
        return out;
    }

    // Scales to an average level (RMS); the few drum peaks that would pass -1 dBFS are
    // held down by the limiter rather than the whole loop turned down for them.
    static void setLoudness(Buffer& b, double rms) {
        const double now = b.rms();
        if (now <= 0.0) return;
        b.scale(rms / now);
        limitLooped(b, 0.89, 0.08);
    }

private:
    int bars_;
    int64_t samplesPerBeat_;
    size_t loopFrames_ = 0;
};

} // namespace synth
