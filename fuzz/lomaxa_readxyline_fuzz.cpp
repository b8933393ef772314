// The ORBA coordinate reader of the terminal tool (readXYLine), in its
// 32-bit and 16-bit forms, on every line of the input with the values
// carried from line to line as the conversion carries them. Besides crashes
// it checks that a line without an X or a Y leaves the values alone.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lomaxa/core/line_scan.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzzsupport::AsText(data, size);
    std::int32_t x = 0, y = 0;
    std::int16_t sx = 0, sy = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::size_t len = end == std::string_view::npos ? rest.size() : end + 1;
        const std::string_view line = rest.substr(0, len);
        rest.remove_prefix(len);

        const std::int32_t oldX = x, oldY = y;
        const bool found = lomaxa::readXYLine(line, x, y);
        const std::string_view text = line.substr(0, line.find('\0'));
        Check(found == (text.find_first_of("XY") != std::string_view::npos));
        if (!found) {
            Check(x == oldX && y == oldY);
        }
        const std::int16_t oldSX = sx, oldSY = sy;
        Check(lomaxa::readXYLine(line, sx, sy) == found);
        if (!found) {
            Check(sx == oldSX && sy == oldSY);
        }
    }
    return 0;
}
