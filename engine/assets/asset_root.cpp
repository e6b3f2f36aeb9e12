/*
 * Chooses the folder assets are read from and turns asset names into paths below it. A search is
 * filled from the command line, the environment and the running executable, and find() either
 * picks a folder from it or throws. A root keeps its folder once found; a default-constructed one
 * looks it up on the first folder() call, which file() makes too.
 */
#include "engine/assets/asset_root.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace eng {

namespace {

// The error_code form makes a path that cannot be examined count as no directory instead of
// throwing.
bool isDirectory(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

} // namespace

AssetRootSearch AssetRootSearch::fromEnvironment(std::string_view commandLineOverride,
                                                 std::string_view installedName) {
    AssetRootSearch search;
    search.installedName = std::filesystem::path(installedName);
    if (!commandLineOverride.empty()) {
        search.overrideFolder = std::filesystem::path(commandLineOverride);
    } else if (const char* env = std::getenv("MJ_ASSETS"); env && *env) {
        search.overrideFolder = env;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read the folder stays empty, and find() skips the places around the
    // executable.
    if (!ec) search.executableFolder = exe.parent_path();
#ifdef MJ_SOURCE_ASSETS
    search.sourceAssets = MJ_SOURCE_ASSETS;
#endif
    return search;
}

AssetRoot::AssetRoot(std::filesystem::path folder) : folder_(std::move(folder)) {}

AssetRoot AssetRoot::find(const AssetRootSearch& search) {
    if (!search.overrideFolder.empty()) {
        if (!isDirectory(search.overrideFolder)) {
            throw AssetError("the asset folder given by --assets or MJ_ASSETS is not a folder: " +
                             search.overrideFolder.string());
        }
        return AssetRoot(search.overrideFolder.lexically_normal());
    }
    std::string tried;
    auto attempt = [&tried](const std::filesystem::path& candidate) -> std::optional<AssetRoot> {
        if (candidate.empty()) return std::nullopt;
        // Normalising is purely textual: /opt/game/bin/../assets becomes /opt/game/assets without
        // following links.
        const std::filesystem::path normal = candidate.lexically_normal();
        if (isDirectory(normal)) return AssetRoot(normal);
        tried += "\n  " + normal.string();
        return std::nullopt;
    };
    // Joining onto an empty folder would give the relative path "assets", looked up in the working
    // directory.
    if (!search.executableFolder.empty()) {
        if (auto root = attempt(search.executableFolder / "assets")) return *root;
        if (auto root = attempt(search.executableFolder / ".." / "assets")) return *root;
        if (!search.installedName.empty()) {
            if (auto root = attempt(search.executableFolder / ".." / "share" / search.installedName)) return *root;
        }
    }
    if (auto root = attempt(search.sourceAssets)) return *root;
    throw AssetError("no asset folder found (use --assets or MJ_ASSETS); tried:" +
                     (tried.empty() ? std::string(" nothing") : tried));
}

AssetRoot& AssetRoot::global() {
    static AssetRoot root;
    return root;
}

// find() runs before the assignment, so a folder that is refused leaves the current root in place.
void AssetRoot::setOverride(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    AssetRootSearch search;
    search.overrideFolder = folder;
    *this = find(search);
}

void AssetRoot::locate(const AssetRootSearch& search) { *this = find(search); }

const std::filesystem::path& AssetRoot::folder() const {
    // A failed search throws before the assignment, so the next call searches again. No installed
    // name is passed, so the share folder is not tried here.
    if (folder_.empty()) folder_ = find(AssetRootSearch::fromEnvironment()).folder_;
    return folder_;
}

std::filesystem::path AssetRoot::file(std::string_view name, std::string_view extension) const {
    auto reject = [&](const char* why) {
        return AssetError("asset name '" + std::string(name) + "' " + why + " (asset folder " +
                          folder().string() + ")");
    };
    if (name.empty()) throw reject("is empty");
    if (name.front() == '/') throw reject("is absolute");
    if (name.find('\\') != std::string_view::npos) throw reject("contains a backslash");
    if (name.find('\0') != std::string_view::npos) throw reject("contains a NUL character");
    std::filesystem::path result = folder();
    size_t begin = 0;
    for (;;) {
        // For "Datas/LevelData" the slash is at 5, so the parts are "Datas" and, from 6 on,
        // "LevelData". A trailing slash leaves an empty last part, which is refused.
        const size_t end = name.find('/', begin);
        const std::string_view part = name.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (part.empty() || part == "." || part == "..") throw reject("has an empty, '.' or '..' part");
        result /= std::filesystem::path(part);
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    // += extends the last part, where /= would add a separator.
    result += std::string(extension);
    return result;
}

} // namespace eng
