// Both coordinate-line parsers of the terminal tool (scanxy, signed with a
// limit and unsigned), on every line of the input. The first byte picks the
// limit of the signed form. Besides crashes it checks that accepted values
// keep within the limits and that a refused line got its message.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lomaxa_harness.h"

using fuzzsupport::Check;

namespace {

// Limits the operations pass, and a few beyond the 32-bit range.
constexpr double kLimits[] = {0, 30000, 32767, 65535, 99999, 2147483647.0, 1e12, 1e300};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const double limit = kLimits[data[0] % (sizeof kLimits / sizeof kLimits[0])];
    std::string_view rest = fuzzsupport::AsText(data + 1, size - 1);
    fuzzsupport::QuietTool tool;
    while (!rest.empty()) {
        // A line as the tool reads it: up to and including its line break.
        const std::size_t end = rest.find('\n');
        const std::size_t len = end == std::string_view::npos ? rest.size() : end + 1;
        const std::string line(rest.substr(0, len));
        rest.remove_prefix(len);

        const int errorsBefore = tool.ui.errors;
        std::int32_t x = 7, y = 7;
        const char kind = tool.app.scanxy(line, x, y, limit);
        Check(kind == '0' || kind == 'x' || kind == 'y' || kind == 'z');
        if (limit != 0 && kind != '0') {
            Check(x >= -limit && x <= limit && y >= -limit && y <= limit);
        }
        const int shown = tool.ui.errors - errorsBefore;
        Check(shown == 0 || (shown == 1 && limit != 0 && kind == '0' && x == 0 && y == 0));

        const int errorsSigned = tool.ui.errors;
        std::uint16_t ux = 7, uy = 7;
        if (tool.app.scanxy(line, ux, uy)) {
            Check(ux <= lomaxa::maxCoordinate && uy <= lomaxa::maxCoordinate);
            Check(tool.ui.errors == errorsSigned);
        } else {
            Check(ux == 0 && uy == 0 && tool.ui.errors == errorsSigned + 1);
        }
    }
    return 0;
}
