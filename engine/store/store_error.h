// The error the key-value store and the data-folder helpers throw for anything wrong
// on disk: a file that cannot be opened, read or written, or is not a healthy save.
// The message always names the path.
#pragma once

#include <stdexcept>

namespace eng {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng
