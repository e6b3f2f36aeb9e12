// The sound effects: short, bright and layered. Interface sounds (clicks, coins, gems,
// rewards), the level's sounds (shots, glassy hits, bursts and combo chimes rising per
// step, drum roll, fanfare, the falling three notes, whooshes, one chord per buff).
// Each renders at 44.1 kHz; the catalogue trims and levels them.
#pragma once

#include <initializer_list>

#include "tools/synth/instruments.h"

namespace synth {

constexpr int kEffectRate = 44100;

namespace fx {

inline Buffer blank(double seconds) { return Buffer(kEffectRate, seconds); }

// --- layers several effects share ---

// A bright metallic coin: an inharmonic FM ring with a tiny strike.
inline void coin(Buffer& b, double at, double freq, double gain, Rng& rng) {
    const FmTone ring{1.52, 2.2, 0.07, 0.45, 0.0003, 0.05, 0.6, 2.41, 0.3};
    fmNote(b, at, freq, 0.3, gain, ring);
    tick(b, at, 5200.0, 0.012, gain * 0.5, 3.0, rng);
}

// Glass struck hard: a clack of inharmonic partials that die within tens of milliseconds.
inline void clack(Buffer& b, double at, double base, double gain, Rng& rng) {
    static constexpr double kRatios[4] = {1.0, 1.58, 2.28, 2.93};
    static constexpr double kFalls[4] = {0.06, 0.045, 0.03, 0.02};
    static constexpr double kLevels[4] = {1.0, 0.7, 0.5, 0.35};
    for (int k = 0; k < 4; ++k) {
        const FmTone partial{1.0, 0.0, 1.0, kFalls[k], 0.0002, 0.01, 0.0};
        fmNote(b, at, base * kRatios[k], kFalls[k], gain * kLevels[k] * 0.5, partial);
    }
    tick(b, at, 3200.0, 0.01, gain * 0.8, 1.5, rng);
    tick(b, at, base * 0.2, 0.05, gain * 0.6, 4.0, rng);
}

// A glassy chime: the burst of matched balls, pitched per combo step.
inline void chime(Buffer& b, double at, double freq, double gain) {
    fmNote(b, at, freq, 0.4, gain, glassTone());
    fmNote(b, at + 0.005, freq * 1.5, 0.3, gain * 0.35, glassTone());
}

// High sparkling grains over `seconds`.
inline void sparkle(Buffer& b, double at, double seconds, int grains, double gain, Rng& rng) {
    for (int i = 0; i < grains; ++i) {
        const double t = at + seconds * rng.uniform();
        fmNote(b, t, rng.range(3000.0, 7000.0), 0.05, gain * rng.range(0.4, 1.0), glassTone());
    }
}

inline void shimmer(Buffer& b, double at, double seconds, double gain, Rng& rng) {
    noiseSweep(b, at, seconds, 6000.0, 11000.0, 0.8, NoiseBand::High, gain, 0.3, rng);
}

inline void crackle(Buffer& b, double at, double seconds, int pops, double gain, Rng& rng) {
    for (int i = 0; i < pops; ++i) {
        tick(b, at + seconds * rng.uniform(), rng.range(1800.0, 6000.0), 0.015, gain * rng.range(0.3, 1.0), 2.0, rng);
    }
}

// A glassy burst: noise snap, chime, and a little scatter.
inline void burst(Buffer& b, double at, double freq, double gain, Rng& rng) {
    noiseSweep(b, at, 0.14, 7000.0, 2500.0, 0.9, NoiseBand::Band, gain * 0.8, 0.03, rng);
    chime(b, at + 0.004, freq, gain * 0.8);
    sparkle(b, at + 0.02, 0.15, 4, gain * 0.25, rng);
}

inline void bellChord(Buffer& b, double at, std::initializer_list<int> notes, double held, double gain, double spread) {
    double t = at;
    for (int n : notes) {
        fmNote(b, t, hz(n), held, gain, bellTone(1.6));
        t += spread;
    }
}

// --- interface ---

inline Buffer uiClick() {
    Buffer b = blank(0.1);
    Rng rng(1);
    tick(b, 0.0, 1900.0, 0.04, 1.0, 9.0, rng);
    tick(b, 0.0, 900.0, 0.035, 0.5, 5.0, rng);
    return b;
}

inline Buffer uiClickClose() {
    Buffer b = blank(0.16);
    Rng rng(2);
    tick(b, 0.0, 1500.0, 0.04, 1.0, 9.0, rng);
    tick(b, 0.055, 1000.0, 0.05, 0.9, 8.0, rng);
    return b;
}

// A timer rings done: two bell strokes.
inline Buffer cookingOver() {
    Buffer b = blank(1.4);
    fmNote(b, 0.0, hz(79), 0.3, 0.8, bellTone(1.2)); // G5
    fmNote(b, 0.2, hz(84), 0.6, 0.8, bellTone(1.2)); // C6
    return b;
}

inline Buffer goldAdd() {
    Buffer b = blank(0.7);
    Rng rng(3);
    coin(b, 0.0, 2350.0, 0.8, rng);
    coin(b, 0.07, 2790.0, 0.7, rng);
    coin(b, 0.15, 3140.0, 0.6, rng);
    return b;
}

inline Buffer gemAdd() {
    Buffer b = blank(0.9);
    Rng rng(4);
    const int notes[4] = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) fmNote(b, 0.045 * i, hz(notes[i]), 0.2, 0.6, glassTone());
    shimmer(b, 0.05, 0.5, 0.12, rng);
    return b;
}

inline Buffer buy() {
    Buffer b = blank(0.9);
    Rng rng(5);
    coin(b, 0.0, 2790.0, 0.8, rng);
    fmNote(b, 0.08, hz(79), 0.2, 0.6, bellTone(0.9)); // G5
    fmNote(b, 0.2, hz(86), 0.4, 0.6, bellTone(0.9));  // D6
    return b;
}

inline Buffer getReward() {
    Buffer b = blank(1.5);
    Rng rng(6);
    const StringTone bright{0.85, 1.0, 0.2, 0.1};
    const int notes[4] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) pluck(b, 0.07 * i, hz(notes[i]), 0.5, 0.5, bright, rng);
    bellChord(b, 0.28, {84, 88, 91}, 0.5, 0.3, 0.0);
    shimmer(b, 0.28, 0.8, 0.1, rng);
    return b;
}

