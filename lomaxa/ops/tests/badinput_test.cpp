// The checks, the walk, the preview and the board file on input that is not
// a drill file: binary garbage, a line of megabytes, NUL bytes, numbers far
// out of range. Each command ends with a message or its result, never with a
// crash or a hang.
#include "ops_fixtures.h"

namespace lomaxa::test {
namespace {

std::string garbage() {
    std::string junk;
    for (unsigned i = 0; i < 1'000'000; ++i) {
        junk += static_cast<char>((i * 7919u) % 251 + 1);
    }
    return junk;
}

TEST(BadInput, EveryCommandEndsCleanly) {
    const std::string files[] = {
        garbage(),
        "T1\r\nX" + std::string(3'000'000, '1') + "\r\nX00001Y00002\r\nX00001Y00002",
        std::string("T1\r\nX00001\0Y9\r\nX00001Y00000\r\nT\0002\r\nX00003Y00004\r\n", 44),
        "T1\r\nX99999999999999999999Y-1e308\r\nX1e400Y00001\r\nXnanYinf\r\n",
        "T1\r\nX-2147483649Y2147483648\r\nY-99999999999\r\n",
        "\r\r\r\n\n\n\x1a"
        "T1\r\nX00001Y00001",
    };
    for (const std::string& drl : files) {
        for (const char* cmd : {"duplic", "deldup", "distan", "soptim", "prnpcb", "drawit"}) {
            Board b(drl);
            if (std::string(cmd) == "deldup") {
                batch({"duplic", b.in()});
            }
            BatchResult r = batch({cmd, b.in()});
            EXPECT_TRUE(r.status == 0 || r.status == 1) << cmd << " " << r.err;
            EXPECT_TRUE(r.status == 0 || !r.err.empty()) << cmd;
        }
    }
}

}  // namespace
}  // namespace lomaxa::test
