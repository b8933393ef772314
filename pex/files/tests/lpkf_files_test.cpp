// The names and units of the files for LPKF drilling machines.

#include "pex/files/lpkf_files.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ExportNames, BaseIsThePathWithoutItsExtension) {
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {
        {"C:\\work\\board.txt", "C:\\work\\board"},
        {"C:\\work\\tools.dri", "C:\\work\\tools"},
        {"C:\\my.dir\\board", "C:\\my.dir\\board"},
        {"C:\\work\\board", "C:\\work\\board"},
        {"/home/u/my.dir/board", "/home/u/my.dir/board"},
        {"/home/u/board.tar.gz", "/home/u/board.tar"},
        {"/home/u/.hidden", "/home/u/"},
        {"board", "board"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportBase(c.path), c.base) << c.path;
    }
}

TEST(ExportNames, FileCodeIsTheDiameterInTenthsOfAMillimetreTimesTen) {
    struct Case {
        int diameter;  // tenths of a mil
        const char* name;
    } cases[] = {
        {315, "bD080.spl"},    // 0.8 mm
        {307, "bD080.spl"},    // 0.78 mm rounds to 0.8
        {394, "bD100.spl"},    // 1.0 mm
        {1260, "bD320.spl"},   // 3.2 mm
        {100, "bD030.spl"},    // 0.254 mm rounds to 0.3
        {78, "bD020.spl"},     // 0.198 mm rounds to 0.2
        {3937, "bD1000.spl"},  // 10 mm: codes of 1000 and more have more digits
        {39370, "bD10000.spl"}, {0, "bD000.spl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportFileName("b", ExportFileCode(c.diameter), false), c.name) << c.diameter;
    }
    EXPECT_EQ(ExportFileName("C:\\work\\board", 80, true), "C:\\work\\boardD080.plt");
    EXPECT_EQ(ExportFileName("b", 999, false), "bD999.spl");
}

TEST(ExportNames, HpglUnitsAreFiveThousandthsOfAMillimetre) {
    struct Case {
        std::int32_t mils;
        std::int64_t units;
    } cases[] = {
        {0, 0},
        {1, 5},
        {25, 127},
        {100, 508},
        {200, 1016},
        {30000, 152400},
        {-10, -50},
        {-1, -4},  // -5.08 + 0.499 truncated toward zero
        {2147483647, 10909216763},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HpglUnits(c.mils), c.units) << c.mils;
    }
    // Far-out coordinates are written in full, not wrapped to 32 bits.
    CHoleSet set;
    set.AddHole(2147483647, -2147483647 - 1);
    StringLineWriter out;
    WriteHpglFile(set, out);
    EXPECT_EQ(out.Text(),
              "IN;\r\nSP1;\r\nLT;\r\nPU 10909216763 -10909216767;\r\n"
              "PD 10909216763 -10909216767;\r\nPU 10909216763 -10909216767;\r\nSP0;\r\n");
}

}  // namespace
