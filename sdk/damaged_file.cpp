/*
 * Renames a damaged file to a free, time-stamped name in the same folder, then syncs that folder.
 */
#include "sdk/damaged_file.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "engine/store/data_folder.h"
#include "engine/store/store_error.h"

namespace sdk {

namespace fs = std::filesystem;

fs::path moveDamagedAside(const fs::path& file, eng::DateTime now) {
    const eng::DateParts p = now.parts();
    char stamp[32];
    // For example, 5 March 2024 at 07:08:09 gives 20240305-070809.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    auto taken = [](const fs::path& path) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(path, ec));
    };
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path target = base;
    // A rename may replace an existing target, so a free name is searched first: base, then
    // base-2, base-3 and so on.
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) throw eng::StoreError("'" + file.string() + "' cannot be moved aside: " + ec.message());
    // A bare file name has an empty parent path, which stands for the current folder.
    eng::syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return target;
}

} // namespace sdk
