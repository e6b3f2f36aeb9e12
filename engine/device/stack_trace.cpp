/*
 * Collects the calling thread's return addresses, has the C library turn them into text lines, and
 * rewrites the mangled C++ name inside each line that has one.
 */
#include "engine/device/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace eng {

namespace {

constexpr int kMaxFrames = 64;

// "module(_ZN3eng3Log5writeE...+0x2a) [0x...]" -> "module(eng::Log::write(...)+0x2a) [0x...]"
std::string demangleLine(std::string_view line) {
    const size_t open = line.find('(');
    const size_t plus = line.find('+', open == std::string_view::npos ? 0 : open);
    // A line such as "module(+0x2a)" has no name between the bracket and the plus, so it is
    // returned unchanged.
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) {
        return std::string(line);
    }
    const std::string mangled(line.substr(open + 1, plus - open - 1));
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !name) return std::string(line);
    return std::string(line.substr(0, open + 1)) + name.get() + std::string(line.substr(plus));
}

} // namespace

std::string captureStackTrace(int skipFrames) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string out;
    if (!symbols) return out;
    // Frame 0 is this function itself; with skipFrames = 1 the loop starts at frame 2 and leaves
    // out the direct caller too.
    for (int i = 1 + skipFrames; i < count; ++i) {
        out += demangleLine(symbols.get()[i]);
        out += '\n';
    }
    return out;
}

} // namespace eng
