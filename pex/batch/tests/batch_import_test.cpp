// `pex --batch --import`: the report on standard output, warnings on
// standard error, the format given on the command line, refusals, usage
// errors, and `--export excellon` after it.

#include <gtest/gtest.h>

#include <fstream>

#include "batch_run.h"
#include "pex/batch/batch.h"
#include "pex/model/tests/test_support.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BatchImportTest : public ::testing::Test {
  protected:
    // Returns the full path, which the tests pass to Batch and expect back in its messages.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
        return dir.File(name);
    }
    TempDir dir;
};

// T1 has one plain hole and a slot from X 10 to 12 mm; T2 has one hole at 2.54 mm, which is 100
// mils. The header gives the unit but no digits or zeros, so the report marks those two as
// inferred.
constexpr const char* kSlotted =
    "M48\nMETRIC\nT1C1.0\nT2C0.8\n%\nT1\nX0.0Y0.0\nX10.0Y0.0G85X12.0Y0.0\nT2\nX2.54Y2.54\nM30\n";

// The slot is counted but not drilled: had its start at 10 mm, about 394 mils, entered the board,
// the X range would not end at 100. Leaving it out only warns, and the run still succeeds.
TEST_F(BatchImportTest, PrintsTheReportAndWarnsOnStandardError) {
    const std::string file = Write("board.drl", kSlotted);
    BatchRun r = Batch({"--import", file});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.out,
              "units: mm (header)\ndigits: 3:3 (inferred)\nzeros: decimal (inferred)\n"
              "holes: 2\ndrills: 2\nslots: 1\n" +
                  file + ": 2 hole sets, 2 holes, X 0..100, Y 0..100 mils\n");
    EXPECT_EQ(r.err,
              "warning: slots left out (G85 or routed paths): 1; --slots holes drills them as "
              "rows of holes\n");

    // Values on the command line win over the file's METRIC line, and the report marks them as
    // given. Drilling the slot as a row of holes is also announced on standard error.
    r = Batch({"--import", file, "--slots", "holes", "--units", "inch", "--digits", "2:4",
               "--zeros", "LZ"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_NE(r.out.find("units: inch (given)\ndigits: 2:4 (given)\nzeros: LZ (given)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("slots drilled as rows of overlapping holes: 1"), std::string::npos);
}

// The .xln name doesn't decide the format; the Gerber commands inside do, and the run ends before
// any report is printed.
TEST_F(BatchImportTest, RefusesAGerberFileNamingIt) {
    const std::string file = Write("board.xln", "%FSLAX33Y33*%\n%MOMM*%\nX100Y100D03*\nM02*\n");
    BatchRun r = Batch({"--import", file});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "pex: " + file + " is an RS-274X Gerber file, not an Excellon drill file\n");
}

// Values are matched strictly: lz in lower case is refused, and so is 0:0, which has the right
// form but leaves no digits. A valid first --export doesn't hide a wrong second one.
TEST_F(BatchImportTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--import", "a.drl", "--units", "km"}, "pex: --units takes inch or mm, not km\n"},
        {{"--import", "a.drl", "--digits", "24"},
         "pex: --digits takes I:D, two digits such as 2:4, not 24\n"},
        {{"--import", "a.drl", "--digits", "0:0"},
         "pex: --digits takes I:D, two digits such as 2:4, not 0:0\n"},
        {{"--import", "a.drl", "--zeros", "lz"}, "pex: --zeros takes LZ or TZ, not lz\n"},
        {{"--import", "a.drl", "--slots", "mill"}, "pex: --slots takes skip or holes, not mill\n"},
        {{"a.txt", "--import", "a.drl"}, "pex: either a drill data file or --import, not both\n"},
        {{"a.txt", "--zeros", "TZ"},
         "pex: --units, --digits, --zeros and --slots go with --import\n"},
        {{"a.txt", "--export", "excellon", "--export", "gerber"},
         "pex: --export takes lpkf, hpgl, gcode or excellon, not gerber\n"},
    };
    for (const Case& c : cases) {
        BatchRun r = Batch(c.args);
        EXPECT_EQ(r.status, kBatchUsage) << c.args.back();
        EXPECT_EQ(r.err, std::string(c.error) + "Try 'pex --help'.\n");
    }
}

TEST_F(BatchImportTest, ExportExcellonWritesNameDrlAndKeepsAnExistingOneWithoutYes) {
    const std::string file = Write("board.txt", "T1\r\nX01000Y00500\r\nT2\r\nX00100Y00200\r\n");
    Write("board.dri", "T1C0.8\r\n");
    BatchRun r = Batch({file, "--inch"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_EQ(r.err, "pex: --inch goes with --export excellon\n");

    r = Batch({file, "--dri", dir.File("board.dri"), "--export", "excellon"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    // The name comes from the file last read, as for the LPKF export.
    const std::string drl = dir.File("board.drl");
    EXPECT_NE(r.out.find("wrote " + drl + "\nExport souboru Excellon hotov\n"), std::string::npos)
        << r.out;
    // T2 has no line in board.dri, so its tool is written with diameter 0.000 and its hole is
    // kept. For T1, 1000 mils become 25.400 mm and 500 become 12.700.
    EXPECT_EQ(Read(drl),
              "M48\r\n;DRILL file written by pex\r\nMETRIC\r\nT01C0.800\r\nT02C0.000\r\n%\r\n"
              "G90\r\nG05\r\nT01\r\nX25.400Y12.700\r\nT02\r\nX2.540Y5.080\r\nM30\r\n");

    // Read back, the same holes; the file that is there stays without --yes.
    r = Batch({"--import", drl, "--export", "excellon", "--inch"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_NE(r.out.find("holes: 2\n"), std::string::npos);
    EXPECT_EQ(r.out.find("wrote"), std::string::npos);
    // The export takes the name of the imported file, so input and output are the same board.drl.
    // Finding METRIC in spite of --inch proves that it was not rewritten.
    EXPECT_NE(Read(drl).find("METRIC"), std::string::npos);
    r = Batch({"--import", drl, "--export", "excellon", "--inch", "--yes"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    // The tool of 0.800 mm is now 0.0315 inches, and 1000 mils are 1.0000 inch.
    EXPECT_NE(Read(drl).find("INCH\r\nT01C0.0315\r\nT02C0.0000\r\n"), std::string::npos);
    EXPECT_NE(Read(drl).find("T01\r\nX1.0000Y0.5000\r\nT02\r\nX0.1000Y0.2000\r\n"),
              std::string::npos);
}

}  // namespace
