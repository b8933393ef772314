// Unit conversion: the eleven choices, the free coefficient, the three
// number formats, the carried coordinates and the refused coefficient.
#include "file_ops_fixture.h"
#include "lomaxa/ops/records.h"

namespace lomaxa::test {
namespace {

const Command prejed = [](TLomax& t) { t.prejed(); };

TEST(UnitsDialog, LayoutAndRecord) {
    EXPECT_EQ(layout(unitsForm()), (Lines{
                                       "\"Prevod jednotek\" (20,2)-(60,21)",
                                       "radio (6,2)-(34,13) rbdata",
                                       "input (20,14)-(31,15) ildata",
                                       "label (8,14)-(19,15) \"Koeficient\" -> ildata",
                                       "button (8,16)-(18,18) \"~O~K\" 10 default",
                                       "button (22,16)-(32,18) \"~C~ancel\" 11",
                                   }));
    // The record starts on item 10, the typed coefficient. Later tests rely on this when they fill
    // in ildata without choosing an item.
    EXPECT_EQ(fields(records::RBDAT()),
              (Lines{"rbdata choice 10: ~A~ - 0.01mm   ->  miles|~B~ - 0.1mm    ->  miles|"
                     "~C~ - 1mm      ->  miles|~D~ - 1cm      ->  miles|"
                     "~E~ - inch     ->  miles|~F~ - 0.1miles ->  miles|"
                     "~G~ - miles    ->  mm   |~H~ - miles    ->  cm   |"
                     "~I~ - miles    ->  inch |~S~ - miles    ->  SVPS |"
                     "~Z~adanim koeficientu   ",
                     "ildata 9 ''"}));
}

TEST(UnitsRule, CoefficientAndFormatOfEveryChoice) {
    struct Case {
        unsigned item;
        const char* text;
        float koef;
        const char* forcis;
    };
    // In " -1.5e1x" the blank is skipped, the exponent is read and the x ends the number, which
    // gives -15.
    const Case cases[] = {
        {0, "", 0.3937f, "5.0"},  {1, "", 3.937f, "5.0"},          {2, "", 39.37f, "5.0"},
        {3, "", 393.7f, "5.0"},   {4, "", 1000.0f, "5.0"},         {5, "", 0.1f, "5.0"},
        {6, "", 0.0254f, "7.2"},  {7, "", 0.00254f, "7.3"},        {8, "", 0.001f, "7.3"},
        {9, "", 2.54f, "5.0"},    {10, " -1.5e1x", -15.0f, "5.0"}, {10, "2", 2.0f, "5.0"},
        {0, "7", 0.3937f, "5.0"},  // the text counts only for the free coefficient
    };
    for (const Case& c : cases) {
        Record r = records::RBDAT();
        r.setChoice("rbdata", c.item);
        r.setText("ildata", c.text);
        UnitConversion u = unitConversion(r);
        // Exact comparison works here because the table and the expected values hold the same
        // float constants.
        EXPECT_EQ(u.koef, c.koef) << c.item << " " << c.text;
        EXPECT_EQ(u.forcis, c.forcis) << c.item;
        EXPECT_EQ(u.svps, c.item == 9);
        EXPECT_TRUE(u.valid());
    }
    // No item is set, so the preselected free coefficient applies. A text without a number, a zero
    // of either sign and a value beyond the range of float are all refused, since valid() wants
    // koef finite and not 0.
    for (const char* bad : {"", "0", "abc", "-0", ".", "1e99", "inf", "nan"}) {
        Record r = records::RBDAT();
        r.setText("ildata", bad);
        EXPECT_FALSE(unitConversion(r).valid()) << bad;
    }
    // The width counts the decimal point and both decimals, so 25.4 is written as 0025.40. The
    // line break stands in front, which is why an output normally has none at its end.
    EXPECT_EQ(unitFormat("7.2"), "\nX%07.2fY%07.2f");
}

struct UnitCase {
    const char* what;
    unsigned item;
    // Typed text for the coefficient; it has an effect only with item 10 and is left empty
    // elsewhere.
    const char* koef;
    const char* input;
    const char* output;
};

// In the first case 2540 * 0.3937 = 999.998 is rounded to 1000 by the format. Five places are a
// minimum, so 40000 * 10 is written with all six digits. In XAY3 no number follows the X, so X
// keeps the 1 of the line before while Y becomes 3. T1 and T3 in the last case head no coordinates
// and are left out.
const UnitCase kUnitCases[] = {
    {"A rounds to the nearest mil", 0, "", "T1\nX10000Y02540\n", "T1\r\nX03937Y01000"},
    {"E from inches", 4, "", "T1\nX1.5Y0.25\n", "T1\r\nX01500Y00250"},
    {"G two decimals", 6, "", "T1\nX01000Y00100\n", "T1\r\nX0025.40Y0002.54"},
    {"H three decimals", 7, "", "T1\nX01000Y00100\n", "T1\r\nX002.540Y000.254"},
    {"I inches", 8, "", "T1\nX01500Y00010\n", "T1\r\nX001.500Y000.010"},
    {"S ends with a line break", 9, "", "T1\nX00100Y00100\n", "T1\r\nX00254Y00254\r\n"},
    {"Z doubles", 10, "2", "T1\nX00100Y00200\n", "T1\r\nX00200Y00400"},
    {"Z negative", 10, "-1", "T1\nX00100Y00200\n", "T1\r\nX-0100Y-0200"},
    {"no range check", 10, "10", "T1\nX05000Y40000\n", "T1\r\nX50000Y400000"},
    {"a lone Y takes the last X", 4, "", "T1\nX00001Y00002\nY00005\n",
     "T1\r\nX01000Y02000\r\nX01000Y05000"},
    {"XA keeps the carried X", 4, "", "T1\nX00001Y00002\nXAY3\n",
     "T1\r\nX01000Y02000\r\nX01000Y03000"},
    {"other lines and skipped T lines are dropped", 4, "", "%\nT1\nT2\nX1Y1\nM30\nT3\n",
     "T2\r\nX01000Y01000"},
};

class Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Units, WritesTheConvertedFile) {
    const UnitCase& c = GetParam();
    Board b(c.input);
    auto r = runOn(b, prejed, {{"rbdata", std::to_string(c.item)}, {"ildata", c.koef}});
    EXPECT_EQ(b.out(), c.output);
    EXPECT_EQ(r->ui.lastText().substr(0, 11), "Zpracovano ");
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Units, ::testing::ValuesIn(kUnitCases));

// The first run leaves X 100 and Y 700 behind. In the second, X00200 has no Y and takes that 700,
// and Y00300 then takes the 200 just read. The coefficient 1 keeps the values recognizable.
TEST(Units, CarriedCoordinatesSurviveFromOneRunToTheNext) {
    Board first("T1\nX00100Y00700\n");
    runOn(first, prejed, {{"rbdata", "10"}, {"ildata", "1"}});
    Board second("T1\nX00200\nY00300\n");
    auto r = runOn(second, prejed, {{"rbdata", "10"}, {"ildata", "1"}});
    EXPECT_EQ(second.out(), "T1\r\nX00200Y00700\r\nX00200Y00300");
    EXPECT_EQ(r->ui.lastText(), "Zpracovano 2 souradnic.");
}

// By the time the coefficient is checked the output file has been created, so prejed has to close
// it and remove it again. A refused shift, in contrast, leaves its empty file behind.
TEST(Units, RefusedCoefficientLeavesNoOutputAndKeepsTheInput) {
    for (const char* koef : {"0", "", "abc"}) {
        Board b("T1\nX00100Y00200\n");
        auto r = runOn(b, prejed, {{"rbdata", "10"}, {"ildata", koef}});
        EXPECT_EQ(r->ui.lastText(),
                  "Chybne zadani koeficientu pro prevod, operace nebude provedena !");
        EXPECT_EQ(r->ui.errors(), 1);
        EXPECT_FALSE(b.dir.exists("DESKA.001")) << koef;
        EXPECT_EQ(r->app.inname, b.in());
    }
}

// Cancel returns before that check, so here the empty output stays and is still open until the
// test closes it.
TEST(Units, CancelLeavesAnEmptyOutput) {
    Board b("T1\nX00100Y00200\n");
    auto r = runOn(b, prejed, {}, tv::cmCancel);
    EXPECT_TRUE(r->ui.boxes.empty());
    EXPECT_EQ(r->app.inname, b.in());
    r->app.outfile.close();
    EXPECT_EQ(b.out(), "");
}

// The letter G stands for item 6: 1000 * 0.0254 = 25.40 with two decimals.
TEST(UnitsBatch, ChoiceByLetterAndCoefficient) {
    Board b("T1\nX01000Y00100\n");
    BatchResult r = batch({"prejed", b.in(), "item=G"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano 1 souradnic.\n");
    EXPECT_EQ(b.out(), "T1\r\nX0025.40Y0002.54");

    // No item is given, so the record's item 10 applies and the 0 counts as the typed coefficient.
    // The refusal shows in the exit status and on the error output, and OUT is removed.
    r = batch({"prejed", b.in(), b.dir.path("OUT"), "koef=0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Chybne zadani koeficientu pro prevod, operace nebude provedena !\n");
    EXPECT_FALSE(b.dir.exists("OUT"));
}

}  // namespace
}  // namespace lomaxa::test
