/*
 * Reads just enough of a sound file to learn its channels, sample rate and length, without
 * decoding any samples. The loader opens the file through a bounds-checked reader, picks the WAV
 * or Ogg parser from the first four bytes, and lets that parser fill in the clip. WAV length comes
 * from the data chunk's size, Ogg length from the position stored in the stream's last page. Any
 * failure leaves by exception, so callers never receive a half-filled clip.
 */
#include "engine/audio/audio_clip.h"

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/assets/asset_error.h"

namespace eng {

namespace {

// These build numbers byte by byte, so neither the host's byte order nor the alignment of p
// matters: 44 AC 00 00 (hex) read by le32 gives 0xAC44, which is 44100.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

class ClipFile {
public:
    explicit ClipFile(const std::filesystem::path& path) : path_(path), in_(path, std::ios::binary) {
        if (!in_) fail("cannot be opened");
        in_.seekg(0, std::ios::end);
        size_ = static_cast<uint64_t>(in_.tellg());
        in_.seekg(0);
    }

    uint64_t size() const { return size_; }

    // Exactly `count` bytes at `offset`, or an error saying the file ends early.
    void read(uint64_t offset, void* out, size_t count) {
        // Checked before seeking, so the parsers may pass offsets and sizes taken from the file
        // itself; a chunk that claims too much ends in an error, not a short read.
        if (offset + count > size_) fail("is truncated");
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        if (!in_) fail("could not be read");
    }

    [[noreturn]] void fail(std::string_view why) const {
        throw AssetError("audio clip " + path_.string() + " " + std::string(why));
    }

private:
    std::filesystem::path path_;
    std::ifstream in_;
    uint64_t size_ = 0;
};

void readWav(ClipFile& file, AudioClip& clip) {
    uint8_t riff[12];
    file.read(0, riff, sizeof riff);
    if (std::memcmp(riff + 8, "WAVE", 4) != 0) file.fail("is a RIFF file but not WAVE");
    bool haveFormat = false;
    uint32_t blockAlign = 0;
    uint64_t offset = 12;
    // Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and stops when fewer
    // than 8 bytes are left for a chunk header.
    while (offset + 8 <= file.size()) {
        uint8_t header[8];
        file.read(offset, header, sizeof header);
        const uint32_t size = le32(header + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) file.fail("has a format chunk that is too short");
            uint8_t fmt[40] = {};
            // Reads at most 40 bytes of the chunk; a plain 16-byte format leaves the rest of the
            // buffer zero.
            file.read(body, fmt, std::min<size_t>(size, sizeof fmt));
            uint32_t tag = le16(fmt);
            if (tag == 0xFFFE && size >= 40) tag = le16(fmt + 24); // extensible: the sub-format says
            const uint32_t bits = le16(fmt + 14);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = tag == 3 && bits == 32;
            if (!pcm && !floats) {
                file.fail("uses a WAV encoding we do not play (format " + std::to_string(tag) + ", " +
                          std::to_string(bits) + " bits); use 8-32 bit PCM or 32-bit float");
            }
            clip.channels = static_cast<int>(le16(fmt + 2));
            clip.sampleRate = static_cast<int>(le32(fmt + 4));
            blockAlign = le16(fmt + 12);
            // Besides rejecting nonsense, this keeps blockAlign above zero for the division below.
            // Stereo 16-bit needs at least 2 * 16 / 8 = 4 bytes a block.
            if (clip.channels < 1 || clip.sampleRate < 1 || blockAlign < clip.channels * bits / 8) {
                file.fail("has an impossible format (channels, rate or block size)");
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) file.fail("has its data before its format chunk");
            uint64_t bytes = size;
            // Writers that stream leave the size open; anything else must fit the file.
            if (size == 0xFFFFFFFFu || size == 0) bytes = file.size() - body;
            if (body + bytes > file.size()) file.fail("is truncated");
            // One block holds one sample for each channel, so 176400 bytes at 4 bytes a block are
            // 44100 frames; a partial last block is dropped.
            clip.frames = static_cast<int64_t>(bytes / blockAlign);
            return;
        }
        // A chunk with its body at 44 and an odd size of 5 puts the next header at 50, not 49.
        offset = body + size + (size & 1u); // chunks are padded to even sizes
    }
    file.fail(haveFormat ? "has no data chunk" : "has no format chunk");
}

// Ogg pages: "OggS", version, flags, granule position (8), serial (4), sequence (4),
// checksum (4), segment count, segment sizes, then the packet bytes.
constexpr size_t kPageHeader = 27;
constexpr size_t kMaxPage = kPageHeader + 255 + 255 * 255;

void readOgg(ClipFile& file, AudioClip& clip) {
    // Room for the page header, the longest segment table and the 30-byte Vorbis identification
    // packet. It is zero-filled, so reading the segment count from a very short file gives 0 and
    // the length check then rejects it.
    std::array<uint8_t, kPageHeader + 255 + 30> first{};
    const size_t firstBytes = static_cast<size_t>(std::min<uint64_t>(first.size(), file.size()));
    file.read(0, first.data(), firstBytes);
    const size_t segments = first[26];
    const size_t packet = kPageHeader + segments;
    if (firstBytes < packet + 30) file.fail("is truncated");
    const uint8_t* id = first.data() + packet;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
        file.fail("is an Ogg file that does not hold Vorbis audio");
    }
    clip.channels = id[11];
    clip.sampleRate = static_cast<int>(le32(id + 12));
    if (clip.channels < 1 || clip.sampleRate < 1) file.fail("has an impossible Vorbis header");
    // A file can interleave several streams; the serial number picks out this one's pages in the
    // tail.
    const uint32_t serial = le32(first.data() + 14);

    // The length is the granule position of the stream's last page, which starts
    // within the last page-size bytes of the file.
    const uint64_t tailStart = file.size() > kMaxPage ? file.size() - kMaxPage : 0;
    std::vector<uint8_t> tail(static_cast<size_t>(file.size() - tailStart));
    file.read(tailStart, tail.data(), tail.size());
    // Scans backwards, so the first match is the last page. Starting 27 bytes before the end keeps
    // every header read inside the buffer: for a 100-byte tail the first i is 73. A tail shorter
    // than a header skips the loop.
    for (size_t i = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; i-- > 0;) {
        const uint8_t* page = tail.data() + i;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 || le32(page + 14) != serial) continue;
        const uint64_t granule = le64(page + 6);
        if (granule == ~uint64_t(0)) continue; // a page that ends no packet
        clip.frames = static_cast<int64_t>(granule);
        return;
    }
    file.fail("has no final Ogg page (truncated?)");
}

std::atomic<uint64_t> nextClipId{1};

} // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path, std::string name) {
    ClipFile file(path);
    uint8_t magic[4] = {};
    file.read(0, magic, sizeof magic);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->path = path;
    if (std::memcmp(magic, "RIFF", 4) == 0) readWav(file, *clip);
    else if (std::memcmp(magic, "OggS", 4) == 0) readOgg(file, *clip);
    else file.fail("is neither WAV nor Ogg Vorbis");
    // Taken only once parsing has succeeded; the atomic counter keeps ids distinct even when clips
    // load on several threads. Counting from 1 leaves 0 for a clip that was not loaded here.
    clip->id = nextClipId.fetch_add(1);
    return clip;
}

} // namespace eng