inline Buffer lastCutTime() {
    Buffer b = blank(0.3);
    glideTone(b, 0.0, 1320.0, 1320.0, 0.07, 0.8, 0.002, true);
    glideTone(b, 0.12, 1320.0, 1320.0, 0.07, 0.8, 0.002, true);
    return b;
}

inline Buffer star(int n) {
    Buffer b = blank(1.2);
    Rng rng(uint64_t(20 + n));
    const int notes[3] = {88, 91, 96}; // E6 G6 C7
    const int note = notes[n - 1];
    noiseSweep(b, 0.0, 0.15, 2000.0, 8000.0, 1.0, NoiseBand::Band, 0.2, 0.8, rng);
    fmNote(b, 0.1, hz(note), 0.4, 0.7, bellTone(1.1));
    fmNote(b, 0.1, hz(note + 12), 0.2, 0.25, glassTone());
    if (n == 3) bellChord(b, 0.1, {note - 8, note - 5}, 0.4, 0.35, 0.0);
    sparkle(b, 0.12, 0.4, 3 + 2 * n, 0.25, rng);
    return b;
}

inline Buffer changeBall() {
    Buffer b = blank(0.2);
    Rng rng(7);
    glideTone(b, 0.0, 420.0, 900.0, 0.1, 0.8);
    tick(b, 0.0, 2500.0, 0.02, 0.4, 4.0, rng);
    return b;
}

