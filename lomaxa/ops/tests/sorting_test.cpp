// Serpentine sorting and size correction: whole output files, the
// direction carried across drill sections, the progress window, early
// ends, and the in-memory sort against the pass-per-row form.
#include <random>

#include "file_ops_fixture.h"
#include "lomaxa/ops/records.h"
#include "lomaxa/reference/sorting.h"

namespace lomaxa::test {
namespace {

// Most tests here put a small drill file on a Board, run a command on it through runOn with
// scripted answers, and then compare the output bytes, the message boxes, the windows and the
// input name left in the program. Tables of cases feed the two parameterized fixtures. For the
// sort, generated boards also go through both sortby and the slower literal::passSortby, which
// must agree on everything compared. The remaining tests check layouts and helper functions
// directly, and the last one repeats the commands through batch, where the texts arrive on
// standard output.
const Command sortx = [](TLomax& t) { t.sortby('x'); };
const Command sorty = [](TLomax& t) { t.sortby('y'); };
const Command kor_xy = [](TLomax& t) { t.kor_xy(); };

// ---- Sorting ----------------------------------------------------------------

TEST(SortWindow, LayoutAndCounter) {
    EXPECT_EQ(layout(sortWindow()), (Lines{
                                        "\" Trideni souboru \" (20,4)-(60,11)",
                                        "button (15,4)-(25,6) \"~O~K\" 10 default",
                                        "static (3,2)-(25,3) \"Zpracovano souradnic : \"",
                                        "static (26,2)-(38,3) \"0\" #count",
                                    }));
    // The count is padded to six characters and the percentage is cut, not rounded: 29999 of 30000
    // is 99.99 and shows 99. A count of six digits fills its field, so no space is left before the
    // percentage.
    EXPECT_EQ(sortCounter(5, 5), "5     100 %");
    EXPECT_EQ(sortCounter(1, 3), "1     33 %");
    EXPECT_EQ(sortCounter(29999, 30000), "29999 99 %");
    EXPECT_EQ(sortCounter(123456, 123456), "123456100 %");
}

// Both forms get copies of the same array and must leave identical contents for each parita value.
// The fixed seed makes a failing round repeatable.
TEST(Breaky, OrdersLikeTheExchangeSort) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        int n = 1 + int(rng() % 40);
        std::vector<std::uint16_t> a(n);
        for (auto& v : a) {
            // Odd rounds draw from five values, so long arrays are full of equal elements; even
            // rounds use the whole coordinate range 0 to 30000.
            v = static_cast<std::uint16_t>(rng() % (round % 2 ? 5 : 30001));
        }
        for (int parita : {0, 1, 2}) {
            std::vector<std::uint16_t> fast = a, slow = a;
            // The first argument is the index of the last element, not the length, so an array of
            // one element passes 0.
            breaky(n - 1, parita, fast.data());
            literal::exchangeBreaky(n - 1, parita, slow.data());
            EXPECT_EQ(fast, slow) << "round " << round << " parita " << parita;
        }
    }
}

struct SortCase {
    const char* what;
    char osa;
    const char* input;
    const char* output;
};

