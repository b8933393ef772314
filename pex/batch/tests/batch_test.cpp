// `pex --batch`: options, exit statuses, where messages go, and the sample
// boards read and written back.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "batch_run.h"
#include "pex/batch/batch.h"
#include "pex/model/tests/test_support.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds the samples through DRILL_SOURCE_DIR; without it, the tests must run from the directory
// that holds samples.
std::string Sample(const std::string& name) {
    const char* root = std::getenv("DRILL_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/samples/" + name;
}

// An empty argument list is an error of its own. Standard output must stay empty, so nothing about
// a board may be printed before the options are accepted.
TEST(Batch, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "pex: no drill data file given\n"},
        {{"a.txt", "b.txt"}, "pex: only one drill data file, not also b.txt\n"},
        {{"a.txt", "--frobnicate"}, "pex: unknown option --frobnicate\n"},
        {{"a.txt", "--dri"}, "pex: --dri needs FILE\n"},
        {{"a.txt", "--save", "x", "--save", "y"}, "pex: --save given twice\n"},
    };
    for (const Case& c : cases) {
        BatchRun r = Batch(c.args);
        EXPECT_EQ(r.status, kBatchUsage);
        EXPECT_EQ(r.err, std::string(c.error) + "Try 'pex --help'.\n");
        EXPECT_EQ(r.out, "");
    }
    // A coefficient the File Open dialog would refuse.
    BatchRun r = Batch({Sample("board.txt"), "--coef", "1.0.0"});
    // A refused coefficient is a usage error too, but it prints the dialog's message without the
    // line that points to --help.
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_EQ(r.err, "Chybný koeficient\n");
}

TEST(Batch, HelpListsEveryOption) {
    const std::string help = PexHelp();
    // The names come from BatchOptions() itself, so an option that PexHelp leaves out is caught
    // without a change to this test.
    for (const BatchOption& o : BatchOptions()) {
        EXPECT_NE(help.find(o.name), std::string::npos) << o.name;
    }
    EXPECT_NE(help.find("Exit status"), std::string::npos);
}

TEST(Batch, SamplesOfBothProgramsReadAsTheSameBoard) {
    // The terminal tool's form gives the editor's files byte for byte;
    // its drill table in millimetres comes back in whole mils.
    for (const auto& [data, drills] :
         {std::pair{"board.txt", "board.dri"}, std::pair{"DESKA.DRL", "DESKA.dri"}}) {
        TempDir dir;
        const std::string outData = dir.File("out.txt");
        const std::string outDrills = dir.File("out.dri");
        BatchRun r = Batch(
            {Sample(data), "--dri", Sample(drills), "--save", outData, "--save-dri", outDrills});
        EXPECT_EQ(r.status, kBatchOk) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, Sample(data) +
                             ": 6 hole sets, 347 holes, X 200..5800, Y 200..3800 mils\n" +
                             Sample(drills) + ": 6 drills\n");
        // Both runs are compared with the editor's pair, board.txt and board.dri. For that pair
        // this is an unchanged round trip, for the DESKA files a conversion.
        EXPECT_EQ(Slurp(outData), Slurp(Sample("board.txt"))) << data;
        EXPECT_EQ(Slurp(outDrills), Slurp(Sample("board.dri"))) << drills;
    }
}

TEST(Batch, CoefficientScalesWhatIsRead) {
    TempDir dir;
    const std::string in = dir.File("in.txt");
    std::ofstream(in, std::ios::binary) << "T1\r\nX100Y200\r\n";
    const std::string out = dir.File("out.txt");
    // The coefficient may be typed with a decimal comma: 100 x 2.5 = 250 and 200 x 2.5 = 500.
    // Unpadded numbers are read, while the saved ones are padded to five digits.
    BatchRun r = Batch({in, "--coef", "2,5", "--save", out});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(Slurp(out), "T1\r\nX00250Y00500\r\n");
}

TEST(Batch, ErrorsGoToStandardErrorWithStatusOne) {
    TempDir dir;
    const std::string bad = dir.File("bad.txt");
    std::ofstream(bad, std::ios::binary) << "T1\r\nX1Y1\r\nX100001Y0\r\n";
    const std::string out = dir.File("out.txt");
    BatchRun r = Batch({bad, "--save", out});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err, "Hodnota mimo rozsah na řádku 3 :\n\nX100001Y0\n\nx koeficient 1.000000\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(out));  // nothing written after a failed read

    r = Batch({dir.File("missing.txt")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find(dir.File("missing.txt")), std::string::npos);

    const std::string badDri = dir.File("bad.dri");
    std::ofstream(badDri, std::ios::binary) << "T1C0,8\r\nT1C9\r\n";
    // Both messages come from one read: the comma in the first line is replaced and reported, then
    // the second line repeats drill 1. The sample board itself adds no message.
    r = Batch({Sample("board.txt"), "--dri", badDri});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err,
              "Desetinné čárky nahrazeny tečkami :\n\nT1C0,8   ->  T1C0.8\n"
              "Duplicitní číslo vrtáku 1 :\n\nT1C9\n");
}

TEST(Batch, EmptyFileIsAnEmptyBoard) {
    TempDir dir;
    const std::string empty = dir.File("empty.txt");
    // Opening the stream creates the file, and nothing is written to it, so the board has no bytes
    // at all.
    std::ofstream(empty, std::ios::binary).flush();
    BatchRun r = Batch({empty});
    EXPECT_EQ(r.status, kBatchOk);
    // With no holes there is no lowest or highest coordinate, so the summary ends without the X
    // and Y ranges.
    EXPECT_EQ(r.out, empty + ": 0 hole sets, 0 holes\n");
}

}  // namespace
