// Number text independent of the process locale.

#include "pex/model/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Holds ScanDouble against the C library's strtod, for the value and for the place where reading
// stops, then checks FormatFixed6 on a few values. The long digit strings lie on both sides of the
// limit of the quick integer path: 123456789012345 has 15 digits and takes it, 1234567890123456
// has 16 and does not.
TEST(TextNumber, ScanDoubleIsStrtodInTheCLocale) {
    const char* texts[] = {"0",
                           "-0",
                           "123",
                           "  42x",
                           "+7",
                           "007",
                           "1e3",
                           "1E",
                           "2.5",
                           ".5",
                           "5.",
                           "-.5e-2",
                           "0x1A",
                           "0x",
                           "0x.8p1",
                           "inf",
                           "-INF",
                           "infinity",
                           "nan",
                           "nan(12)x",
                           "",
                           "-",
                           ".",
                           "e5",
                           "1,5",
                           "\t\v 9",
                           "99999999999999999999",
                           "123456789012345",
                           "1234567890123456",
                           "1e400",
                           "-1e-400",
                           "4.9e-324"};
    for (const char* t : texts) {
        // No text in the table reads as -12345, so a result that was never written shows up.
        double mine = -12345, libc;
        char* end;
        libc = std::strtod(t, &end);
        const char* myEnd = ScanDouble(t, mine);
        // strtod reports "no number" by leaving end at the start; ScanDouble does so with nullptr.
        if (end == t) {
            EXPECT_EQ(myEnd, nullptr) << t;
            continue;
        }
        ASSERT_EQ(myEnd, end) << t;
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(libc)) {
            EXPECT_TRUE(std::isnan(mine)) << t;
        } else {
            // -0 equals 0, so only the sign bit tells whether "-0" and the underflowing "-1e-400"
            // kept their sign.
            EXPECT_EQ(std::signbit(mine), std::signbit(libc)) << t;
            EXPECT_EQ(mine, libc) << t;
        }
    }
    EXPECT_EQ(FormatFixed6(2), "2.000000");
    EXPECT_EQ(FormatFixed6(0.5), "0.500000");
    EXPECT_EQ(FormatFixed6(1.0 / 0.0), "inf");
}

}  // namespace