inline Buffer selectProp() {
    Buffer b = blank(0.25);
    glideTone(b, 0.0, 880.0, 880.0, 0.07, 0.6, 0.002, true);
    glideTone(b, 0.065, 1319.0, 1319.0, 0.1, 0.6, 0.002, true);
    return b;
}

// Time running backwards, played looped: a whirring, reversed-clock loop of 2 s whose
// modulation repeats four times, so it joins itself.
inline Buffer skillBackTime() {
    constexpr double kLoop = 2.0;
    Buffer b = blank(kLoop + 0.5);
    Rng rng(8);
    const size_t loopFrames = static_cast<size_t>(kLoop * kEffectRate);
    Svf whirr;
    for (size_t i = 0; i < loopFrames; ++i) {
        const double t = double(i) / kEffectRate;
        const double wave = 0.5 - 0.5 * std::cos(kTwoPi * t * 2.0); // 2 Hz: four swells a loop
        if (i % 8 == 0) whirr.set(700.0 + 1600.0 * (1.0 - wave), 2.5, kEffectRate);
        whirr.process(rng.bipolar());
        b.add(i, whirr.band * (0.25 + 0.2 * wave));
    }
    for (int k = 0; k < 8; ++k) {
        const double t = 0.25 * k;
        tick(b, t, k % 2 ? 1700.0 : 2100.0, 0.05, 0.5, 7.0, rng);
        glideTone(b, t + 0.05, 1300.0, 650.0, 0.2, 0.12);
    }
    foldLoop(b, loopFrames);
    return b;
}

inline Buffer openBox() {
    Buffer b = blank(1.4);
    Rng rng(9);
    glideTone(b, 0.0, 180.0, 260.0, 0.22, 0.25, 0.02, true);
    noiseSweep(b, 0.05, 0.35, 400.0, 3000.0, 1.2, NoiseBand::Band, 0.35, 0.8, rng);
    bellChord(b, 0.32, {84, 88, 91}, 0.5, 0.45, 0.03);
    sparkle(b, 0.35, 0.5, 8, 0.3, rng);
    return b;
}

inline Buffer unopenBox() {
    Buffer b = blank(0.5);
    Rng rng(10);
    tom(b, 0.0, 90.0, 0.3, 0.9, 0.5, rng);
    for (double t : {0.05, 0.09, 0.12}) tick(b, t, 700.0, 0.04, 0.4, 5.0, rng);
    glideTone(b, 0.1, 110.0, 104.0, 0.2, 0.35, 0.01, true);
    return b;
}

inline Buffer endScores() {
    Buffer b = blank(1.3);
    Rng rng(11);
    bellChord(b, 0.0, {84, 88, 91, 96}, 0.5, 0.4, 0.015);
    coin(b, 0.05, 3140.0, 0.5, rng);
    shimmer(b, 0.05, 0.7, 0.1, rng);
    return b;
}

inline Buffer changeBase() {
    Buffer b = blank(0.55);
    Rng rng(12);
    noiseSweep(b, 0.0, 0.3, 600.0, 1800.0, 1.5, NoiseBand::Band, 0.6, 0.3, rng);
    tick(b, 0.3, 1200.0, 0.06, 0.9, 6.0, rng);
    tick(b, 0.3, 500.0, 0.08, 0.6, 4.0, rng);
    return b;
}

inline Buffer destroyBall() {
    Buffer b = blank(0.7);
    Rng rng(13);
    burst(b, 0.0, hz(81), 1.0, rng); // A5
    return b;
}

// Combo step 1..8: the burst's chime climbs a major pentatonic from C6, with more sparkle.
inline Buffer comboDestroy(int step) {
    static constexpr int kSteps[8] = {0, 2, 4, 7, 9, 12, 14, 16};
    Buffer b = blank(0.9);
    Rng rng(uint64_t(30 + step));
    const int note = 84 + kSteps[step - 1];
    burst(b, 0.0, hz(note), 1.0, rng);
    if (step >= 5) chime(b, 0.03, hz(note + 4), 0.3);
    sparkle(b, 0.03, 0.3, step, 0.2, rng);
    return b;
}

