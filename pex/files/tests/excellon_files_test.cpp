// The Excellon reader on the drill files of real CAD tools (the folder of
// samples beside the repository; the test is skipped when it is missing),
// and gerbv, when it is installed, as a second reader of what we write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "excellon_support.h"

namespace {

using U = ExcellonUnits;
using Z = ExcellonZeros;
using S = FormatSource;

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    // Binary mode passes the line ends on as stored, so the importer itself has to cope with CR
    // LF.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // For an empty or unopened file this inserts nothing and sets failbit on s; str() then still
    // returns an empty string.
    s << in.rdbuf();
    return s.str();
}

// One file and what its import must report. Each part of the number format is paired with where
// the reader found it: in the header, in a comment or by inference. For a refused file the test
// compares the refusal alone, so the other values of its row have no effect.
struct SampleCase {
    const char* file;
    ExcellonRefusal refusal;
    U units;
    S unitsSource;
    int integers, decimals;
    S digitsSource;
    Z zeros;
    S zerosSource;
    // Slots are counted apart from holes: the routes file expects 0 holes, 4 drills and 9 slots.
    std::size_t holes, drills, slots;
    // A board without holes is expected to have zeros here, as in the row of empty-npth.drl.
    int minX, maxX, minY, maxY;  // mils
};

constexpr auto kOk = ExcellonRefusal::None;

// Hole and drill counts as the files' bodies and headers hold them, checked
// by hand (and, where it reads them right, by gerbv); extents in mils.
const SampleCase kSamples[] = {
    {"altium-old-composite-drill.txt", kOk, U::Inch, S::Header, 2, 2, S::Comment, Z::TZ, S::Header,
     12, 3, 0, 10000, 40000, 0, 20000},
    {"diptrace-mainboard.drl", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::LZ, S::Inferred, 168,
     13, 0, 450, 3619, 513, 2394},
    {"eagle9-drills.xln", kOk, U::Metric, S::Header, 3, 3, S::Header, Z::TZ, S::Header, 39, 2, 0,
     350, 2300, 50, 750},
    {"empty-npth.drl", kOk, U::Metric, S::Header, 3, 3, S::Comment, Z::TZ, S::Header, 0, 0, 0, 0, 0,
     0, 0},
    {"fritzing-combined.txt", kOk, U::Metric, S::Header, 3, 3, S::Header, Z::LZ, S::Inferred, 482,
     7, 0, 127, 3750, 137, 3790},
    {"geda-hellboard.cnc", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::TZ, S::Header, 360, 1, 0,
     50, 3488, 150, 3950},
    {"kicad-example_board-PTH.drl", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::Decimal,
     S::Comment, 3, 1, 0, 900, 1650, -800, -450},
    {"kicad-older-chibi_2024.drl", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::Decimal,
     S::Comment, 342, 8, 0, 1968, 5709, -4752, -1800},
    {"limesdr-roundholes.drl", kOk, U::Metric, S::Header, 4, 4, S::Comment, Z::LZ, S::Header, 4255,
     12, 0, 2, 7481, 276, 4378},
    {"orcad-arena_L1-L6.drl", kOk, U::Metric, S::Header, 3, 3, S::Inferred, Z::LZ, S::Inferred, 859,
     5, 0, -4424, 4369, -4483, 4350},
    {"pcad-ZXINET.DRL", kOk, U::Metric, S::Header, 3, 3, S::Header, Z::TZ, S::Header, 353, 11, 0,
     772, 5493, 15868, 17909},
    {"pcbrnd-power-art.xln", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::LZ, S::Inferred, 88, 7,
     0, 1590, 4240, 5540, 9210},
    {"project-controller.drl", kOk, U::Metric, S::Header, 3, 3, S::Inferred, Z::Decimal, S::Comment,
     117, 4, 0, 118, 3248, 51, 1934},
    {"protel-SE_SG_IF_V2.TXT", kOk, U::Inch, S::Header, 2, 3, S::Comment, Z::LZ, S::Header, 427, 10,
     0, 35, 3990, 112, 4017},
    {"repeat-codes.exc", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::TZ, S::Header, 37, 1, 0, 0,
     3500, -750, 1750},
    {"slots-milldrill-metric.drl", kOk, U::Metric, S::Header, 3, 3, S::Inferred, Z::Decimal,
     S::Comment, 22, 3, 3, 3250, 4700, -3329, -2550},
    {"slots-with-drill-metric.drl", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::Decimal,
     S::Comment, 22, 4, 3, 3250, 4700, -3329, -2550},
    {"syntax-error.exc", kOk, U::Inch, S::Header, 2, 4, S::Inferred, Z::TZ, S::Inferred, 36, 5, 0,
     150, 2080, 406, 1696},
    {"target3001-IRNASIoTbank1.2.Drill", kOk, U::Metric, S::Header, 3, 3, S::Inferred, Z::Decimal,
     S::Inferred, 436, 8, 0, 35, 2530, 125, 2804},
    {"trailing-zero-suppression.exc", kOk, U::Metric, S::Header, 3, 3, S::Inferred, Z::LZ,
     S::Inferred, 215, 8, 0, 4875, 7795, 2576, 6220},
    {"upverter-design_export-is-gerber.xln", ExcellonRefusal::Gerber, U::Inch, S::Inferred, 0, 0,
     S::Inferred, Z::TZ, S::Inferred, 0, 0, 0, 0, 0, 0, 0},
    {"upverter-design_export.drl", kOk, U::Metric, S::Header, 3, 3, S::Inferred, Z::Decimal,
     S::Inferred, 63, 7, 0, -2717, -1338, -691, 1395},
    {"xpedition-ContourPlated-routes.ncd", kOk, U::Inch, S::Header, 2, 4, S::Comment, Z::LZ,
     S::Header, 0, 4, 9, 0, 0, 0, 0},
    {"xpedition-ThruHolePlated.ncd", kOk, U::Inch, S::Header, 2, 4, S::Comment, Z::LZ, S::Header,
     1941, 9, 0, 50, 3850, 62, 2860},
};

