// Voices the effects and the music are made of: plucked strings (Karplus-Strong), FM
// bells and mallets, pads, winds, brass, drums and noise sweeps. Each adds one note
// into a buffer at a time in seconds; `gain` is its loudness before the final mix.
#pragma once

#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

// --- plucked strings ---

struct StringTone {
    double brightness = 0.5; // 0 dark .. 1 bright: the pick's noise and the string's loss
    double sustain = 2.0;    // seconds to fall 60 dB while held
    double pluckAt = 0.2;    // where along the string it is plucked (0..0.5): lower is more nasal
    double release = 0.08;   // damping once the note is let go
    int courses = 1;         // 2: a pair of strings a few cents apart (oud, mandolin)
    double detuneCents = 4.0;
};

// One Karplus-Strong string: a delay line a period long, refilled through a loss filter
// and a fractional all-pass that tunes it between whole samples.
inline void pluckString(Buffer& out, double at, double freq, double held, double gain, const StringTone& tone,
                        Rng& rng) {
    const int rate = out.rate;
    const double period = rate / freq;
    const double smoothing = 0.5 - 0.4 * tone.brightness; // weight of the previous sample
    auto length = static_cast<size_t>(period - smoothing);
    double fraction = period - smoothing - double(length);
    if (fraction < 0.1 && length > 2) {
        --length;
        fraction += 1.0;
    }
    const double allpass = (1.0 - fraction) / (1.0 + fraction);
    const double loss = std::pow(0.001, 1.0 / (tone.sustain * freq));

    // The pick: noise through two low-passes whose cutoff climbs with brightness, from a
    // few harmonics (a thumb on gut) to the whole band (a plectrum on steel).
    std::vector<double> line(length);
    OnePole first, second;
    const double cutoff = std::min(rate * 0.45, freq * (1.5 + 40.0 * tone.brightness * tone.brightness));
    first.setCutoff(cutoff, rate);
    second.setCutoff(cutoff, rate);
    double mean = 0.0;
    for (double& s : line) {
        s = second.lowpass(first.lowpass(rng.bipolar())) * 2.0;
        mean += s;
    }
    mean /= double(length);
    // Plucking away from the end cancels the harmonics with a node there.
    const size_t comb = std::max<size_t>(1, static_cast<size_t>(double(length) * tone.pluckAt));
    std::vector<double> excitation(line);
    for (size_t i = 0; i < length; ++i) line[i] = excitation[i] - mean - (i >= comb ? excitation[i - comb] - mean : 0.0);

    const double total = held + tone.release;
    const size_t frames = static_cast<size_t>(std::min(total, tone.sustain * 1.2) * rate);
    const size_t start = out.frameAt(at);
    const size_t releaseFrom = static_cast<size_t>(held * rate);
    const double releaseStep = 1.0 / std::max(1.0, tone.release * rate);
    double previous = 0.0, apIn = 0.0, apOut = 0.0, env = 1.0;
    size_t index = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double s = line[index];
        const double filtered = loss * ((1.0 - smoothing) * s + smoothing * previous);
        previous = s;
        apOut = allpass * (filtered - apOut) + apIn;
        apIn = filtered;
        line[index] = apOut;
        if (++index == length) index = 0;
        if (i >= releaseFrom) env = std::max(0.0, env - releaseStep);
        out.add(start + i, s * gain * env);
    }
}

inline void pluck(Buffer& out, double at, double freq, double held, double gain, const StringTone& tone, Rng& rng) {
    if (tone.courses < 2) {
        pluckString(out, at, freq, held, gain, tone, rng);
        return;
    }
    const double spread = std::pow(2.0, tone.detuneCents / 1200.0);
    pluckString(out, at, freq * spread, held, gain * 0.55, tone, rng);
    pluckString(out, at + 0.004, freq / spread, held, gain * 0.55, tone, rng);
}

// --- FM: a sine carrier whose phase is moved by a second sine ---