// --- the level ---

inline Buffer playerThrowBall() {
    Buffer b = blank(0.3);
    Rng rng(40);
    glideTone(b, 0.0, 700.0, 170.0, 0.14, 0.9);
    noiseSweep(b, 0.0, 0.12, 1500.0, 400.0, 0.7, NoiseBand::Low, 0.5, 0.05, rng);
    return b;
}

inline Buffer ballHitsLine() {
    Buffer b = blank(0.25);
    Rng rng(41);
    clack(b, 0.0, 2100.0, 1.0, rng);
    return b;
}

inline Buffer chainKnocks() {
    Buffer b = blank(0.3);
    Rng rng(42);
    clack(b, 0.0, 1400.0, 1.0, rng);
    clack(b, 0.035, 1250.0, 0.7, rng);
    return b;
}

inline Buffer goInLine() {
    Buffer b = blank(0.35);
    Rng rng(43);
    clack(b, 0.0, 1100.0, 0.5, rng);
    noiseSweep(b, 0.0, 0.25, 600.0, 200.0, 0.7, NoiseBand::Low, 0.4, 0.2, rng);
    return b;
}

// A snare roll that quickens and swells into one big hit.
inline Buffer startOfGame() {
    Buffer b = blank(2.0);
    Rng rng(44);
    double t = 0.0, gap = 0.09;
    while (t < 1.2) {
        snare(b, t, 0.25 + 0.5 * (t / 1.2), rng, 0.1);
        t += gap;
        gap = std::max(0.03, gap * 0.93);
    }
    kick(b, 1.25, 0.9);
    snare(b, 1.25, 0.9, rng, 0.25);
    cymbal(b, 1.25, 0.7, 0.45, rng);
    return b;
}

// Three notes falling, the last one sagging.
inline Buffer lose() {
    Buffer b = blank(1.9);
    brassNote(b, 0.0, hz(67), 0.26, 0.6);  // G4
    brassNote(b, 0.32, hz(63), 0.26, 0.6); // Eb4
    brassNote(b, 0.64, hz(60), 0.8, 0.6);  // C4
    glideTone(b, 0.64, hz(48), hz(47), 1.0, 0.5, 0.02);
    return b;
}

// A rising fanfare onto a held major chord.
inline Buffer win() {
    Buffer b = blank(2.6);
    Rng rng(45);
    const int run[3] = {72, 76, 79}; // C5 E5 G5
    for (int i = 0; i < 3; ++i) brassNote(b, 0.13 * i, hz(run[i]), 0.11, 0.5);
    brassNote(b, 0.4, hz(84), 1.1, 0.55); // C6
    for (int n : {72, 76, 79}) brassNote(b, 0.4, hz(n), 1.1, 0.3);
    kick(b, 0.4, 0.6);
    cymbal(b, 0.4, 1.2, 0.3, rng);
    bellChord(b, 0.5, {96, 100, 103, 108}, 0.3, 0.2, 0.06);
    sparkle(b, 0.5, 0.9, 10, 0.2, rng);
    return b;
}

inline Buffer spawnBonus() {
    Buffer b = blank(0.8);
    Rng rng(46);
    const int notes[5] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) fmNote(b, 0.03 * i, hz(notes[i]), 0.15, 0.5, glassTone());
    shimmer(b, 0.0, 0.5, 0.15, rng);
    return b;
}

inline Buffer getBonus() {
    Buffer b = blank(0.8);
    Rng rng(47);
    fmNote(b, 0.0, hz(84), 0.15, 0.7, bellTone(0.7)); // C6
    fmNote(b, 0.09, hz(91), 0.3, 0.7, bellTone(0.8)); // G6
    sparkle(b, 0.1, 0.3, 5, 0.25, rng);
    return b;
}