const fs::path kSamplesDir = EXCELLON_SAMPLES_DIR;

// Joins the fixture of the TEST_F tests below with a table row as parameter, so each sample runs
// as a test of its own.
class ExcellonSamples : public ExcellonTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(ExcellonSamples, ImportsWithTheHolesTheFileHoldsOrIsRefused) {
    const SampleCase& c = GetParam();
    const fs::path path = kSamplesDir / c.file;
    if (!fs::exists(path)) {
        // One missing file skips its own row; the other samples still run.
        GTEST_SKIP() << path << " is not here";
    }
    auto r = Import(Slurp(path));
    // Stops here on a mismatch, because the counts and extents below mean nothing when the wrong
    // verdict came back.
    ASSERT_EQ(r->refusal, c.refusal);
    if (c.refusal != kOk) {
        return;
    }
    const ExcellonReport& rep = r->report;
    ExpectFormat(rep, c.units, c.unitsSource, c.integers, c.decimals, c.digitsSource, c.zeros,
                 c.zerosSource);
    EXPECT_EQ(rep.holes, c.holes);
    // The report's count and the board's are checked separately, so a hole that was counted but
    // never added is noticed.
    EXPECT_EQ(r->board.HoleCount(), c.holes);
    EXPECT_EQ(rep.drills, c.drills);
    EXPECT_EQ(rep.slotCount, c.slots);
    EXPECT_EQ(r->board.m_minX, c.minX);
    EXPECT_EQ(r->board.m_maxX, c.maxX);
    EXPECT_EQ(r->board.m_minY, c.minY);
    EXPECT_EQ(r->board.m_maxY, c.maxY);
}

