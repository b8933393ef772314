// `pex --batch --export` and `--info`: the files written, the questions
// answered, the figures printed and the usage errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "batch_run.h"
#include "pex/batch/batch.h"
#include "pex/model/tests/test_support.h"

namespace {

// Binary mode keeps the CR LF pairs that the tests compare. A file that can't be opened reads as
// an empty string, so a missing export shows up as a failed comparison.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Boards and exports share dir, because an export gets its name from the path of the drill data
// file: board.txt leads to boardD080.spl beside it.
class BatchExportTest : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }
    TempDir dir;
};

// The file name carries the drill diameter in hundredths of a millimetre, so 0.8 gives D080. The
// LPKF file swaps the axes: the hole at X 100, Y 200 is written as X00200Y00100.
TEST_F(BatchExportTest, OneHoleBoardInBothFormats) {
    Write("board.txt", "T1\r\nX00100Y00200\r\n");
    Write("board.dri", "T1 C0.8\r\n");
    BatchRun r = Batch({dir.File("board.txt"), "--dri", dir.File("board.dri"), "--export", "lpkf",
                        "--export", "hpgl"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("wrote " + dir.File("boardD080.spl") +
                         "\nExport souborů pro LPKF hotov\nwrote " + dir.File("boardD080.plt") +
                         "\nExport souborů HPGL pro LPKF hotov\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Read(dir.File("boardD080.spl")), "%\r\nX00200Y00100\r\nM30\r\n");
    // HPGL gets the same swapped point at 5.08 steps per mil: 200 becomes 1016 and 100 becomes
    // 508.
    EXPECT_EQ(Read(dir.File("boardD080.plt")),
              "IN;\r\nSP1;\r\nLT;\r\nPU 01016 00508;\r\nPD 01016 00508;\r\nPU 01016 00508;\r\n"
              "SP0;\r\n");
}

TEST_F(BatchExportTest, OffsetShiftsAndExistingFilesAreKeptUnlessYes) {
    // One board covers three cases: T1 gets a new file, T2 meets the bD100.spl written below, and
    // T3 has no line in the drill table. T3 is reported on standard error without failing the run,
    // and its hole goes to a file numbered 999.
    Write("b.txt", "T1\r\nX00100Y00200\r\nT2\r\nX00300Y00050\r\nT3\r\nX00001Y00001\r\n");
    Write("b.dri", "T1 C0.8\r\nT2 C1.0\r\n");
    Write("bD100.spl", "old");
    const std::vector<std::string> args = {
        dir.File("b.txt"), "--dri", dir.File("b.dri"), "--export", "lpkf", "--offset", "-200,10"};
    BatchRun r = Batch(args);
    ASSERT_EQ(r.status, kBatchOk);
    EXPECT_EQ(r.err, "Neznámý průměr vrtáku T3 !\n");
    EXPECT_NE(r.out.find("Soubor " + dir.File("bD100.spl") + " \nuž existuje. Přepsat ?\n"),
              std::string::npos);
    EXPECT_EQ(Read(dir.File("bD100.spl")), "old");
    // a = 1, b = 300: (Y - 200, 301 - X + 10)
    EXPECT_EQ(Read(dir.File("bD080.spl")), "%\r\nX00000Y00211\r\nM30\r\n");
    EXPECT_EQ(Read(dir.File("bD999.spl")), "%\r\nX-0199Y00310\r\nM30\r\n");

    std::vector<std::string> yes = args;
    yes.push_back("--yes");
    r = Batch(yes);
    ASSERT_EQ(r.status, kBatchOk);
    // T2's hole at (300, 50) gives 50 - 200 = -150 and 301 - 300 + 10 = 11, in place of the old
    // text.
    EXPECT_EQ(Read(dir.File("bD100.spl")), "%\r\nX-0150Y00011\r\nM30\r\n");
}

TEST_F(BatchExportTest, ExportNeedsADrillTableAndWritableFiles) {
    Write("b.txt", "T1\r\nX00100Y00200\r\n");
    BatchRun r = Batch({dir.File("b.txt"), "--export", "lpkf"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_EQ(r.err, "pex: --export needs a board with a hole set and a drill table (--dri)\n");

    Write("b.dri", "T1 C0.8\r\n");
    // A directory with the name of the export can't be opened for writing, even though --yes
    // permits overwriting, so this reaches the failure path whatever the file permissions are.
    std::filesystem::create_directory(dir.File("bD080.spl"));  // in the way
    r = Batch({dir.File("b.txt"), "--dri", dir.File("b.dri"), "--export", "lpkf", "--yes"});
    EXPECT_EQ(r.status, kBatchFailed);
    // rfind with position 0 matches only at the start, which leaves room for more text after the
    // path.
    EXPECT_EQ(r.err.rfind("Nelze uložit soubor " + dir.File("bD080.spl"), 0), 0u) << r.err;
    EXPECT_EQ(r.out.find("hotov"), std::string::npos);
}

// The test writes no a.txt, and standard error must hold the usage error alone, so the options
// have to be checked before the board is read.
TEST_F(BatchExportTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"a.txt", "--export", "gerber"},
         "pex: --export takes lpkf, hpgl, gcode or excellon, not gerber\n"},
        {{"a.txt", "--export"}, "pex: --export needs lpkf|hpgl|gcode|excellon\n"},
        {{"a.txt", "--profile", "fanuc"},
         "pex: --profile takes linuxcnc, grbl or marlin, not fanuc\n"},
        {{"a.txt", "--bits", "0.6 x"}, "pex: --bits takes diameters in millimetres, not x\n"},
        {{"a.txt", "--bit-tolerance", "2"}, "pex: --bit-tolerance takes 0 to 1 mm, not 2\n"},
        {{"a.txt", "--offset", "10"}, "pex: --offset takes two integers DX,DY, not 10\n"},
        {{"a.txt", "--offset", "1,x"}, "pex: --offset takes two integers DX,DY, not 1,x\n"},
        {{"a.txt", "--offset", "1,2", "--offset", "3,4"}, "pex: --offset given twice\n"},
        {{"a.txt", "--info", "--info"}, "pex: --info given twice\n"},
    };
    for (const Case& c : cases) {
        BatchRun r = Batch(c.args);
        EXPECT_EQ(r.status, kBatchUsage);
        EXPECT_EQ(r.err, std::string(c.error) + "Try 'pex --help'.\n");
    }
}

// T1 0.8 mm with two holes, T2 1.0 mm and T3 0.78 mm with one hole each.
class BatchGcodeTest : public BatchExportTest {
  protected:
    // The base class, and dir with it, is constructed before this body runs, so Write can be used.
    // T3 is close enough to T1 to share a bit, yet counts as a drill of its own when no bits are
    // given.
    BatchGcodeTest() {
        Write("b.txt",
              "T1\r\nX00100Y00200\r\nX00300Y00400\r\nT2\r\nX00500Y00600\r\n"
              "T3\r\nX00700Y00800\r\n");
        Write("b.dri", "T1 C0.8\r\nT2 C1.0\r\nT3 C0.78\r\n");
    }
    BatchRun Export(std::vector<std::string> more) {
        std::vector<std::string> args = {dir.File("b.txt"), "--dri", dir.File("b.dri"), "--export",
                                         "gcode"};
        args.insert(args.end(), more.begin(), more.end());
        return Batch(args);
    }
};

TEST_F(BatchGcodeTest, WritesTheProgramWithTheChosenBits) {
    // Bits are numbered by their place in --bits, so 0.8 is T2 and 1.0 is T3, while the unused 0.6
    // still takes number 1. Drill T3 is 0.02 mm off the 0.8 bit, within the default tolerance, and
    // joins T1 there: 2 + 1 = 3 holes.
    BatchRun r = Export({"--profile", "grbl", "--bits", "0.6 0.8 1.0", "--mirror"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("G-code for grbl in mm, mirrored:\n"
                         "  T2 0.8 mm for T1, T3 (3 holes)\n"
                         "  T3 1 mm for T2 (1 hole)\n"
                         "wrote " +
                         dir.File("b.ngc") + "\n"),
              std::string::npos)
        << r.out;
    // Mirroring turns X into 100 + 700 - X. T1's holes at 100 and 300 move to 700 and 500 mils, or
    // 17.78 and 12.7 mm; T3's hole at 700 moves to 100, or 2.54 mm.
    const std::string program = Read(dir.File("b.ngc"));
    EXPECT_EQ(program.rfind("; pex: grbl, mm, 2 tools, 4 holes\nG21 G90 G94\n", 0), 0u);
    // Mirrored about X 100..700, T3's hole comes second, under T2's bit.
    EXPECT_NE(program.find("G0 X17.78 Y5.08\nG1 Z-1.8 F60\nG0 Z2\nG0 X12.7 Y10.16\n"
                           "G1 Z-1.8 F60\nG0 Z2\nG0 X2.54 Y20.32\n"),
              std::string::npos)
        << program;

    // Without bits each drill is its own tool, and the file is kept unless --yes.
    r = Export({});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_NE(r.out.find("  T1 0.8 mm (2 holes)\n  T2 1 mm (1 hole)\n  T3 0.78 mm (1 hole)\n"
                         "kept " +
                         dir.File("b.ngc") + ": it exists (--yes overwrites it)\n"),
              std::string::npos)
        << r.out;
    // The header still names grbl, the profile of the first run, so the program on disk is the
    // earlier one.
    EXPECT_EQ(Read(dir.File("b.ngc")).rfind("; pex: grbl", 0), 0u);
    r = Export({"--yes"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    // With no --profile the program is for linuxcnc, and its header comment stands in parentheses
    // instead of after a semicolon.
    EXPECT_EQ(Read(dir.File("b.ngc")).rfind("(pex: linuxcnc, mm, 3 tools, 4 holes)\n", 0), 0u);
}

TEST_F(BatchGcodeTest, ADrillWithoutABitWritesNothing) {
    // The tolerance may be typed with a decimal comma. The 1.0 bit fits T2 exactly, yet the two
    // drills without a bit stop the whole export: 0.8 is 0.1 from 0.9 and 0.2 from 0.6, both more
    // than 0.05.
    BatchRun r = Export({"--bits", "0.6 0.9 1.0", "--bit-tolerance", "0,05"});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err,
              "pex: no G-code written:\n"
              "  drill T1 (0.8 mm) has no bit within 0.05 mm; nearest bits: 0.6 mm, 0.9 mm\n"
              "  drill T3 (0.78 mm) has no bit within 0.05 mm; nearest bits: 0.6 mm, 0.9 mm\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.ngc")));
}

TEST_F(BatchGcodeTest, OptionsOfTheGcodeExportNeedIt) {
    BatchRun r = Export({"--bit-tolerance", "0.1"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_EQ(r.err, "pex: --bit-tolerance needs --bits\n");
    r = Batch({dir.File("b.txt"), "--dri", dir.File("b.dri"), "--export", "lpkf", "--mirror"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_EQ(r.err,
              "pex: --profile, --bits, --bit-tolerance and --mirror go with --export gcode\n");
}

TEST_F(BatchExportTest, InfoPrintsTheFiguresInEitherUnit) {
    Write("b.txt", "T1\r\nX00000Y10000\r\nT2\r\nX30000Y00000\r\n");
    Write("b.dri", "T1 C0.8\r\n");
    BatchRun r = Batch({dir.File("b.txt"), "--dri", dir.File("b.dri"), "--info"});
    ASSERT_EQ(r.status, kBatchOk);
    EXPECT_NE(r.out.find("Informace - b.txt\nImperial\nPočet vrtáků na desce: 2\n"
                         "Celkový počet děr: 2\nDélka trasy: 40\n"
                         "min X: 0\nmax X: 30000\nmin Y: 0\nmax Y: 10000\n"
                         "???: 1\n<0.6: 0\n<0.7: 0\n<=6.4: 1\n>6.4: 0\n"),
              std::string::npos)
        << r.out;
    r = Batch({dir.File("b.txt"), "--dri", dir.File("b.dri"), "--info", "--metric"});
    EXPECT_NE(r.out.find("Metrické\n"), std::string::npos);
    // These are the same distances in metric: 30000 mils are 762 mm, and a path of 40 inches is
    // 101.6 cm, printed without its fraction as 101.
    EXPECT_NE(r.out.find("Délka trasy: 101\nmin X: 0\nmax X: 762\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" T1\t    0.80\t        1\tmin X 0, max X 0, min Y 254, max Y 254\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