// The piercing ball made ready: a rising whoosh with a sizzle.
inline Buffer piercingSpawn() {
    Buffer b = blank(0.9);
    Rng rng(48);
    noiseSweep(b, 0.0, 0.6, 300.0, 4000.0, 1.4, NoiseBand::Band, 0.7, 0.8, rng);
    glideTone(b, 0.05, 300.0, 1200.0, 0.55, 0.35, 0.2);
    crackle(b, 0.3, 0.5, 12, 0.3, rng);
    return b;
}

// Slow-down: an A minor ninth that sags like a tape slowing.
inline Buffer buffSlow() {
    Buffer b = blank(1.6);
    for (int n : {69, 72, 76, 79, 83}) {
        fmNote(b, 0.0, hz(n), 0.8, 0.25, epianoTone());
        glideTone(b, 0.0, hz(n), hz(n) * 0.94, 1.3, 0.12, 0.05);
    }
    return b;
}

// Gold: a bright C major in bells with coins.
inline Buffer buffGold() {
    Buffer b = blank(1.4);
    Rng rng(49);
    bellChord(b, 0.0, {72, 76, 79, 84}, 0.6, 0.4, 0.02);
    coin(b, 0.05, 2790.0, 0.5, rng);
    coin(b, 0.16, 3140.0, 0.45, rng);
    return b;
}

// Lightning: a diminished stab with a zap and crackle.
inline Buffer buffLightning() {
    Buffer b = blank(1.2);
    Rng rng(50);
    for (int n : {59, 62, 65, 68}) brassNote(b, 0.0, hz(n), 0.35, 0.3); // B D F Ab
    noiseSweep(b, 0.0, 0.3, 8000.0, 1500.0, 1.0, NoiseBand::Band, 0.8, 0.02, rng);
    crackle(b, 0.0, 0.5, 18, 0.35, rng);
    return b;
}

// Rainbow: an F major seventh swept up like a harp, with shimmer.
inline Buffer buffRainbow() {
    Buffer b = blank(1.6);
    Rng rng(51);
    const StringTone harp{0.7, 1.6, 0.3, 0.3};
    const int notes[7] = {65, 69, 72, 76, 77, 81, 84};
    for (int i = 0; i < 7; ++i) pluck(b, 0.04 * i, hz(notes[i]), 1.0, 0.45, harp, rng);
    shimmer(b, 0.1, 1.0, 0.12, rng);
    return b;
}

// The key: a two-note chime, a fifth up.
inline Buffer getKey() {
    Buffer b = blank(1.1);
    fmNote(b, 0.0, hz(88), 0.2, 0.7, bellTone(0.9));  // E6
    fmNote(b, 0.12, hz(95), 0.5, 0.7, bellTone(1.0)); // B6
    fmNote(b, 0.12, hz(107), 0.2, 0.15, glassTone());
    return b;
}

// The bomb: a falling boom, a thump and debris crackle.
inline Buffer bombBlast() {
    Buffer b = blank(1.5);
    Rng rng(52);
    noiseSweep(b, 0.0, 1.2, 3000.0, 150.0, 0.7, NoiseBand::Low, 1.0, 0.01, rng);
    glideTone(b, 0.0, 110.0, 35.0, 0.8, 0.8, 0.002);
    kick(b, 0.0, 0.8, 0.8);
    crackle(b, 0.05, 0.8, 20, 0.25, rng);
    return b;
}

// A prop used: a whoosh up and away.
inline Buffer whoosh() {
    Buffer b = blank(0.65);
    Rng rng(53);
    noiseSweep(b, 0.0, 0.25, 500.0, 3500.0, 1.2, NoiseBand::Band, 0.8, 0.7, rng);
    noiseSweep(b, 0.22, 0.35, 3500.0, 800.0, 1.2, NoiseBand::Band, 0.6, 0.05, rng);
    return b;
}

