/*
 * Wraps one text in a JSON document with a checksum and compares that checksum again when the text
 * is read back. Loading and saving both start with inspect, which changes nothing on disk and
 * reports what it found. When the file is there but bad, both have putAside rename it, and saving
 * does so before the new document is written in its place.
 */
#include "sdk/cloud_file.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/store/data_folder.h"
#include "engine/store/store_error.h"
#include "sdk/damaged_file.h"

namespace sdk {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kKind = "desktop cloud save";
constexpr int kVersion = 1;

// FNV-1a, 64 bits: enough to tell a torn or edited text from the one that was stored.
std::string checksumOf(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // The bytes are read as unsigned, because a sign-extended byte above 127 would also flip the
    // upper bits of the hash.
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminator. Zero padding keeps the width fixed: a hash of 0x1f
    // becomes 000000000000001f.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return hex;
}

} // namespace

CloudFile::Found CloudFile::inspect() const {
    Found found;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as an existing file, one
    // that cannot be read.
    if (!fs::exists(fs::symlink_status(file_, ec))) return found;
    found.exists = true;
    std::ifstream in(file_, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        found.why = "cannot be read";
        return found;
    }
    // With exceptions off, broken JSON gives a discarded value, which fails is_object below. Each
    // contains test must precede its lookup, since a const Json must not be indexed by a missing
    // key.
    const Json doc = Json::parse(contents, nullptr, false);
    if (!doc.is_object() || !doc.contains("version") || doc["version"] != kVersion || !doc.contains("text") ||
        !doc["text"].is_string() || !doc.contains("checksum") || !doc["checksum"].is_string()) {
        found.why = "is not a cloud save";
        return found;
    }
    std::string text = doc["text"].get<std::string>();
    if (doc["checksum"].get<std::string>() != checksumOf(text)) {
        found.why = "does not match its checksum";
        return found;
    }
    found.good = true;
    found.text = std::move(text);
    return found;
}

std::string CloudFile::putAside(const std::string& why, eng::DateTime now) const {
    const fs::path aside = moveDamagedAside(file_, now);
    return "the cloud save " + file_.string() + " " + why + "; it was kept as " + aside.string();
}

CloudFile::Loaded CloudFile::load(eng::DateTime now) const {
    Loaded loaded;
    Found found = inspect();
    if (!found.exists) return loaded;
    if (found.good) {
        loaded.status = Status::Loaded;
        loaded.text = std::move(found.text);
        return loaded;
    }
    loaded.status = Status::Damaged;
    try {
        loaded.problem = putAside(found.why, now);
    } catch (const eng::StoreError& e) {
        // The move failed, so the file is still in place; the status stays Damaged and the text
        // names both troubles.
        loaded.problem = "the cloud save " + file_.string() + " " + found.why + " and " + e.what();
    }
    return loaded;
}

std::string CloudFile::save(std::string_view text, eng::DateTime now) const {
    Json doc;
    doc["kind"] = kKind;
    doc["version"] = kVersion;
    doc["saved"] = now.toText();
    doc["length"] = text.size();
    doc["checksum"] = checksumOf(text);
    doc["text"] = text;
    std::string contents;
    try {
        // dump throws on invalid UTF-8. It runs before the disk is touched, so a refused text
        // leaves the stored save as it was.
        contents = doc.dump(2) + "\n";
    } catch (const Json::type_error&) {
        // Stored in a replaced form it would not read back as the game gave it.
        throw eng::StoreError("the cloud save " + file_.string() + " cannot be written: the text is not UTF-8");
    }
    std::string problem;
    const Found found = inspect();
    if (found.exists && !found.good) problem = putAside(found.why, now);
    eng::writeFileAtomically(file_, contents);
    return problem;
}

} // namespace sdk
