// The folder every asset is read from, and the rule that turns an asset name such as
// "Datas/LevelData" into a file below it. Names never reach outside the folder.
//
//   AssetRoot::global().locate(AssetRootSearch::fromEnvironment(assetsOption, "my-game")); // start-up
//   loadTextAsset("Datas/LevelData");                     // reads below AssetRoot::global()
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/assets/asset_error.h"

namespace eng {

// Where to look, in order: the override folder, <executable folder>/assets,
// <executable folder>/../assets, <executable folder>/../share/<installedName> (where an
// install puts them beside bin/), then the source tree's assets. Empty entries are skipped.
struct AssetRootSearch {
    std::filesystem::path overrideFolder; // the --assets option, else $MJ_ASSETS
    std::filesystem::path executableFolder;
    std::filesystem::path installedName; // the program's folder under share/, e.g. "my-game"
    std::filesystem::path sourceAssets; // MJ_SOURCE_ASSETS, set by the build

    // Fills the search from this process: `commandLineOverride` (the --assets value, may
    // be empty), $MJ_ASSETS, /proc/self/exe, `installedName` and the build's MJ_SOURCE_ASSETS.
    static AssetRootSearch fromEnvironment(std::string_view commandLineOverride = {},
                                           std::string_view installedName = {});
};

class AssetRoot {
public:
    // Not located yet: the first folder() runs find(AssetRootSearch::fromEnvironment()).
    AssetRoot() = default;
    explicit AssetRoot(std::filesystem::path folder);

    // The first existing folder of the search. An override that is not a folder is an
    // error, not a reason to look elsewhere; finding nothing lists every place tried.
    static AssetRoot find(const AssetRootSearch& search);

    // The process-wide root that loads use when given none. Settle it during start-up,
    // before any other thread loads assets: locating and setting are not synchronised.
    static AssetRoot& global();
    static const AssetRoot& processDefault() { return global(); } // read-only view of global()

    // Uses `folder` (the --assets option) from now on; throws AssetError naming it when it
    // is not a folder. An empty path leaves the root as it is.
    void setOverride(const std::filesystem::path& folder);
    // Uses the first folder of `search` from now on (start-up); throws AssetError as find().
    void locate(const AssetRootSearch& search);

    // Throws AssetError when a root that was not given a folder finds none.
    const std::filesystem::path& folder() const;

    // "<folder>/<name><extension>". `name` is '/'-separated and relative; an empty name, an
    // absolute one, a backslash or an empty, "." or ".." part throws AssetError.
    std::filesystem::path file(std::string_view name, std::string_view extension) const;

private:
    mutable std::filesystem::path folder_; // empty until located
};

} // namespace eng