struct FmTone {
    double ratio = 1.0;      // modulator frequency / carrier frequency
    double index = 2.0;      // modulation depth (radians) at the start
    double indexFall = 0.5;  // seconds for the depth to fall 60 dB: the brightness dies away
    double sustain = 1.5;    // seconds for the sound to fall 60 dB
    double attack = 0.002;
    double release = 0.1;
    double partial = 0.0;      // level of a plain sine at `partialRatio` (tines, glass)
    double partialRatio = 2.0;
    double partialFall = 0.3;
};

inline void fmNote(Buffer& out, double at, double freq, double held, double gain, const FmTone& tone) {
    const int rate = out.rate;
    const double total = std::min(held + tone.release, tone.sustain * 1.1);
    const size_t frames = static_cast<size_t>(total * rate);
    const size_t start = out.frameAt(at);
    const double ampFall = decayPerSample(tone.sustain, rate);
    const double indexFall = decayPerSample(tone.indexFall, rate);
    const double partialFall = decayPerSample(tone.partialFall, rate);
    const double dc = freq / rate, dm = freq * tone.ratio / rate, dp = freq * tone.partialRatio / rate;
    const bool partialAudible = tone.partial > 0.0 && freq * tone.partialRatio < rate * 0.45;
    double pc = 0.0, pm = 0.0, pp = 0.0;
    // Carson's rule: keep the sidebands below the top of the band, or high notes alias.
    const double room = (0.45 * rate - freq) / (freq * tone.ratio) - 1.0;
    double amp = 1.0, index = std::clamp(room, 0.0, tone.index) / kTwoPi, part = tone.partial;
    const double attackFrames = std::max(1.0, tone.attack * rate);
    const size_t releaseFrom = static_cast<size_t>(held * rate);
    const double releaseStep = 1.0 / std::max(1.0, tone.release * rate);
    double rel = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        const double attack = std::min(1.0, double(i) / attackFrames);
        if (i >= releaseFrom) rel = std::max(0.0, rel - releaseStep);
        double v = sine(pc + index * sine(pm));
        if (partialAudible) v += part * sine(pp);
        out.add(start + i, v * amp * attack * rel * gain);
        pc += dc;
        pm += dm;
        pp += dp;
        amp *= ampFall;
        index *= indexFall;
        part *= partialFall;
    }
}

// Tones that recur: bells ring long and inharmonic, glass is high and brief, mallets knock.
inline FmTone bellTone(double sustain = 2.5) { return {3.5, 3.0, 0.9, sustain, 0.001, 0.3, 0.25, 2.76, 0.6}; }
inline FmTone glassTone() { return {1.41, 1.8, 0.12, 0.55, 0.0008, 0.05, 0.5, 2.76, 0.2}; }
inline FmTone malletTone() { return {4.0, 1.6, 0.035, 0.7, 0.001, 0.08, 0.3, 3.9, 0.05}; }
inline FmTone epianoTone() { return {1.0, 1.4, 0.7, 2.4, 0.003, 0.25, 0.12, 14.0, 0.06}; }
inline FmTone celestaTone() { return {3.0, 1.1, 0.25, 1.3, 0.001, 0.2, 0.15, 6.0, 0.08}; }

// --- sustained voices ---

struct PadTone {
    int voices = 3;
    double detuneCents = 9.0;
    double cutoff = 1400.0;
    double attack = 0.6;
    double release = 1.0;
    bool soft = false; // triangles rather than saws: rounder, for the calm tracks
    double wobble = 0.0; // depth of a slow cutoff swell (0..1), once per note
};

inline void padNote(Buffer& out, double at, double freq, double held, double gain, const PadTone& tone, Rng& rng) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>((held + tone.release) * rate);
    const size_t start = out.frameAt(at);
    std::vector<double> phase(static_cast<size_t>(tone.voices)), step(phase.size());
    for (size_t v = 0; v < phase.size(); ++v) {
        const double spread = phase.size() > 1 ? double(v) / double(phase.size() - 1) * 2.0 - 1.0 : 0.0;
        phase[v] = rng.uniform();
        step[v] = freq * std::pow(2.0, spread * tone.detuneCents / 1200.0) / rate;
    }
    Svf filter;
    filter.set(tone.cutoff, 0.7, rate);
    const double norm = 1.0 / std::sqrt(double(tone.voices));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        if (tone.wobble > 0.0 && i % 32 == 0) {
            const double swell = 0.5 - 0.5 * std::cos(kTwoPi * std::min(1.0, t / (held + tone.release)));
            filter.set(tone.cutoff * (1.0 + tone.wobble * swell), 0.7, rate);
        }
        double v = 0.0;
        for (size_t k = 0; k < phase.size(); ++k) {
            v += tone.soft ? triangle(phase[k]) : saw(phase[k], step[k]);
            phase[k] += step[k];
        }
        filter.process(v * norm);
        out.add(start + i, filter.low * adsr(t, tone.attack, 0.0, 1.0, tone.release, held) * gain);
    }
}