INSTANTIATE_TEST_SUITE_P(Files, ExcellonSamples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter name, so "empty-npth.drl" becomes "empty_npth_drl". The
                             // results must also be unique: two files that differ only in
                             // punctuation would clash.
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have for bytes outside ASCII.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// Every file in the folder is in the table above.
TEST(ExcellonSampleFolder, EveryFileIsChecked) {
    if (!fs::is_directory(kSamplesDir)) {
        GTEST_SKIP() << kSamplesDir << " is not here";
    }
    // Looks from the folder to the table, the reverse of the sample tests, so a newly added sample
    // fails here until it has a row. The iterator does not descend, but a subfolder is itself an
    // entry and would fail too.
    for (const auto& entry : fs::directory_iterator(kSamplesDir)) {
        const std::string name = entry.path().filename().string();
        if (name == "SOURCES.md") {
            continue;
        }
        EXPECT_TRUE(std::any_of(std::begin(kSamples), std::end(kSamples), [&](const SampleCase& c) {
            return name == c.file;
        })) << name;
    }
}

TEST_F(ExcellonTest, TheRoutesOnlyFileDrillsItsSlotsOnRequest) {
    const fs::path path = kSamplesDir / "xpedition-ContourPlated-routes.ncd";
    if (!fs::exists(path)) {
        GTEST_SKIP() << path << " is not here";
    }
    ExcellonOverrides drill;
    // Without this override the same file gives no holes, as its row in the table expects.
    drill.slotsAsHoles = true;
    auto r = Import(Slurp(path), drill);
    EXPECT_EQ(r->report.slotCount, 9u);
    // A slot becomes a run of holes, so nine slots must give more than nine holes.
    EXPECT_GT(r->board.HoleCount(), 9u);
    EXPECT_EQ(r->board.GetCount(), 4u);  // every tool routes something
}

// ---------------------------------------------------------------- gerbv

bool HaveGerbv() {
    // The shell's "command -v" exits with 0 only when it finds the name, and the redirection keeps
    // its answer out of the test's output.
    return std::system("command -v gerbv >/dev/null 2>&1") == 0;
}

// The board's holes in an order that does not depend on sets or drilling order, so two boards can
// be compared after another program has rewritten the file. Duplicates are kept, so a lost copy
// shows; the drill numbers are dropped, so a hole moved to another tool does not.
std::vector<std::pair<int, int>> SortedPoints(const CPcb& board) {
    std::vector<std::pair<int, int>> v;
    for (const CHoleSet& s : board) {
        for (const CHole& h : s) {
            v.emplace_back(h.m_x, h.m_y);
        }
    }
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(ExcellonTest, GerbvReadsOurExportWithTheSameHoles) {
    if (!HaveGerbv()) {
        GTEST_SKIP() << "gerbv is not installed";
    }
    // A fixed seed gives the same board on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(0, 8000);
    CPcb board;
    CDrillSet drills;
    for (int t = 1; t <= 3; ++t) {
        // Gives 315, 515 and 715 tenths of a mil, about 0.8, 1.31 and 1.82 mm: far enough apart to
        // stay three drills after rounding in either unit.
        drills.AddDrill(t, 200 * t + 115);
        CHoleSet* s = board.AddSet(t);
        for (int k = 0; k < 200; ++k) {
            s->AddHole(coord(rng), coord(rng));
        }
    }
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pex_gerbv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "inch" : "metric");
        const fs::path ours = dir / "board.drl";
        const fs::path theirs = dir / "gerbv.drl";
        {
            // The enclosing block closes the stream, and so flushes the file, before gerbv opens
            // it.
            std::ofstream out(ours, std::ios::binary);
            StringLineWriter text;
            WriteExcellon(board, drills, inch, text);
            // Text() flushes the writer first, so the part still in its buffer is included.
            out << text.Text();
        }
        // Removes the result of the metric pass, so the inch pass cannot read it again if gerbv
        // writes nothing. On the first pass there is nothing to remove, which is no error.
        fs::remove(theirs);
        // The quotes hold a temporary path with spaces together as one argument.
        const std::string cmd =
            "gerbv -x drill -o '" + theirs.string() + "' '" + ours.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        auto back = Import(Slurp(theirs));
        ASSERT_EQ(back->refusal, ExcellonRefusal::None);
        // Compared in whole mils without tolerance: each coordinate has to survive our writer,
        // gerbv's rewriting and our reader exactly, in both units.
        EXPECT_EQ(SortedPoints(back->board), SortedPoints(board));
        EXPECT_EQ(back->drills.GetCount(), 3u);
    }
    // A failed ASSERT leaves the test before this line, so both files are then still in the
    // folder.
    fs::remove_all(dir);
}

}  // namespace