// Inputs end their lines with LF, while outputs put CR LF between lines and nothing after the last
// one. In the first case the row X=0 runs upwards, Y 0 then 10, and the row X=5 runs downwards, Y
// 5 then 1, so the tool does not travel back between rows. Holes without a T line get an empty
// tool line, which is why that output starts with CR LF.
const SortCase kSortCases[] = {
    {"rows by X, the second runs downwards", 'x',
     "T1\nX00005Y00001\nX00000Y00010\nX00009Y00003\nX00005Y00005\nX00000Y00000\n",
     "T1\r\nX00000Y00000\r\nX00000Y00010\r\nX00005Y00005\r\nX00005Y00001\r\nX00009Y00003"},
    {"rows by Y, X still written first", 'y',
     "T1\nX00005Y00001\nX00000Y00010\nX00009Y00003\nX00005Y00005\nX00000Y00000\n",
     "T1\r\nX00000Y00000\r\nX00005Y00001\r\nX00009Y00003\r\nX00005Y00005\r\nX00000Y00010"},
    // 3 rows hand on the starting direction, 2 rows the opposite one.
    {"direction carried across sections", 'x',
     "T1\nX00001Y00001\nX00001Y00002\nX00002Y00001\nX00002Y00002\nX00003Y00001\nX00003Y00002\n"
     "T2\nX00001Y00001\nX00001Y00002\nX00002Y00001\nX00002Y00002\n"
     "T3\nX00001Y00001\nX00001Y00002\n",
     "T1\r\nX00001Y00001\r\nX00001Y00002\r\nX00002Y00002\r\nX00002Y00001\r\nX00003Y00001\r\n"
     "X00003Y00002\r\nT2\r\nX00001Y00001\r\nX00001Y00002\r\nX00002Y00002\r\nX00002Y00001\r\n"
     "T3\r\nX00001Y00002\r\nX00001Y00001"},
    {"other lines are dropped", 'x', "M48\nT1\nX00002Y00000\n%\nY00007\nX00001Y00000\nM30\n",
     "T1\r\nX00001Y00000\r\nX00002Y00000"},
    {"a T line not followed by holes ends the sort", 'x',
     "T1\nX00002Y00000\nX00001Y00000\nT0\nT2\nX00001Y00001\n",
     "T1\r\nX00001Y00000\r\nX00002Y00000"},
    {"identical holes are all written", 'x',
     "T1\nX00005Y00005\nX00005Y00005\nX00001Y00001\nX00005Y00005\n",
     "T1\r\nX00001Y00001\r\nX00005Y00005\r\nX00005Y00005\r\nX00005Y00005"},
    {"holes before the first T line form the first section", 'x',
     "X00002Y00001\nX00001Y00001\nT1\nX00009Y00001\nX00008Y00001\n",
     "\r\nX00001Y00001\r\nX00002Y00001\r\nT1\r\nX00008Y00001\r\nX00009Y00001"},
    {"a first T line without holes is not written", 'x', "T5\nT1\nX00002Y00000\nX00001Y00000\n",
     "T1\r\nX00001Y00000\r\nX00002Y00000"},
    {"empty file", 'x', "", ""},
};

class Sort : public ::testing::TestWithParam<SortCase> {};

// Each case, even the empty file, must finish without a message box and with one window still
// recorded.
TEST_P(Sort, WritesTheRowsAndShowsTheWindowUntilOk) {
    const SortCase& c = GetParam();
    Board b(c.input);
    char osa = c.osa;
    auto r = runOn(b, [osa](TLomax& t) { t.sortby(osa); });
    EXPECT_EQ(b.out(), c.output);
    EXPECT_TRUE(r->ui.boxes.empty()) << r->ui.lastText();
    ASSERT_EQ(r->ui.windows.size(), 1u);
    // After a complete sort the input name becomes the output file, so a following command would
    // continue from the sorted holes. The early ends below keep the old name.
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001"));
}

// The prefix makes this suite Cases/Sort, separate from the plain Sort suite that the TEST macros
// below create; GoogleTest does not allow one suite to mix fixture classes.
INSTANTIATE_TEST_SUITE_P(Cases, Sort, ::testing::ValuesIn(kSortCases));

TEST(Sort, WindowShowsTheCountAndPercentage) {
    // T2 is followed by another T line, which ends the sort after two holes. The file has three X
    // lines, so the percentage is 2 * 100 / 3 = 66.
    Board b("T1\nX00001Y00001\nX00002Y00001\nT2\nT3\nX00001Y00001\n");
    auto r = runOn(b, sortx);
    EXPECT_EQ(r->ui.windows.at(0), Lines{"Zpracovano souradnic : 2     66 %"})
        << "X lines after the end of the sort count in the percentage";
}

