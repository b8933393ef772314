// Control holes: the dialog, one hole per drill section for each placement,
// and the ends on bad input or on holes that cannot be written.
#include "file_ops_fixture.h"
#include "lomaxa/ops/records.h"

namespace lomaxa::test {
namespace {

// Lets runOn start the command on a board. The tests differ in the drill text and in the dialog
// answers, which are passed as pairs of field name and text.
const Command konvrt = [](TLomax& t) { t.konvrt(); };

TEST(ControlDialog, LayoutRecordAndRule) {
    EXPECT_EQ(layout(controlForm()),
              (Lines{
                  "\" Kontrolni diry \" (20,4)-(60,15)",
                  "radio (6,2)-(34,5) rbdat",
                  "input (30,6)-(38,7) cdelta",
                  "label (2,6)-(30,7) \"Vzdalenost od krajni diry\" -> cdelta",
                  "button (7,8)-(17,10) \"~O~K\" 10 default",
                  "button (23,8)-(33,10) \"~C~ancel\" 11",
              }));
    EXPECT_EQ(fields(records::KV()),
              (Lines{"cdelta 6 '400'",
                     "rbdat choice 0: Diry na konci osy ~X~|Diry na konci osy ~Y~|"
                     "~N~evrtat kontrolni diry"}));
    Record r = records::KV();
    r.setText("cdelta", "99999");
    r.setChoice("rbdat", 1);
    ControlParams p = controlParams(r);
    EXPECT_EQ(p.delta, 99999) << "kept whole, not wrapped to 16 bits";
    EXPECT_EQ(p.placement, 1u);

    // The two minima come first: X runs from 1000 to 5000 and Y from 2000 to 6000.
    Extent e{1000, 2000, 5000, 6000};
    struct Case {
        unsigned placement;
        long delta, posuv;
        std::optional<long> x, y;
    };
    // Placement 0 puts the hole at the largest X plus delta and at the smallest Y plus 300 for
    // each step of posuv; placement 1 swaps the axes. So {0, 400, 1} gives 5000 + 400 = 5400 and
    // 2000 + 300 = 2300, and {1, 400, 2} gives 1000 + 600 = 1600 and 6400. Placement 2 gives no
    // position.
    const Case cases[] = {
        {0, 400, 0, 5400, 2000}, {0, 400, 1, 5400, 2300},  {1, 400, 0, 1000, 6400},
        {1, 400, 2, 1600, 6400}, {0, -400, 0, 4600, 2000}, {2, 400, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<HolePos> h = controlHole({c.delta, c.placement}, e, c.posuv);
        // Must stop the test on a mismatch: the block below dereferences the expected x and y,
        // which are empty for placement 2.
        ASSERT_EQ(h.has_value(), c.x.has_value());
        if (h) {
            EXPECT_EQ(h->x, *c.x);
            EXPECT_EQ(h->y, *c.y);
        }
    }
}

const char* kTwoDrills = "T1\nX01000Y02000\nX05000Y06000\nT2\nX03000Y04000\n";

struct ControlCase {
    const char* what;
    const char* placement;
    const char* delta;
    const char* input;
    const char* output;
};

// The extent is that of the whole file, not of the section being written: in the fifth case the
// hole under T1 lies at 5000 + 400, though X05000 comes only under T3. T3 is the second section
// written, so its hole moves by 300 to Y02300; the dropped T2 uses up no step.
const ControlCase kControlCases[] = {
    {"end of the X axis", "0", "400", kTwoDrills,
     "T1\r\nX01000Y02000\r\nX05000Y06000\r\nX05400Y02000\r\nT2\r\nX03000Y04000\r\nX05400Y02300"},
    {"end of the Y axis", "1", "400", kTwoDrills,
     "T1\r\nX01000Y02000\r\nX05000Y06000\r\nX01000Y06400\r\nT2\r\nX03000Y04000\r\nX01300Y06400"},
    {"no control holes", "2", "400", kTwoDrills,
     "T1\r\nX01000Y02000\r\nX05000Y06000\r\nT2\r\nX03000Y04000"},
    {"negative distance goes inside the board", "0", "-400", kTwoDrills,
     "T1\r\nX01000Y02000\r\nX05000Y06000\r\nX04600Y02000\r\nT2\r\nX03000Y04000\r\nX04600Y02300"},
    {"drill line after drill line and other lines are dropped", "0", "400",
     "M48\nT1\nX01000Y02000\nY00500\nT2\nT3\nX05000Y06000\nM30\n",
     "T1\r\nX01000Y02000\r\nX05400Y02000\r\nT3\r\nX05000Y06000\r\nX05400Y02300"},
    {"holes before the first drill line get their control hole", "1", "100",
     "X01000Y02000\nT1\nX05000Y06000\n",
     "\r\nX01000Y02000\r\nX01000Y06100\r\nT1\r\nX05000Y06000\r\nX01300Y06100"},
};

class Control : public ::testing::TestWithParam<ControlCase> {};

TEST_P(Control, WritesOneControlHolePerSection) {
    const ControlCase& c = GetParam();
    Board b(c.input);
    auto r = runOn(b, konvrt, {{"rbdat", c.placement}, {"cdelta", c.delta}});
    EXPECT_EQ(b.out(), c.output);
    EXPECT_EQ(r->ui.errors(), 0) << r->ui.lastText();
    // After success the written file becomes the proposed input; after a failure the old one
    // stays, as HolesThatCannotBeWrittenEndTheCommand checks.
    EXPECT_EQ(r->app.inname, b.dir.path("DESKA.001"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Control, ::testing::ValuesIn(kControlCases));

TEST(Control, DefaultsAndCount) {
    Board b(kTwoDrills);
    auto r = runOn(b, konvrt);
    EXPECT_EQ(fields(r->ui.records.at(0)), fields(records::KV())) << "400 and placement X";
    EXPECT_EQ(r->ui.lastText(), "Zpracovano 3 souradnic.") << "control holes are not counted";
}

TEST(Control, HolesThatCannotBeWrittenEndTheCommand) {
    struct Case {
        const char *placement, *delta, *message, *written;
    };
    // 5000 + 99999 = 104999 is above the range and 6000 - 9999 = -3999 below it. Both fail at the
    // first control hole, so the holes of T1 are already in the output and nothing of T2 is.
    const Case cases[] = {
        {"0", "99999", "X104999Y2000", "T1\r\nX01000Y02000\r\nX05000Y06000"},
        {"1", "-9999", "X1000Y-3999", "T1\r\nX01000Y02000\r\nX05000Y06000"},
    };
    for (const Case& c : cases) {
        Board b(kTwoDrills);
        auto r = runOn(b, konvrt, {{"rbdat", c.placement}, {"cdelta", c.delta}});
        EXPECT_EQ(r->ui.lastText(),
                  std::string("Vysledna souradnice mimo rozsah < 0, 65535 >\n") + c.message);
        EXPECT_EQ(r->app.inname, b.in());
        r->app.outfile.close();
        EXPECT_EQ(b.out(), c.written);
    }
}

TEST(Control, CancelNoHolesAndBadCoordinate) {
    Board b(kTwoDrills);
    auto r = runOn(b, konvrt, {}, tv::cmCancel);
    EXPECT_TRUE(r->ui.boxes.empty());
    r->app.outfile.close();
    EXPECT_EQ(b.out(), "");

    // Without a coordinate line there is no extent to place a hole by, and the command ends with
    // no message box.
    Board none("T1\nM30\n");
    r = runOn(none, konvrt);
    EXPECT_TRUE(r->ui.boxes.empty());

    Board bad("T1\nX01000Y02000\nX00001Y99999\n");
    r = runOn(bad, konvrt);
    EXPECT_EQ(r->ui.lastText(), "Souradnice mimo limit !\nX00001Y99999");
}

TEST(ControlBatch, PlacementByLetter) {
    Board b(kTwoDrills);
    // On the command line the fields are called placement and delta, not rbdat and cdelta, and a
    // choice can be given by its marked letter: Y stands for placement 1.
    BatchResult r = batch({"konvrt", b.in(), "placement=Y", "delta=100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Zpracovano 3 souradnic.\n");
    EXPECT_EQ(
        b.out(),
        "T1\r\nX01000Y02000\r\nX05000Y06000\r\nX01000Y06100\r\nT2\r\nX03000Y04000\r\nX01300Y06100");
}

}  // namespace
}  // namespace lomaxa::test
