// The terminal tool's conversion of ORBA drill output (EXCELLON -
// transformace z ORBAu), run as the menu command on the files of the input.
// Besides crashes it checks the form of a finished output: after an
// optional empty first line only T lines with a number and hole lines of
// two "%05d" fields within the ORBA range, a line end before each record.
#include <cstdint>
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "lomaxa_files.h"
#include "lomaxa_harness.h"

using fuzzsupport::Check;

namespace {

bool Digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "%05d" of a value of at most five digits: five digits, or a minus sign
// and four or five digits.
bool Field(std::string_view s) {
    return (s.size() == 5 && Digits(s)) ||
           (s.size() >= 5 && s.size() <= 6 && s[0] == '-' && Digits(s.substr(1)));
}

bool GoodRecord(std::string_view r) {
    if (!r.empty() && r[0] == 'T') {
        return Digits(r.substr(1));
    }
    const std::size_t y = r.find('Y');
    return !r.empty() && r[0] == 'X' && y != std::string_view::npos && Field(r.substr(1, y - 1)) &&
           Field(r.substr(y + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::ToolFiles files =
        fuzzsupport::WriteToolFiles(fuzzsupport::AsText(data, size));
    fuzzsupport::QuietTool tool(files.input, files.output);
    tool.app.dispatch(lomaxa::cmvE);
    if (tool.ui.errors != 0) {
        return 0;
    }
    std::ifstream in(files.output, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    Check(tool.app.inname == files.output);
    std::string_view rest = out;
    if (rest.empty()) {
        return 0;  // nothing to convert
    }
    bool first = true;
    for (;;) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view record = rest.substr(0, end);
        Check(GoodRecord(record) || (first && record.empty() && end != std::string_view::npos));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 2);
        first = false;
    }
    return 0;
}
