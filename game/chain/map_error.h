// The error a map file that cannot be played throws: the message names the file and
// what is wrong with it.
#pragma once

#include <stdexcept>

namespace game {

class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game
