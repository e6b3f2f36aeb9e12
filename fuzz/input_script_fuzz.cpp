// libFuzzer target: any text read as an input script either gives steps or throws
// InputScriptError naming where it stopped; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        eng::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const eng::InputScriptError&) {
    }
    return 0;
}