TEST(Sort, EarlyEndsCloseTheFilesAndRemoveTheWindow) {
    std::string many = "T1\n";
    // One hole more than the maximum of 30000, all in a single section. The output stays empty:
    // not even T1 is written.
    for (int i = 0; i < 30001; ++i) {
        many += "X00001Y00001\n";
    }
    Board big(many);
    auto r = runOn(big, sortx);
    EXPECT_EQ(r->ui.lastText(), "Soubor obsahuje prilis mnoho radku\nmaximum je 30000");
    EXPECT_FALSE(r->app.infile.isOpen());
    EXPECT_FALSE(r->app.outfile.isOpen());
    EXPECT_EQ(big.out(), "");

    // Y30001 is one above the largest accepted coordinate. The finished first section and the line
    // T2 stay in the output, but the valid hole already read for T2 does not, because a section's
    // holes are written after sorting.
    Board bad("T1\nX00002Y00000\nX00001Y00000\nT2\nX00001Y00001\nX0001Y30001\n");
    r = runOn(bad, sorty);
    EXPECT_EQ(r->ui.lastText(), "Souradnice mimo limit !\nX0001Y30001");
    EXPECT_TRUE(r->ui.windows.empty());
    EXPECT_FALSE(r->app.outfile.isOpen());
    EXPECT_EQ(r->app.inname, bad.in());
    EXPECT_EQ(bad.out(), "T1\r\nX00001Y00000\r\nX00002Y00000\r\nT2");
}

// ---- In-memory sort against the pass-per-row form --------------------------

enum class Spread { Random, Grid, Duplicates, LongRow };

// Builds a repeatable drill file of about `holes` holes, mixed with lines the sort has to handle
// specially. Odd seeds add a header and a hole before the first T line, and seeds divisible by
// three add an early end, so the choice of seed decides which of these paths a test covers.
std::string generated(unsigned seed, Spread spread, int holes) {
    std::mt19937 rng(seed);
    auto coord = [&]() -> unsigned {
        switch (spread) {
            case Spread::Random:
                return rng() % 30001;
            case Spread::Grid:
                return (rng() % 61) * 500;
            case Spread::Duplicates:
                return rng() % 3;
            case Spread::LongRow:
                break;
        }
        return rng() % 30001;
    };
    std::string text;
    char buf[64];
    if (seed % 2) {
        text += "M48\n";
        std::snprintf(buf, sizeof buf, "X%05uY%05u\n", coord(), coord());
        text += buf;  // holes before the first T line
    }
    int section = 0;
    // Integer division plus one gives at most five sections: 1200 holes make 241 per section. A
    // long row needs all its holes under one T line, since a new section would split it.
    const int perSection = spread == Spread::LongRow ? holes : holes / 5 + 1;
    for (int i = 0; i < holes; ++i) {
        if (i % perSection == 0) {
            std::snprintf(buf, sizeof buf, "T%d\n", ++section);
            text += buf;
            // With 1200 holes the fourth section opens at i = 723, so about three fifths of such a
            // board is sorted before the end. A LongRow board has one section and does not get
            // here.
            if (seed % 3 == 0 && section == 4) {
                // Followed by a T line: rejected, and the sort ends there.
                text += "T99\nT4\n";
            }
        }
        unsigned x = spread == Spread::LongRow ? 700 : coord();
        std::snprintf(buf, sizeof buf, "X%05uY%05u\n", x, coord());
        text += buf;
        // About three holes in forty are followed by an extra line, so the two forms must also
        // agree on dropped lines and on a line too long for one read.
        switch (rng() % 40) {
            case 0:
                text += "Y00100\n";
                break;
            case 1:
                text += "%\n";
                break;
            case 2:
                text += "X00001Y00002;drill comment\n";  // read in 15-character pieces
                break;
            default:
                break;
        }
    }
    text += "M30\n";
    return text;
}

// Runs both forms on the same input and compares everything they produce.
void expectSameAsPassPerRow(const std::string& drl, char osa, const std::string& what) {
    Board b(drl);
    auto fast = runOn(b, [osa](TLomax& t) { t.sortby(osa); });
    std::string fastOut = b.out();
    auto slow = std::make_unique<Bench>();
    // The slow form gets its own Bench, so no state carries over from the fast run, and its own
    // output name, so both results exist side by side in the board's directory.
    slow->ui.openAnswers.push_back(b.in());
    slow->ui.saveAnswers.push_back(b.dir.path("SLOW"));
    literal::passSortby(slow->app, osa);
    EXPECT_EQ(fastOut, b.out("SLOW")) << what;
    EXPECT_EQ(fast->ui.lastText(), slow->ui.lastText()) << what;
    EXPECT_EQ(fast->ui.windows, slow->ui.windows) << what;
    EXPECT_EQ(fast->app.radek, slow->app.radek) << what;
}