// A breathy wind: a few harmonics, a vibrato that grows in, and filtered breath noise.
inline void fluteNote(Buffer& out, double at, double freq, double held, double gain, Rng& rng) {
    const int rate = out.rate;
    const double release = 0.18;
    const size_t frames = static_cast<size_t>((held + release) * rate);
    const size_t start = out.frameAt(at);
    Svf breath;
    breath.set(freq * 2.0, 1.5, rate);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double vibrato = 1.0 + 0.006 * std::min(1.0, t / 0.4) * sine(5.2 * t);
        breath.process(rng.bipolar());
        const double tone = sine(phase) + 0.22 * sine(2.0 * phase) + 0.06 * sine(3.0 * phase);
        const double env = adsr(t, 0.07, 0.1, 0.85, release, held);
        out.add(start + i, (tone + 0.35 * breath.band) * env * gain);
        phase += freq * vibrato / rate;
    }
}

// Brass: a saw whose filter opens with the note, scooped up into pitch.
inline void brassNote(Buffer& out, double at, double freq, double held, double gain) {
    const int rate = out.rate;
    const double release = 0.15;
    const size_t frames = static_cast<size_t>((held + release) * rate);
    const size_t start = out.frameAt(at);
    Svf filter;
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double scoop = std::pow(2.0, -0.3 / 12.0 * std::max(0.0, 1.0 - t / 0.05));
        const double f = freq * scoop;
        const double open = adsr(t, 0.04, 0.2, 0.6, release, held);
        if (i % 16 == 0) filter.set(f * (1.2 + 5.0 * open), 0.9, rate);
        filter.process(saw(phase, f / rate));
        out.add(start + i, filter.low * adsr(t, 0.02, 0.15, 0.8, release, held) * gain);
        phase += f / rate;
    }
}

// Soft bass: a saw under a closing low-pass, or a plain triangle.
inline void bassNote(Buffer& out, double at, double freq, double held, double gain, double bite) {
    const int rate = out.rate;
    const double release = 0.08;
    const size_t frames = static_cast<size_t>((held + release) * rate);
    const size_t start = out.frameAt(at);
    Svf filter;
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        if (i % 16 == 0) filter.set(freq * (1.5 + bite * 8.0 * std::exp(-t / 0.12)), 0.8, rate);
        filter.process(0.6 * saw(phase, freq / rate) + 0.6 * triangle(phase));
        out.add(start + i, filter.low * adsr(t, 0.005, 0.3, 0.7, release, held) * gain);
        phase += freq / rate;
    }
}

// A plain tone with a glide from `from` to `to` hertz (exponential) and a quick fade.
inline void glideTone(Buffer& out, double at, double from, double to, double seconds, double gain, double attack = 0.003,
                      bool squareWave = false) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    const size_t start = out.frameAt(at);
    double phase = 0.0;
    Svf soften;
    soften.set(std::max(from, to) * 3.0, 0.7, rate);
    for (size_t i = 0; i < frames; ++i) {
        const double u = double(i) / double(frames);
        const double f = from * std::pow(to / from, u);
        double v = squareWave ? square(phase, f / rate) : sine(phase);
        if (squareWave) {
            soften.process(v);
            v = soften.low;
        }
        const double env = std::min(1.0, double(i) / (attack * rate)) * (1.0 - u) * (1.0 - u);
        out.add(start + i, v * env * gain);
        phase += f / rate;
    }
}

// --- noise ---

enum class NoiseBand { Low, Band, High };

