// The error a shipped table throws when it cannot be read: the message names the table's
// file, the line and the column, so a packaging fault is found at once.
#pragma once

#include <stdexcept>

namespace game {

class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game