TEST(SortEquivalence, RandomGridAndDuplicateBoards) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        for (Spread s : {Spread::Random, Spread::Grid, Spread::Duplicates}) {
            for (char osa : {'x', 'y'}) {
                expectSameAsPassPerRow(generated(seed, s, 1200), osa,
                                       "seed " + std::to_string(seed) + " spread " +
                                           std::to_string(int(s)) + " " + osa);
            }
        }
    }
}

TEST(SortEquivalence, RowsLongerThan1024HolesAndEarlyEnds) {
    expectSameAsPassPerRow(generated(8, Spread::LongRow, 3000), 'x', "long row");
    std::string bad = generated(9, Spread::Grid, 600);
    // The insertion lands at the end of the second section, so the run fails there, before the T99
    // line that seed 9 places in section four.
    bad.insert(bad.find("T3\n"), "X30001Y00000\n");
    expectSameAsPassPerRow(bad, 'y', "bad coordinate");
    expectSameAsPassPerRow("T1\nX1Y1\nT2\n\nX00005Y00005\n", 'x', "short line and empty line");
}

// ---- Size correction --------------------------------------------------------

TEST(CorrectionDialog, LayoutRecordAndRule) {
    EXPECT_EQ(layout(correctionForm()), (Lines{
                                            "\"Korekce rozmeru\" (24,4)-(56,14)",
                                            "input (18,2)-(28,3) kx",
                                            "label (3,2)-(17,3) \"Korekce X [%]\" -> kx",
                                            "input (18,4)-(28,5) ky",
                                            "label (3,4)-(17,5) \"Korekce Y [%]\" -> ky",
                                            "button (4,7)-(14,9) \"~O~K\" 10 default",
                                            "button (17,7)-(27,9) \"~C~ancel\" 11",
                                        }));
    // The record holds ky before kx, while the form above shows kx first. Code that fills the
    // record by position must follow the record's order; setText goes by name.
    EXPECT_EQ(fields(records::KF()), (Lines{"ky 8 ''", "kx 8 ''"}));
    Record r = records::KF();
    r.setText("kx", "100.5");
    // Text that is not a number reads as 0, which is also why empty fields in the cases below
    // collapse the board.
    r.setText("ky", "x");
    Correction k = correction(r);
    EXPECT_EQ(k.kx1, 100.5f);
    EXPECT_EQ(k.ky1, 0.0f);
    // The arguments are the coordinate, the minimum and the percentage: 100 + (105 - 100) * 0.5 =
    // 102.5. The minimum itself does not move.
    EXPECT_EQ(corrected(105, 100, 50), 102.5f);
    EXPECT_EQ(corrected(2000, 1000, 100.5f), 2005.0f);
    EXPECT_EQ(corrected(9999, 1000, 0), 1000.0f);
}

struct CorrectionCase {
    const char* what;
    const char *kx, *ky;
    const char* output;  // of kCorrectionInput
};

// The minimum is taken over the whole file, here X 1000 and Y 100, so the T2 hole is scaled from
// T1's corner: at 50 percent X 3000 becomes 2000. The line Y00005 is dropped and does not lower
// the minimum.
const char* kCorrectionInput = "M48\nT1\nX01000Y00100\nX01005Y00107\nY00005\nT2\nX03000Y00300\n";

const CorrectionCase kCorrectionCases[] = {
    {"100 keeps the size", "100", "100",
     "T1\r\nX01000Y00100\r\nX01005Y00107\r\nT2\r\nX03000Y00300"},
    {"50 halves towards the minimum, truncating", "50", "50",
     "T1\r\nX01000Y00100\r\nX01002Y00103\r\nT2\r\nX02000Y00200"},
    {"half a percent more", "100.5", "99.5",
     "T1\r\nX01000Y00100\r\nX01005Y00106\r\nT2\r\nX03010Y00299"},
    {"empty fields collapse onto the minimum", "", "",
     "T1\r\nX01000Y00100\r\nX01000Y00100\r\nT2\r\nX01000Y00100"},
};

class CorrectionFile : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectionFile, WritesTheCorrectedFile) {
    const CorrectionCase& c = GetParam();
    Board b(kCorrectionInput);
    auto r = runOn(b, kor_xy, {{"kx", c.kx}, {"ky", c.ky}});
    EXPECT_EQ(b.out(), c.output);
    EXPECT_EQ(r->ui.lastText(), "Zpracovano 3 souradnic.");
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectionFile, ::testing::ValuesIn(kCorrectionCases));

TEST(Correction, ResultsOutsideTheWritableRangeEndTheCommand) {
    struct Case {
        const char *kx, *ky, *message, *written;
    };
    // At 9000 percent X 1005 becomes 1000 + 5 * 90 = 1450, which fits, but X 3000 becomes 181000.
    // At -100 percent the same holes give 995 and -1000. T2 is already written when its hole is
    // refused.
    const Case cases[] = {
        {"9000", "100", "X181000Y300", "T1\r\nX01000Y00100\r\nX01450Y00107\r\nT2"},
        {"-100", "100", "X-1000Y300", "T1\r\nX01000Y00100\r\nX00995Y00107\r\nT2"},
    };
    for (const Case& c : cases) {
        Board b(kCorrectionInput);
        auto r = runOn(b, kor_xy, {{"kx", c.kx}, {"ky", c.ky}});
        EXPECT_EQ(r->ui.lastText(),
                  std::string("Vysledna souradnice mimo rozsah < 0, 65535 >\n") + c.message);
        EXPECT_EQ(r->app.inname, b.in());
        // Closing the output first puts everything written so far into the file before it is
        // compared.
        r->app.outfile.close();
        EXPECT_EQ(b.out(), c.written);
    }
}

TEST(Correction, CancelAndBadCoordinate) {
    Board b(kCorrectionInput);
    auto r = runOn(b, kor_xy, {}, tv::cmCancel);
    // Cancelling the dialog is silent, and the chosen output file is left empty.
    EXPECT_TRUE(r->ui.boxes.empty());
    r->app.outfile.close();
    EXPECT_EQ(b.out(), "");

    Board bad("T1\nX00001Y00001\nX1Y-1\n");
    r = runOn(bad, kor_xy, {{"kx", "100"}, {"ky", "100"}});
    EXPECT_EQ(r->ui.lastText(), "Souradnice mimo limit !\nX1Y-1");
    EXPECT_EQ(r->app.inname, bad.in());
}

TEST(SortingBatch, SortAndCorrectWithoutATerminal) {
    Board b("T1\nX00005Y00001\nX00000Y00010\nX00005Y00005\n");
    BatchResult r = batch({"sortx", b.in()});
    EXPECT_EQ(r.status, 0) << r.err;
    // In a batch run the window's text is printed, with the same padding as on the screen.
    EXPECT_EQ(r.out, "Zpracovano souradnic : 3     100 %\n");
    EXPECT_EQ(b.out(), "T1\r\nX00000Y00010\r\nX00005Y00005\r\nX00005Y00001");

    r = batch({"sorty", b.in(), b.dir.path("Y.OUT")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.dir.read("Y.OUT"), "T1\r\nX00005Y00001\r\nX00005Y00005\r\nX00000Y00010");

    r = batch({"kor_xy", b.in(), b.dir.path("K.OUT"), "kx=200", "ky=100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano 3 souradnic.\n");
    // The smallest X is 0, so 200 percent turns 5 into 10, and the holes keep their input order
    // because correction does not sort.
    EXPECT_EQ(b.dir.read("K.OUT"), "T1\r\nX00010Y00001\r\nX00000Y00010\r\nX00010Y00005");
}

}  // namespace
}  // namespace lomaxa::test