// Filtered noise whose cutoff moves from `from` to `to` hertz; the envelope rises for
// `rise` of its length and falls for the rest.
inline void noiseSweep(Buffer& out, double at, double seconds, double from, double to, double q, NoiseBand band,
                       double gain, double rise, Rng& rng) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    const size_t start = out.frameAt(at);
    Svf filter;
    for (size_t i = 0; i < frames; ++i) {
        const double u = double(i) / double(frames);
        if (i % 8 == 0) filter.set(from * std::pow(to / from, u), q, rate);
        filter.process(rng.bipolar());
        const double v = band == NoiseBand::Low ? filter.low : band == NoiseBand::Band ? filter.band : filter.high;
        const double env = u < rise ? u / rise : std::pow(1.0 - (u - rise) / (1.0 - rise), 2.0);
        out.add(start + i, v * env * gain);
    }
}

// A short burst of noise ringing a resonance: wooden ticks, knocks, the snap of a click.
inline void tick(Buffer& out, double at, double freq, double seconds, double gain, double q, Rng& rng) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    const size_t start = out.frameAt(at);
    Svf body;
    body.set(freq, q, rate);
    const double fall = decayPerSample(seconds, rate);
    const size_t burst = static_cast<size_t>(0.0015 * rate);
    double env = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        body.process(i < burst ? rng.bipolar() : 0.0);
        out.add(start + i, body.band * env * gain);
        env *= fall;
    }
}

// --- drums ---

// Drums decay exponentially; this takes the last quarter of their length down to
// silence so the end is never a click.
inline double endFade(size_t i, size_t frames) {
    return std::min(1.0, 4.0 * double(frames - i) / double(frames));
}

inline void kick(Buffer& out, double at, double gain, double depth = 1.0) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(0.5 * rate);
    const size_t start = out.frameAt(at);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double f = 45.0 * depth + 90.0 * std::exp(-t / 0.03);
        out.add(start + i, sine(phase) * std::exp(-t / 0.12) * endFade(i, frames) * gain);
        phase += f / rate;
    }
}

inline void snare(Buffer& out, double at, double gain, Rng& rng, double length = 0.18) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(length * rate);
    const size_t start = out.frameAt(at);
    Svf rattle;
    rattle.set(2500.0, 0.8, rate);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        rattle.process(rng.bipolar());
        const double body = sine(phase) * std::exp(-t / 0.04);
        out.add(start + i, (0.5 * body + 0.8 * rattle.band * std::exp(-t / (length * 0.35))) * endFade(i, frames) * gain);
        phase += (185.0 + 40.0 * std::exp(-t / 0.01)) / rate;
    }
}

// Shakers and hats: bright noise, very short.
inline void shaker(Buffer& out, double at, double gain, double seconds, Rng& rng) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    const size_t start = out.frameAt(at);
    Svf filter;
    filter.set(7000.0 * std::min(1.0, rate / 44100.0 * 1.4), 0.9, rate);
    for (size_t i = 0; i < frames; ++i) {
        const double u = double(i) / double(frames);
        filter.process(rng.bipolar());
        const double env = u < 0.2 ? u / 0.2 : std::pow(1.0 - (u - 0.2) / 0.8, 3.0);
        out.add(start + i, filter.high * env * gain);
    }
}

// A skin drum: pitched thump with a little slap (taiko, frame drum, toms).
inline void tom(Buffer& out, double at, double freq, double seconds, double gain, double slap, Rng& rng) {
    const int rate = out.rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    const size_t start = out.frameAt(at);
    Svf skin;
    skin.set(freq * 6.0, 1.2, rate);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        skin.process(rng.bipolar());
        const double f = freq * (1.0 + 0.6 * std::exp(-t / 0.02));
        const double v = sine(phase) * std::exp(-t / (seconds * 0.3)) + slap * skin.band * std::exp(-t / 0.015);
        out.add(start + i, v * endFade(i, frames) * gain);
        phase += f / rate;
    }
}

// A crash: long bright noise.
inline void cymbal(Buffer& out, double at, double seconds, double gain, Rng& rng) {
    noiseSweep(out, at, seconds, 9000.0, 5000.0, 0.6, NoiseBand::High, gain, 0.005, rng);
}

} // namespace synth
