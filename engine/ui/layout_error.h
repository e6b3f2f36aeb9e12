// The one error of interface layout files: a file that cannot be read or parsed, an
// unknown widget kind or value, a missing image, a bound name that is missing, doubled
// or of the wrong type. The message names the file and the widget's path.
#pragma once

#include <stdexcept>

namespace eng {

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng
