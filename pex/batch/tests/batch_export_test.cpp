// `pex --batch --export` and `--info`: the files written, the questions
// answered, the figures printed and the usage errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "batch_run.h"
#include "pex/batch/batch.h"
#include "pex/model/tests/test_support.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BatchExportTest : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }
    TempDir dir;
};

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
    EXPECT_EQ(Read(dir.File("boardD080.plt")),
              "IN;\r\nSP1;\r\nLT;\r\nPU 01016 00508;\r\nPD 01016 00508;\r\nPU 01016 00508;\r\n"
              "SP0;\r\n");
}

TEST_F(BatchExportTest, OffsetShiftsAndExistingFilesAreKeptUnlessYes) {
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
    EXPECT_EQ(Read(dir.File("bD100.spl")), "%\r\nX-0150Y00011\r\nM30\r\n");
}

TEST_F(BatchExportTest, ExportNeedsADrillTableAndWritableFiles) {
    Write("b.txt", "T1\r\nX00100Y00200\r\n");
    BatchRun r = Batch({dir.File("b.txt"), "--export", "lpkf"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_EQ(r.err, "pex: --export needs a board with a hole set and a drill table (--dri)\n");

    Write("b.dri", "T1 C0.8\r\n");
    std::filesystem::create_directory(dir.File("bD080.spl"));  // in the way
    r = Batch({dir.File("b.txt"), "--dri", dir.File("b.dri"), "--export", "lpkf", "--yes"});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err.rfind("Nelze uložit soubor " + dir.File("bD080.spl"), 0), 0u) << r.err;
    EXPECT_EQ(r.out.find("hotov"), std::string::npos);
}

TEST_F(BatchExportTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"a.txt", "--export", "gerber"}, "pex: --export takes lpkf or hpgl, not gerber\n"},
        {{"a.txt", "--export"}, "pex: --export needs lpkf|hpgl\n"},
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
    EXPECT_NE(r.out.find("Délka trasy: 101\nmin X: 0\nmax X: 762\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" T1\t    0.80\t        1\tmin X 0, max X 0, min Y 254, max Y 254\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
