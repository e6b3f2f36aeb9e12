// The calling thread's stack as text, one frame per line, for log messages and reports.
// Function names of the executable itself only appear when it exports its symbols
// (linked with -rdynamic); otherwise those frames show as module+offset.
#pragma once

#include <string>

namespace eng {

// Leaves out this function and the `skipFrames` innermost callers.
std::string captureStackTrace(int skipFrames = 0);

} // namespace eng