inline Buffer tapButton() {
    Buffer b = blank(0.1);
    Rng rng(54);
    tick(b, 0.0, 2200.0, 0.035, 1.0, 9.0, rng);
    tick(b, 0.0, 1100.0, 0.03, 0.45, 5.0, rng);
    return b;
}

inline Buffer fireBall() {
    Buffer b = blank(0.9);
    Rng rng(55);
    noiseSweep(b, 0.0, 0.7, 800.0, 2500.0, 0.8, NoiseBand::Low, 0.8, 0.4, rng);
    crackle(b, 0.0, 0.7, 25, 0.4, rng);
    glideTone(b, 0.0, 200.0, 500.0, 0.5, 0.3, 0.1);
    return b;
}

// A set of balls destroyed at once: a cluster of bursts.
inline Buffer setDestroyed() {
    Buffer b = blank(1.0);
    Rng rng(56);
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) burst(b, 0.04 * i, hz(notes[i]), 0.7, rng);
    return b;
}

// A colour wiped out: a prism of chimes climbing three octaves.
inline Buffer colourDestroyed() {
    Buffer b = blank(1.3);
    Rng rng(57);
    static constexpr int kPentatonic[5] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 12; ++i) {
        const int note = 72 + 12 * (i / 5) + kPentatonic[i % 5];
        fmNote(b, 0.035 * i, hz(note), 0.15, 0.45, glassTone());
    }
    noiseSweep(b, 0.0, 0.6, 3000.0, 10000.0, 0.8, NoiseBand::High, 0.2, 0.6, rng);
    return b;
}

// The boss spits a bullet: a low growl gliding up into a hollow pop.
inline Buffer bossFire() {
    Buffer b = blank(0.7);
    Rng rng(58);
    glideTone(b, 0.0, 90.0, 220.0, 0.3, 0.6, 0.01);
    noiseSweep(b, 0.18, 0.3, 400.0, 2400.0, 1.0, NoiseBand::Band, 0.6, 0.1, rng);
    kick(b, 0.2, 0.5, 0.5);
    return b;
}

// A shot ball strikes the boss: a heavy clang with a bright ring over it.
inline Buffer bossHit() {
    Buffer b = blank(0.8);
    Rng rng(59);
    kick(b, 0.0, 0.7, 0.7);
    fmNote(b, 0.0, hz(57), 0.05, 0.5, bellTone(0.6));
    fmNote(b, 0.0, hz(81), 0.1, 0.25, glassTone());
    crackle(b, 0.0, 0.15, 8, 0.3, rng);
    return b;
}

// A bullet reaches the turret: a dizzy wobble falling away.
inline Buffer bossStun() {
    Buffer b = blank(1.0);
    Rng rng(60);
    glideTone(b, 0.0, 660.0, 180.0, 0.8, 0.5, 0.005);
    glideTone(b, 0.05, 700.0, 190.0, 0.75, 0.3, 0.005);
    noiseSweep(b, 0.0, 0.25, 5000.0, 900.0, 1.0, NoiseBand::Band, 0.5, 0.02, rng);
    return b;
}

// The boss bursts: a deep blast, falling debris and a last descending chime.
inline Buffer bossBoom() {
    Buffer b = blank(2.2);
    Rng rng(61);
    noiseSweep(b, 0.0, 1.6, 4000.0, 120.0, 0.8, NoiseBand::Low, 1.0, 0.01, rng);
    glideTone(b, 0.0, 95.0, 30.0, 1.1, 0.9, 0.002);
    kick(b, 0.0, 1.0, 1.0);
    crackle(b, 0.1, 1.2, 30, 0.3, rng);
    for (int i = 0; i < 4; ++i) fmNote(b, 0.5 + 0.15 * i, hz(84 - 5 * i), 0.1, 0.3, glassTone());
    return b;
}

} // namespace fx
} // namespace synth
