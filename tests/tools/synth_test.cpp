#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tools/synth/catalog.h"
#include "tools/synth/wav_file.h"

namespace {

const synth::ClipRecipe& recipe(const std::string& name) {
    for (const auto& r : synth::catalog()) {
        if (r.name == name) return r;
    }
    throw std::runtime_error("no recipe " + name);
}

std::filesystem::path generated(const synth::ClipRecipe& r) {
    return std::filesystem::path(MJ_GENERATED_AUDIO) / (r.name + ".wav");
}

// The samples of a WAV the synthesiser wrote (16-bit mono after a 44-byte header).
std::vector<int16_t> samplesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> out((bytes.size() - 44) / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(uint8_t(bytes[44 + 2 * i]) | uint8_t(bytes[45 + 2 * i]) << 8);
    }
    return out;
}

// Energy at one frequency (Goertzel) over the first `seconds`.
double energyAt(const synth::Buffer& b, double freq, double seconds) {
    const size_t n = std::min(b.size(), static_cast<size_t>(seconds * b.rate));
    const double k = 2.0 * std::cos(synth::kTwoPi * freq / b.rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s = b.samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

TEST(SynthTest, TheSameSoundRendersToTheSameBytes) {
    const auto& combo = recipe("sfx/comboDestroy_ball_3");
    const std::string first = synth::encodeWav(synth::render(combo));
    EXPECT_EQ(synth::encodeWav(synth::render(combo)), first);
    EXPECT_GT(first.size(), 44u + 2u * 4410u); // more than a tenth of a second of sound
}

TEST(SynthTest, ComboChimesClimbOneStepEach) {
    static constexpr int kSteps[8] = {0, 2, 4, 7, 9, 12, 14, 16}; // major pentatonic from C6
    for (int step = 1; step <= 8; ++step) {
        const synth::Buffer b = synth::render(recipe("sfx/comboDestroy_ball_" + std::to_string(step)));
        // The loudest semitone from C5 to C8 is the step's own note.
        int loudest = 0;
        double best = -1.0;
        for (int note = 72; note <= 108; ++note) {
            const double e = energyAt(b, synth::hz(note), 0.3);
            if (e > best) {
                best = e;
                loudest = note;
            }
        }
        EXPECT_EQ(loudest, 84 + kSteps[step - 1]) << "combo step " << step;
    }
}

TEST(SynthTest, WrittenFilesLoadAsClipsOfTheirLength) {
    synth::Buffer b(22050, 0.5);
    const auto file = std::filesystem::path(testing::TempDir()) / ("synth-test-" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(synth::writeIfChanged(file, synth::encodeWav(b)));
    EXPECT_FALSE(synth::writeIfChanged(file, synth::encodeWav(b))); // same bytes: left alone
    auto clip = eng::AudioClip::load(file, "half");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->lengthSeconds(), 0.5, 1e-9);
    std::filesystem::remove(file);
}

// What the build rendered into <build>/audio: every clip, loops of the right length
// that join without a jump, effects that end in silence.
TEST(GeneratedAudioTest, EveryClipIsThereAndFitsItsUse) {
    for (const auto& r : synth::catalog()) {
        const auto file = generated(r);
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        auto clip = eng::AudioClip::load(file, r.name);
        const std::vector<int16_t> s = samplesOf(file);
        ASSERT_GT(s.size(), 1u) << r.name;
        if (r.kind == synth::ClipKind::Music) {
            EXPECT_EQ(clip->sampleRate, synth::kMusicRate) << r.name;
            if (r.name != "music/loading") {
                EXPECT_GE(clip->lengthSeconds(), 60.0) << r.name;
                EXPECT_LE(clip->lengthSeconds(), 90.0) << r.name;
            }
        } else {
            EXPECT_EQ(clip->sampleRate, synth::kEffectRate) << r.name;
            EXPECT_LT(clip->lengthSeconds(), 3.0) << r.name;
        }
        if (r.kind == synth::ClipKind::Effect) {
            EXPECT_LE(std::abs(s.back()), 64) << r.name << " ends in a click";
            continue;
        }
        // Round the seam, the step from the last sample to the first is no bigger than
        // the steps inside the loop.
        std::vector<int> steps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 999 / 1000]) << r.name << " jumps at its seam";
    }
}

} // namespace
