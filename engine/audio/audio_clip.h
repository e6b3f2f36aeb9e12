// A sound file the game plays: where it is, its format and how long it lasts. Loading
// reads only the header (WAV or Ogg Vorbis), so lengths are known without an audio
// device; a device backend decodes the samples on first play.
//
//   auto clip = AudioClip::load("/path/sfx/ui_click.wav", "sfx/ui_click"); // throws AssetError naming the path
//   double seconds = clip->lengthSeconds();
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

struct AudioClip {
    std::string name;           // the asset name it was asked for
    std::filesystem::path path; // the file it came from
    int sampleRate = 0;         // frames per second
    int channels = 0;
    int64_t frames = 0;         // samples per channel
    uint64_t id = 0;            // unique per loaded clip: backends key their decoded data by it

    double lengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }

    // WAV (PCM or float) or Ogg Vorbis, told apart by content. Throws AssetError naming
    // the path when the file is missing, truncated or in a format we do not play.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string name);
};

} // namespace eng
