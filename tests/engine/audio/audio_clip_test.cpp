/*
 * These tests pin down what a clip knows from its file alone and how the cache turns a name into a
 * clip. Each one writes small sound files, or copies the Ogg fixture, into a temporary folder,
 * then goes through AudioClip::load or AudioClipCache::get and compares length, rate, channels or
 * frames with the numbers the file was made from. Bad input has to end in an AssetError, and two
 * of the tests also search its message for the paths and the fault. Most folders and caches are
 * local to one test, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "tests/engine/audio/audio_files.h"

namespace eng {
namespace {

using test::AudioFolder;
using test::WavFormat;
using test::wavBytes;
using test::writeFile;
using test::writeWav;

struct LengthCase {
    const char* what;
    WavFormat format;
    double seconds;
};

// Length is the data size divided by the bytes per second. For the stereo 24-bit case, 12000
// frames of 6 bytes make 72000 bytes, and 48000 * 6 = 288000 bytes a second gives 0.25 s. A data
// chunk of zero bytes is a valid clip of length 0, not an error.
TEST(AudioClipTest, WavLengthFollowsRateChannelsAndSampleSize) {
    const LengthCase cases[] = {
        {"mono 16-bit", {8000, 1, 16, 8000}, 1.0},
        {"stereo 16-bit", {44100, 2, 16, 22050}, 0.5},
        {"mono 8-bit", {11025, 1, 8, 11025 * 3}, 3.0},
        {"stereo 24-bit", {48000, 2, 24, 12000}, 0.25},
        {"mono float", {22050, 1, 32, 22050 * 2, 3}, 2.0},
        {"empty", {44100, 1, 16, 0}, 0.0},
    };
    AudioFolder folder;
    for (const auto& c : cases) {
        // Every case overwrites the same clip.wav, so load has to read the file anew each time.
        auto clip = AudioClip::load(writeWav(folder / "clip.wav", c.format), "clip");
        EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 1e-9) << c.what;
        EXPECT_EQ(clip->channels, c.format.channels) << c.what;
        EXPECT_EQ(clip->sampleRate, c.format.rate) << c.what;
    }
}

TEST(AudioClipTest, WavSkipsUnknownChunksAndOddPadding) {
    std::string bytes = wavBytes({8000, 1, 16, 4000});
    // A 3-byte "LIST" chunk (padded to 4) between the format and the data.
    const std::string list = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + std::string(1, '\0');
    // Offset 36 is where "data" starts: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format. A reader that skipped only the 3 declared bytes would land on the padding byte and
    // misread the next chunk's name.
    bytes.insert(36, list);
    AudioFolder folder;
    writeFile(folder / "tagged.wav", bytes);
    EXPECT_NEAR(AudioClip::load(folder / "tagged.wav", "tagged")->lengthSeconds(), 0.5, 1e-9);
}

// The final page of an Ogg Vorbis stream carries the total sample count, so the length can be had
// without decoding. 22050 frames at 44100 Hz are half a second.
TEST(AudioClipTest, OggVorbisLengthComesFromTheLastPage) {
    auto clip = AudioClip::load(std::filesystem::path(MJ_TEST_FIXTURES) / "audio/tone.ogg", "tone");
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frames, 22050);
}

TEST(AudioClipTest, EveryClipHasItsOwnId) {
    AudioFolder folder;
    auto file = writeWav(folder / "a.wav", {});
    // The id belongs to the loaded clip, not to the path or the name: two loads of one file must
    // still differ.
    EXPECT_NE(AudioClip::load(file, "a")->id, AudioClip::load(file, "a")->id);
}

struct BrokenCase {
    const char* what;
    std::string bytes;
    const char* says;
};

// Most cases damage one field of a good 244-byte WAV (44 of header, 200 of data), so each one
// reaches a different check in the loader.
TEST(AudioClipTest, BrokenFilesNameTheirPathAndTheFault) {
    std::string riff = wavBytes({8000, 1, 16, 100});
    std::string notWave = riff;
    notWave.replace(8, 4, "AVI ");
    std::string adpcm = riff;
    // Offset 20 is the low byte of the format tag, where 1 means PCM.
    adpcm[20] = 2;
    // The header still promises 200 data bytes, but only 150 are left.
    std::string cut = riff.substr(0, riff.size() - 50);
    std::string noFormat = riff;
    // Renaming the "fmt " chunk turns it into an unknown one, which is skipped, so the data chunk
    // comes up first.
    noFormat.replace(12, 4, "junk");
    // A minimal Ogg page: 26 bytes up to the segment count, one segment of 0x13 = 19 bytes, then a
    // packet that starts with the Opus signature instead of the Vorbis one.
    std::string opus = "OggS" + std::string(22, '\0') + std::string(1, '\x01') + std::string(1, '\x13') +
                       "OpusHead" + std::string(30, '\0');
    const BrokenCase cases[] = {
        {"empty", "", "truncated"},
        {"text", "hello, this is not a sound", "neither WAV nor Ogg"},
        {"not WAVE", notWave, "not WAVE"},
        {"ADPCM", adpcm, "encoding we do not play"},
        {"cut short", cut, "truncated"},
        {"no format", noFormat, "data before its format"},
        {"Ogg Opus", opus, "does not hold Vorbis"},
    };
    AudioFolder folder;
    for (const auto& c : cases) {
        // The Ogg case is also written as .wav, yet must fail with the Ogg message, so the content
        // and not the extension decides the format.
        const auto file = folder / "broken.wav";
        writeFile(file, c.bytes);
        try {
            AudioClip::load(file, "broken");
            // ADD_FAILURE doesn't leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
    }
    EXPECT_THROW(AudioClip::load(folder / "missing.wav", "missing"), AssetError);
}

// The order of the folders is their priority. Both hold sfx/click, 0.1 s in the first and 0.2 s in
// the second, so the length tells which one was taken; sfx/coin is only in the second and is still
// found.
TEST(AudioClipCacheTest, LoadsOnceAndPrefersTheFirstFolder) {
    AudioFolder own, generated;
    writeWav(own / "sfx/click.wav", {8000, 1, 16, 800});
    writeWav(generated / "sfx/click.wav", {8000, 1, 16, 1600});
    writeWav(generated / "sfx/coin.wav", {8000, 1, 16, 400});
    AudioClipCache cache({own.path(), generated.path()});

    auto click = cache.get("sfx/click");
    EXPECT_NEAR(click->lengthSeconds(), 0.1, 1e-9); // the hand-made one wins
    EXPECT_EQ(cache.get("sfx/click"), click);        // the same clip, not a reload
    EXPECT_NEAR(cache.get("sfx/coin")->lengthSeconds(), 0.05, 1e-9);
    EXPECT_EQ(cache.get("sfx/click")->name, "sfx/click");
    // Three gets of sfx/click and one of sfx/coin leave two entries.
    EXPECT_EQ(cache.size(), 2u);
}

TEST(AudioClipCacheTest, FindsOggAndNamesWithTheirExtension) {
    AudioFolder folder;
    std::filesystem::create_directories(folder / "music");
    std::filesystem::copy_file(std::filesystem::path(MJ_TEST_FIXTURES) / "audio/tone.ogg", folder / "music/tone.ogg");
    AudioClipCache cache({folder.path()});
    EXPECT_EQ(cache.get("music/tone")->frames, 22050);
    // A name that already ends in .ogg is found as it stands.
    EXPECT_EQ(cache.get("music/tone.ogg")->frames, 22050);
}

TEST(AudioClipCacheTest, MissingClipsListEveryPathTried) {
    AudioFolder a, b;
    AudioClipCache cache({a.path(), b.path()});
    try {
        cache.get("sfx/none");
        FAIL() << "found a clip that is not there";
    } catch (const AssetError& e) {
        const std::string message = e.what();
        for (const auto& tried : {a / "sfx/none.wav", a / "sfx/none.ogg", b / "sfx/none.wav", b / "sfx/none.ogg"}) {
            EXPECT_NE(message.find(tried.string()), std::string::npos) << message;
        }
    }
}

TEST(AudioClipCacheTest, NamesCannotLeaveTheFolder) {
    AudioFolder folder;
    writeWav(folder.path().parent_path() / "outside.wav", {});
    AudioClipCache cache({folder / "audio"});
    // A parent step, an absolute path, a backslash and an empty name must each end in the same
    // error type as a missing clip.
    for (const char* name : {"../outside", "/etc/passwd", "sfx\\click", ""}) {
        EXPECT_THROW(cache.get(name), AssetError) << name;
    }
    // The file sits beside the temporary folder, not in it, so the test removes it itself.
    std::filesystem::remove(folder.path().parent_path() / "outside.wav");
}

} // namespace
} // namespace eng
