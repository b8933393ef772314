// The information dialog's figures in both units and the hole sets
// dialog's lines and actions.

#include "pex/dialogs/inspect.h"

#include <gtest/gtest.h>

#include "pex/model/tests/test_support.h"

namespace {

using D = InfoDlgRules;

// AlignWidth gives the field width left after taking the digit count from a base, so longer
// numbers get a narrower field: 999 with base 7 gives 4. A negative value counts as one digit,
// whatever its length. The result is not held at zero, as the 11-digit value with base 10 shows
// with -1.
TEST(AlignWidth, CountsDigitsWithSmallAndNegativeValuesAsOne) {
    struct Case {
        std::int64_t v;
        int b, width;
    } cases[] = {{0, 9, 8},  {9, 9, 8},   {-5, 9, 8},  {-12345, 9, 8}, {10, 9, 7},
                 {32, 9, 7}, {12, 10, 8}, {999, 7, 4}, {1000, 7, 3},   {12345678901, 10, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AlignWidth(c.v, c.b), c.width) << c.v;
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty board and
// drill table. Dialogs get both by argument and must be opened after the sets are added.
class InfoTest : public AppTest {
  protected:
    // Puts hole i at (100 * i, 10 * i), so a set of n holes reaches x = 100 * (n - 1) and y = 10 *
    // (n - 1); 12 holes end at 1100, 110. With the default diameter of -1 the tool stays out of
    // the drill table and shows as "?".
    CHoleSet& AddSet(int t, int holes, int diameter = -1) {
        CHoleSet& set = *pcb.AddSet(t);
        for (int i = 0; i < holes; ++i) {
            set.AddHole(100 * i, 10 * i);
        }
        if (diameter != -1) {
            drills.AddDrill(t, diameter);
        }
        // Holes go straight into the set, so the board's bounds have to be recomputed before a
        // dialog reads them.
        pcb.CalcBounds();
        return set;
    }
    // Runs the calls in the order a user causes them: the dialog is filled first, then the unit is
    // chosen.
    D Opened(int units = D::kImperial) {
        D dlg(pcb, drills, "board.txt");
        dlg.OnInitDialog();
        dlg.OnUnits(units);
        return dlg;
    }
    CPcb pcb;
    CDrillSet drills;
};

TEST_F(InfoTest, ListLinesInBothUnits) {
    AddSet(4, 12, 315);
    AddSet(17, 3);  // not in the drill table
    AddSet(2, 12345, 39370);

    D dlg = Opened();
    EXPECT_EQ(dlg.m_caption, "Informace - board.txt");
    EXPECT_EQ(dlg.m_units, D::kImperial);
    // Lines follow the order in which sets were added, not the tool numbers. Diameters are in
    // tenths of a mil: 315 is 31.5 mils, shown as 32, and 315 * 0.00254 gives 0.80 mm.
    EXPECT_EQ(dlg.m_lines,
              (std::vector<std::string>{" T4\t     32\t      12", " T17\t       ?\t        3",
                                        " T2\t 3937\t12345"}));
    EXPECT_EQ(dlg.Field(D::IDC_DRILL_COUNT), "3");
    // 12 + 3 + 12345; the set without a drill is counted too.
    EXPECT_EQ(dlg.Field(D::IDC_HOLE_COUNT), "12360");

    dlg.OnUnits(D::kMetric);
    EXPECT_EQ(dlg.m_lines,
              (std::vector<std::string>{" T4\t    0.80\t      12", " T17\t       ?\t        3",
                                        " T2\t 100.00\t12345"}));
}

TEST_F(InfoTest, HolesAreCountedByDiameterClass) {
    // Set k (from 1) holds k holes.
    const int diameters[] = {229, 230, 269, 270, 2539, 2540};
    for (int k = 1; k <= 6; ++k) {
        AddSet(k, k, diameters[k - 1]);
    }
    AddSet(50, 100);  // missing
    D dlg = Opened();
    EXPECT_EQ(dlg.Field(D::IDC_CLASS_UNKNOWN), "100");
    EXPECT_EQ(dlg.Field(D::IDC_CLASS_06), "1");    // 229
    EXPECT_EQ(dlg.Field(D::IDC_CLASS_07), "5");    // 230, 269
    EXPECT_EQ(dlg.Field(D::IDC_CLASS_64), "9");    // 270, 2539
    EXPECT_EQ(dlg.Field(D::IDC_CLASS_OVER), "6");  // 2540
    // The six sets hold 1 + 2 + ... + 6 = 21 holes, and the 100 holes without a known diameter are
    // added to them.
    EXPECT_EQ(dlg.Field(D::IDC_HOLE_COUNT), "121");
}

TEST_F(InfoTest, PathLengthAndExtentsInBothUnits) {
    CHoleSet& set = *pcb.AddSet(1);
    set.AddHole(0, 0);
    set.AddHole(0, 10000);  // path 10000 mils
    CHoleSet& other = *pcb.AddSet(2);
    other.AddHole(30000, 0);  // path 30000 mils
    drills.AddDrill(1, 315);
    pcb.CalcBounds();

    D dlg = Opened();
    // Each set's path starts at the origin: 10000 + 30000 = 40000 mils, shown as 40 inches. One
    // path running on from (0, 10000) to (30000, 0) would give about 41600 mils and show 41.
    EXPECT_EQ(dlg.Field(D::IDC_PATH_LENGTH), "40");
    EXPECT_EQ(dlg.Field(D::IDC_BOARD_MIN_X), "0");
    EXPECT_EQ(dlg.Field(D::IDC_BOARD_MAX_X), "30000");
    EXPECT_EQ(dlg.Field(D::IDC_BOARD_MAX_Y), "10000");
    EXPECT_EQ(dlg.m_groupTitle, "Vrták - T1");
    EXPECT_EQ(dlg.Field(D::IDC_SET_MAX_Y), "10000");

    dlg.OnUnits(D::kMetric);
    // The metric path is in centimetres and its fraction is cut, not rounded. The extents below
    // are in millimetres instead: 30000 mils * 0.0254 = 762.
    EXPECT_EQ(dlg.Field(D::IDC_PATH_LENGTH), "101");  // 40000 * 0.00254 = 101.6
    EXPECT_EQ(dlg.Field(D::IDC_BOARD_MAX_X), "762");
    EXPECT_EQ(dlg.Field(D::IDC_BOARD_MAX_Y), "254");
    EXPECT_EQ(dlg.Field(D::IDC_SET_MAX_Y), "254");

    // Only one hole at (0, 10000) remains on the board, so the leg from the origin to the first
    // hole must be counted by itself: 25.4 cm is cut to 25, and 10000 mils are 10 inches.
    pcb.GetAt(1)->DeleteAll();
    set.DeleteAll();
    set.AddHole(0, 10000);
    pcb.CalcBounds();
    EXPECT_EQ(Opened(D::kMetric).Field(D::IDC_PATH_LENGTH), "25");
    EXPECT_EQ(Opened(D::kImperial).Field(D::IDC_PATH_LENGTH), "10");
}

TEST_F(InfoTest, SwitchingUnitsKeepsTheSelectedLine) {
    for (int t = 1; t <= 5; ++t) {
        AddSet(t, t + 1, 100 * t);
    }
    D dlg = Opened();
    // Line indexes start at 0, so index 3 is the fourth set, T4.
    dlg.OnSelectLine(3);
    EXPECT_EQ(dlg.m_groupTitle, "Vrták - T4");
    // Copies taken in imperial units, to prove below that a change to metric and back restores
    // every text exactly.
    const auto lines = dlg.m_lines;
    const auto fields = dlg.m_fields;

    dlg.OnUnits(D::kMetric);
    EXPECT_EQ(dlg.m_selected, 3);
    EXPECT_NE(dlg.m_lines, lines);
    dlg.OnUnits(D::kMetric);  // the radio already on: nothing
    dlg.OnUnits(D::kImperial);
    EXPECT_EQ(dlg.m_selected, 3);
    EXPECT_EQ(dlg.m_groupTitle, "Vrták - T4");
    EXPECT_EQ(dlg.m_lines, lines);
    EXPECT_EQ(dlg.m_fields, fields);
}

TEST_F(InfoTest, EmptySetsAndBoardsKeepThePreviousTexts) {
    AddSet(1, 3, 315);
    AddSet(2, 0, 315);
    D dlg = Opened();
    const std::string maxX = dlg.Field(D::IDC_SET_MAX_X);
    EXPECT_EQ(maxX, "200");
    dlg.OnSelectLine(1);
    EXPECT_EQ(dlg.m_groupTitle, "Vrták - T2");
    // The title follows the selection to T2, but an empty set has no extents to show, so the field
    // still holds T1's 200.
    EXPECT_EQ(dlg.Field(D::IDC_SET_MAX_X), maxX);

    CPcb empty;
    D none(empty, drills, "x");
    none.OnInitDialog();
    EXPECT_TRUE(none.m_lines.empty());
    EXPECT_EQ(none.m_selected, -1);
    EXPECT_EQ(none.Field(D::IDC_DRILL_COUNT), "0");
    // With no board there is no previous text to keep, so the extent fields were never set at all,
    // which differs from holding "0".
    EXPECT_EQ(none.m_fields.count(D::IDC_BOARD_MIN_X), 0u);
    EXPECT_EQ(none.m_fields.count(D::IDC_SET_MIN_X), 0u);
}

TEST_F(InfoTest, ReportPrintsTheDialogsFigures) {
    AddSet(4, 12, 315);
    AddSet(9, 0);
    EXPECT_EQ(InfoReport(pcb, drills, "board.txt", D::kImperial),
              "Informace - board.txt\n"
              "Imperial\n"
              "Počet vrtáků na desce: 2\n"
              "Celkový počet děr: 12\n"
              "Délka trasy: 1\n"
              "min X: 0\nmax X: 1100\nmin Y: 0\nmax Y: 110\n"
              "???: 0\n<0.6: 0\n<0.7: 0\n<=6.4: 12\n>6.4: 0\n"
              "Vrták\tPrůměr\tPočet\n"
              " T4\t     32\t      12\tmin X 0, max X 1100, min Y 0, max Y 110\n"
              " T9\t       ?\t        0\n");
}

class HoleSetsTest : public InfoTest {};

TEST_F(HoleSetsTest, LinesAndTheShownSet) {
    // The reference is used after further sets are added, so a set has to keep its address while
    // the board grows.
    CHoleSet& first = AddSet(3, 12, 400);
    AddSet(12, 0);
    AddSet(7, 1234, 39370);
    first.m_visible = false;

    HoleSetsDlgRules dlg(pcb, drills);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_lines,
              (std::vector<std::string>{" T3\t   40         12", " T12\t     ?           0",
                                        " T7\t3937     1234"}));
    EXPECT_EQ(dlg.m_selected, 0);
    EXPECT_EQ(dlg.m_caption, " Sada děr - T3");
    EXPECT_FALSE(dlg.m_visibleChecked);
    // The field width is 10 less the digit count: 1100 is printed in 6 characters, 110 in 7 and 0
    // in 9.
    EXPECT_EQ(dlg.m_maxX, "  1100");
    EXPECT_EQ(dlg.m_maxY, "    110");
    EXPECT_EQ(dlg.m_minX, "        0");

    dlg.OnSelectLine(1);
    EXPECT_EQ(dlg.m_caption, " Sada děr - T12");
    EXPECT_TRUE(dlg.m_visibleChecked);
    // Here an empty set shows zero, unlike the information dialog, which keeps the earlier text.
    EXPECT_EQ(dlg.m_maxX, "        0");
}

TEST_F(HoleSetsTest, ActionsChangeTheBoardAtOnce) {
    CHoleSet& first = AddSet(1, 2, 315);
    CHoleSet& second = AddSet(2, 2);
    HoleSetsDlgRules dlg(pcb, drills);
    dlg.OnInitDialog();

    EXPECT_TRUE(dlg.OnHideAll());
    EXPECT_FALSE(first.m_visible);
    EXPECT_FALSE(second.m_visible);
    EXPECT_FALSE(dlg.m_visibleChecked);
    dlg.OnSelectLine(1);
    // OnVisible acts on the selected line alone, so the first set stays hidden.
    EXPECT_TRUE(dlg.OnVisible(true));
    EXPECT_TRUE(second.m_visible);
    EXPECT_FALSE(first.m_visible);
    EXPECT_TRUE(dlg.OnShowAll());
    EXPECT_TRUE(first.m_visible);
    EXPECT_TRUE(dlg.m_visibleChecked);

    EXPECT_EQ(dlg.SelectedColor(), second.m_color);
    EXPECT_FALSE(dlg.OnColorPicked(second.m_color));  // the same colour: nothing
    EXPECT_TRUE(dlg.OnColorPicked(MakeColor(1, 2, 3)));
    EXPECT_EQ(second.m_color, MakeColor(1, 2, 3));
    EXPECT_TRUE(dlg.OnStandardColors());
    EXPECT_EQ(second.m_color, Settings().selColor);
    EXPECT_EQ(second.m_radius, 250);
    EXPECT_EQ(first.m_color, Settings().holeColor);
    // Half of the drill's 315, rounded down. The second set has no drill to take a radius from.
    EXPECT_EQ(first.m_radius, 157);
}

}  // namespace
