// The swap command, the model of a command that follows the skeleton:
// byte-exact output through the menu program and through `lomaxa run`, and
// its endings on bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lomaxa/tests/support/support.h"

namespace lomaxa::test {
namespace {

// Exercises zmenxy on small boards in a temporary directory, each with a drill file DESKA.DRL and
// its companion DESKA.dri. The command is reached in three ways: by scripted keys in a Session, by
// batch, and by a direct call on a Bench where the program's state can be inspected. The first two
// compare with one golden file, so menu and batch output cannot drift apart unnoticed. Unless a
// name is given, the output goes to the proposed DESKA.001 beside the input.
struct Board {
    TempDir dir;
    explicit Board(std::string_view drl, std::string_view dri = "T1 C0.8\r\n") {
        dir.write("DESKA.DRL", drl);
        dir.write("DESKA.dri", dri);
    }
    std::string in() const { return dir.path("DESKA.DRL"); }
};

// Binary mode keeps CR LF as stored, which byte-exact comparison needs. A file that cannot be
// opened yields an empty string rather than an error here.
std::string fixture(std::string_view name) {
    TempDir none;
    std::ifstream f(sourcePath("lomaxa/ops/tests/data/swap/" + std::string(name)),
                    std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Swap, MenuProgramWritesTheGoldenFile) {
    Board b(fixture("DESKA.DRL"), fixture("DESKA.dri"));
    WorkingDir wd(b.dir.path());
    Session s;
    // The keys are queued before run() plays them. The bare file name resolves through WorkingDir,
    // and the last Enter accepts the proposed output name. The screen check must sit before the
    // next Enter, while the message is still showing.
    s.driver.key(tv::altKey('v')).type("v").type("DESKA.DRL\n").key(tv::kbEnter);
    s.driver.then(
        [](tv::ScriptedDriver& d) { EXPECT_TRUE(d.screenContains("Zpracovano 4 souradnic.")); });
    s.driver.key(tv::kbEnter).key(tv::kbAltX);
    EXPECT_TRUE(s.run());
    expectGolden(b.dir.read("DESKA.001"), "swap/expected/DESKA.001");
}

TEST(Swap, BatchWritesTheSameBytes) {
    Board b(fixture("DESKA.DRL"), fixture("DESKA.dri"));
    BatchResult r = batch({"zmenxy", b.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano 4 souradnic.\n");
    EXPECT_EQ(r.err, "");
    expectGolden(b.dir.read("DESKA.001"), "swap/expected/DESKA.001");

    // Chained through the proposed name: the output of a swap, swapped back.
    BatchResult again = batch({"zmenxy", b.dir.path("DESKA.001")});
    // The second run reads DESKA.001 and so proposes DESKA.002. Swapping twice restores the
    // coordinates, but not the lines that the first run dropped.
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(b.dir.read("DESKA.002"),
              "T1\r\nX00100Y02000\r\nX30000Y00000\r\nT3\r\nX01234Y04321\r\nT4\r\nX00007Y00008");
}

TEST(Swap, CoordinatesBeforeAnyTLineStartWithAnEmptyLine) {
    Board b("X00001Y00002\r\nT1\r\nX00003Y00004\r\n");
    EXPECT_EQ(batch({"zmenxy", b.in()}).status, 0);
    EXPECT_EQ(b.dir.read("DESKA.001"), "\r\nX00002Y00001\r\nT1\r\nX00004Y00003");
}

TEST(Swap, InputWithoutCoordinatesWritesAnEmptyFileAndCountsZero) {
    // A T line is written once a coordinate follows it, so this file produces no bytes at all.
    Board b("T1\r\nT2\r\nM30\r\n");
    BatchResult r = batch({"zmenxy", b.in()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Zpracovano 0 souradnic.\n");
    EXPECT_EQ(b.dir.read("DESKA.001"), "");
}

TEST(Swap, BadCoordinateEndsTheCommandAndKeepsWhatWasWritten) {
    Board b("T1\r\nX00001Y00002\r\nX30001Y00000\r\nX00005Y00006\r\n");
    Bench t;
    t.ui.openAnswers.push_back(b.in());
    t.app.zmenxy();
    EXPECT_EQ(t.ui.lastText(), "Souradnice mimo limit !\nX30001Y00000");
    EXPECT_EQ(t.app.inname, b.in()) << "not chained";
    t.app.outfile.close();
    EXPECT_EQ(b.dir.read("DESKA.001"), "T1\r\nX00002Y00001");

    BatchResult r = batch({"zmenxy", b.in(), b.dir.path("OUT"), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Souradnice mimo limit !\nX30001Y00000\n");
}

TEST(Swap, StopsAfterThirtyThousandLines) {
    std::string text = "T1\r\n";
    for (int i = 0; i < 30001; ++i) {
        text += "X00001Y00002\r\n";
    }
    Board b(text);
    BatchResult r = batch({"zmenxy", b.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Soubor obsahuje prilis mnoho radku\nmaximum je 30000\n");
    std::string out = b.dir.read("DESKA.001");
    // T1 takes 2 bytes and each hole 14, CR LF plus 12 characters, so exactly 30000 holes were
    // written before the stop.
    EXPECT_EQ(out.size(), 2 + 30000 * 14u);
}

TEST(Swap, BinaryGarbageAndHugeLinesEndCleanly) {
    std::string junk;
    for (unsigned i = 0; i < 1'000'000; ++i) {
        // The values run from 1 to 251, so the junk contains line ends but no zero byte. The
        // unsigned product wraps for large i, which is well defined.
        junk += static_cast<char>((i * 7919u) % 251 + 1);
    }
    Board garbage(junk);
    BatchResult r = batch({"zmenxy", garbage.in()});
    EXPECT_NE(r.status, 2);

    Board huge("T1\r\nX" + std::string(3'000'000, '1') + "\r\nX00001Y00002\r\n");
    r = batch({"zmenxy", huge.in()});
    EXPECT_EQ(r.status, 1);
    // The first 24 characters are the message line with its line end; the quoted input after it is
    // left unchecked.
    EXPECT_EQ(r.err.substr(0, 24), "Souradnice mimo limit !\n");

    // The explicit length of 29 keeps the text after the zero byte. The line is cut at that byte,
    // so it reads as X 1 and Y 0, and the swap writes X00000Y00001.
    Board nul(std::string("T1\r\nX00001\0Y9\r\nX00003Y00004\r\n", 29));
    r = batch({"zmenxy", nul.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nul.dir.read("DESKA.001"), "T1\r\nX00000Y00001\r\nX00004Y00003");
}

}  // namespace
}  // namespace lomaxa::test
