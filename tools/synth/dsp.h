// The synthesiser's building blocks: a sample buffer, a seeded random source, oscillators,
// envelopes and filters. Everything is plain arithmetic on our own state, so a sound
// renders to the same samples on every run.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// MIDI note number to hertz (69 = A4 = 440 Hz).
inline double hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }                             // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Mono samples at a rate; notes are added into it at a time in seconds.
struct Buffer {
    int rate = 44100;
    std::vector<float> samples;

    Buffer(int sampleRate, double seconds)
        : rate(sampleRate), samples(static_cast<size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.f) {}

    size_t size() const { return samples.size(); }
    double seconds() const { return double(samples.size()) / rate; }
    size_t frameAt(double t) const { return static_cast<size_t>(std::max(0.0, t) * rate + 0.5); }
    void add(size_t i, double v) {
        if (i < samples.size()) samples[i] += static_cast<float>(v);
    }
    void mix(const Buffer& other, double at, double gain) {
        const size_t start = frameAt(at);
        for (size_t i = 0; i < other.size() && start + i < size(); ++i) samples[start + i] += float(other.samples[i] * gain);
    }
    float peak() const {
        float p = 0.f;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
    double rms() const {
        double sum = 0.0;
        for (float s : samples) sum += double(s) * s;
        return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    }
    void scale(double gain) {
        for (float& s : samples) s = float(s * gain);
    }
};

// Folds everything past `loopFrames` back onto the start, as the loop would play it
// coming round again, and cuts there.
inline void foldLoop(Buffer& b, size_t loopFrames) {
    for (size_t i = loopFrames; i < b.size(); ++i) b.samples[i % loopFrames] += b.samples[i];
    b.samples.resize(loopFrames);
}

// --- oscillators: phase in cycles [0, 1) ---

// A sine from a table: the music renders millions of them.
inline double sine(double phase) {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = float(std::sin(kTwoPi * double(i) / 4096.0));
        return t;
    }();
    const double x = (phase - std::floor(phase)) * 4096.0;
    const size_t i = std::min(static_cast<size_t>(x), size_t(4095)); // a phase a hair below 0 rounds to 1
    const double f = x - double(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

inline double triangle(double phase) {
    const double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

// Band-limited step correction (polyBLEP) for the saw and square edges.
inline double blep(double p, double dt) {
    if (p < dt) {
        const double t = p / dt;
        return t + t - t * t - 1.0;
    }
    if (p > 1.0 - dt) {
        const double t = (p - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline double saw(double phase, double dt) {
    const double p = phase - std::floor(phase);
    return 2.0 * p - 1.0 - blep(p, dt);
}

inline double square(double phase, double dt, double width = 0.5) {
    const double p = phase - std::floor(phase);
    double q = p + (1.0 - width);
    q -= std::floor(q);
    return (p < width ? 1.0 : -1.0) + blep(p, dt) - blep(q, dt);
}

// --- envelopes ---

// Attack, decay to sustain, release after `hold` seconds; t in seconds from the note's start.
inline double adsr(double t, double attack, double decay, double sustain, double release, double hold) {
    auto before = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < hold) return before(t);
    const double r = t - hold;
    return r >= release ? 0.0 : before(hold) * (1.0 - r / release);
}

// Multiplier per sample that falls by 60 dB in `seconds`.
inline double decayPerSample(double seconds, int rate) { return std::pow(0.001, 1.0 / (std::max(seconds, 1e-4) * rate)); }

// --- filters ---

struct OnePole {
    double a = 1.0, y = 0.0;
    void setCutoff(double hzCut, int rate) { a = 1.0 - std::exp(-kTwoPi * hzCut / rate); }
    double lowpass(double x) { return y += a * (x - y); }
    double highpass(double x) { return x - lowpass(x); }
};

// State-variable filter (topology-preserving form): stays stable while its cutoff moves,
// which sweeps and whooshes need.
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;
    double low = 0.0, band = 0.0, high = 0.0;

    void set(double cutoff, double q, int rate) {
        const double g = std::tan(kPi * std::clamp(cutoff, 10.0, rate * 0.49) / rate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void process(double x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

// --- space ---

// A small Schroeder-Moorer hall (eight damped combs into four all-passes, the classic
// "Freeverb" tunings scaled to the rate).
class Reverb {
public:
    Reverb(int rate, double feedback, double damp) : feedback_(feedback), damp_(damp) {
        static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kAllpasses[4] = {556, 441, 341, 225};
        for (size_t i = 0; i < combs_.size(); ++i) combs_[i].line.assign(scaled(kCombs[i], rate), 0.f);
        for (size_t i = 0; i < allpasses_.size(); ++i) allpasses_[i].line.assign(scaled(kAllpasses[i], rate), 0.f);
    }

    double process(double x) {
        const double in = x * 0.015;
        double sum = 0.0;
        for (Comb& c : combs_) {
            const double y = c.line[c.at];
            c.store = y * (1.0 - damp_) + c.store * damp_;
            c.line[c.at] = float(in + c.store * feedback_);
            if (++c.at == c.line.size()) c.at = 0;
            sum += y;
        }
        for (Allpass& a : allpasses_) {
            const double y = a.line[a.at];
            a.line[a.at] = float(sum + y * 0.5);
            if (++a.at == a.line.size()) a.at = 0;
            sum = y - sum;
        }
        return sum * 3.0;
    }

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t at = 0;
    };
    static size_t scaled(int length, int rate) { return static_cast<size_t>(std::max(1L, std::lround(length * rate / 44100.0))); }

    std::array<Comb, 8> combs_;
    std::array<Allpass, 4> allpasses_;
    double feedback_, damp_;
};

// Effects on a loop run it twice and keep the second pass: the loop's end has already
// fed the effect when its start comes round, so the seam carries the same tail.
inline void reverbLooped(Buffer& b, double mix, double feedback, double damp) {
    Reverb reverb(b.rate, feedback, damp);
    for (float s : b.samples) reverb.process(s);
    for (float& s : b.samples) s = float(s + mix * reverb.process(s));
}

inline void reverbOnce(Buffer& b, double mix, double feedback, double damp) {
    Reverb reverb(b.rate, feedback, damp);
    for (float& s : b.samples) s = float(s + mix * reverb.process(s));
}

// A feedback delay, softened each time round.
inline void echoLooped(Buffer& b, double delaySeconds, double feedback, double mix) {
    std::vector<float> line(static_cast<size_t>(std::max(1.0, delaySeconds * b.rate)), 0.f);
    OnePole soften;
    soften.setCutoff(3000.0, b.rate);
    size_t at = 0;
    auto step = [&](double x) {
        const double y = line[at];
        line[at] = float(x + soften.lowpass(y) * feedback);
        if (++at == line.size()) at = 0;
        return y;
    };
    for (float s : b.samples) step(s);
    for (float& s : b.samples) s = float(s + mix * step(s));
}

// A look-ahead limiter on a loop: the gain dips smoothly over 5 ms before a sample that
// would pass `ceiling` and recovers over `releaseSeconds`; round the seam as well.
inline void limitLooped(Buffer& b, double ceiling, double releaseSeconds) {
    const size_t n = b.size();
    if (n == 0) return;
    const size_t ahead = std::max<size_t>(1, static_cast<size_t>(0.005 * b.rate));
    std::vector<float> lowest(n, 1.f); // the lowest gain needed within `ahead` of each sample
    for (size_t i = 0; i < n; ++i) {
        const double level = std::abs(b.samples[i]);
        if (level <= ceiling) continue;
        const auto need = float(ceiling / level);
        for (size_t k = 0; k <= 2 * ahead; ++k) {
            float& f = lowest[(i + n - ahead + k) % n];
            f = std::min(f, need);
        }
    }
    // Averaged over the look-ahead, the dip starts early and still reaches the need.
    std::vector<float> gain(n);
    double sum = 0.0;
    for (size_t k = 0; k < ahead; ++k) sum += lowest[(n - ahead + k) % n];
    for (size_t i = 0; i < n; ++i) {
        sum += lowest[i] - lowest[(i + n - ahead) % n];
        gain[i] = float(sum / double(ahead));
    }
    const double recover = 1.0 - std::exp(-1.0 / (releaseSeconds * b.rate));
    double g = 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            g = std::min(double(gain[i]), g + (1.0 - g) * recover);
            if (pass == 1) b.samples[i] = float(b.samples[i] * g);
        }
    }
}

} // namespace synth
