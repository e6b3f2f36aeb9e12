// Keeping a damaged data file: it is renamed beside itself, never overwritten, so that
// whatever it held can still be looked at or mended by hand.
#pragma once

#include <filesystem>

#include "engine/device/date_time.h"

namespace sdk {

// Renames `file` to "<file>.damaged-YYYYMMDD-HHMMSS" of `now` (with "-2", "-3"... when
// taken) and syncs the folder; returns the new path. eng::StoreError naming the file
// when it cannot.
std::filesystem::path moveDamagedAside(const std::filesystem::path& file, eng::DateTime now);

} // namespace sdk
