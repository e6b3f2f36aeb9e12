// The error asset loading throws: a missing or unreadable file, a name that would leave
// the asset folder, no asset folder at all. The message names the full path involved.
#pragma once

#include <stdexcept>

namespace eng {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng
