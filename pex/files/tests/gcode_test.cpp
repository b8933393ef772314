// The G-code writer: whole programs of a small board in each dialect, the
// units, mirroring and pecks, and the words each firmware accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pex/files/drill_bits.h"
#include "pex/files/gcode.h"
#include "pex/model/app_context.h"
#include "pex/model/drill.h"
#include "pex/model/pcb.h"

namespace {

// A small board with two tools, built anew for every test, so a test may add sets and drills
// without touching the others. The expected programs depend on these exact holes.
class GcodeTest : public ::testing::Test {
  protected:
    // Coordinates are thousandths of an inch and diameters ten times finer: 100 is 2.54 mm, and
    // 315 is 0.80 mm.
    GcodeTest() {
        // T1 0.8 mm with two holes, T2 1.0 mm with one hole left of the origin.
        CHoleSet* t1 = pcb.AddSet(1);
        t1->AddHole(100, 200);
        t1->AddHole(300, 400);
        pcb.AddSet(2)->AddHole(-10, 0);
        drills.AddDrill(1, 315);
        drills.AddDrill(2, 394);
    }

    // Runs both stages: PlanTools matches the board's drills to bits, and WriteGcode turns that
    // plan into text. With no bits given, the drills keep their own sizes. The check for misses is
    // an EXPECT because an ASSERT cannot return from a function that yields a string.
    std::string Write(const GcodeParams& params, const DrillBits& bits = {}) {
        const ToolPlan plan = PlanTools(pcb, drills, bits);
        EXPECT_TRUE(plan.m_misses.empty());
        StringLineWriter out;
        WriteGcode(pcb, plan, params, out);
        return out.Text();
    }

    // Leaves all but the dialect at its default. The expected programs show those defaults: depth
    // -1.8, safe height 2, change height 20, plunge 60, spindle 10000 and a dwell of 2 seconds.
    static GcodeParams Profile(GcodeProfile p) {
        GcodeParams params;
        params.m_profile = p;
        return params;
    }

    // Declared first, so it is in place before the board and drills are built and goes away after
    // them.
    AppContextScope scope;
    CPcb pcb;
    CDrillSet drills;
};

TEST_F(GcodeTest, LinuxCncDrillsWithCannedCyclesAndToolChanges) {
    // G81 is modal: the first hole of a tool carries depth, retract height and feed, and later
    // ones just their position. G80 must end the cycle before the tool change, or a following move
    // could drill again. The spindle stops before Z rises to the change height, and it gets its
    // dwell before the first hole.
    EXPECT_EQ(Write(Profile(GcodeProfile::kLinuxCnc)),
              "(pex: linuxcnc, mm, 2 tools, 3 holes)\n"
              "G21 G90 G94\n"
              "M5\n"
              "G0 Z20\n"
              "T1 M6 (0.8 mm)\n"
              "M3 S10000\n"
              "G4 P2\n"
              "G0 Z2\n"
              "G99 G81 X2.54 Y5.08 Z-1.8 R2 F60\n"
              "X7.62 Y10.16\n"
              "G80\n"
              "M5\n"
              "G0 Z20\n"
              "T2 M6 (1 mm)\n"
              "M3 S10000\n"
              "G4 P2\n"
              "G0 Z2\n"
              "G99 G81 X-0.254 Y0 Z-1.8 R2 F60\n"
              "G80\n"
              "M5\n"
              "G0 Z20\n"
              "M30\n");
}

TEST_F(GcodeTest, GrblPausesForTheChangeAndDrillsWithPlainMoves) {
    // Without canned cycles every hole is three moves, and the return to Z2 has to come before the
    // next X and Y, or the bit would be dragged through the board. M0 waits while the operator
    // changes the bit named in the comment.
    const std::string tool1 =
        "M5\n"
        "G0 Z20\n"
        "; change to T1 0.8 mm\n"
        "M0\n"
        "M3 S10000\n"
        "G4 P2\n"
        "G0 Z2\n"
        "G0 X2.54 Y5.08\n"
        "G1 Z-1.8 F60\n"
        "G0 Z2\n"
        "G0 X7.62 Y10.16\n"
        "G1 Z-1.8 F60\n"
        "G0 Z2\n";
    const std::string tool2 =
        "M5\n"
        "G0 Z20\n"
        "; change to T2 1 mm\n"
        "M0\n"
        "M3 S10000\n"
        "G4 P2\n"
        "G0 Z2\n"
        "G0 X-0.254 Y0\n"
        "G1 Z-1.8 F60\n"
        "G0 Z2\n";
    EXPECT_EQ(
        Write(Profile(GcodeProfile::kGrbl)),
        "; pex: grbl, mm, 2 tools, 3 holes\nG21 G90 G94\n" + tool1 + tool2 + "M5\nG0 Z20\nM30\n");
    // Marlin: one command per line, the dwell in S, no M30.
    std::string marlin = tool1 + tool2;
    // Ends because the replacement no longer contains the text searched for. Both are five
    // characters long, so the replaced length fits exactly.
    for (std::size_t at; (at = marlin.find("G4 P2")) != std::string::npos;) {
        marlin.replace(at, 5, "G4 S2");
    }
    // The start line is split into G21 and G90, and G94 is absent.
    EXPECT_EQ(Write(Profile(GcodeProfile::kMarlin)),
              "; pex: marlin, mm, 2 tools, 3 holes\nG21\nG90\n" + marlin + "M5\nG0 Z20\n");
}

TEST_F(GcodeTest, UnitsMirrorPecksAndBitsShowInTheLines) {
    struct Case {
        const char* name;
        GcodeParams params;
        DrillBits bits;
        std::vector<std::string> lines;  // each must be in the output, in this order
    };
    GcodeParams inch = Profile(GcodeProfile::kGrbl);
    inch.m_inch = true;
    // Mirroring reflects X about the middle of the board's span, so the outermost holes swap
    // places and the board keeps its range: 100 becomes 190, or 4.826 mm, and 300 becomes -10, or
    // -0.254 mm.
    GcodeParams mirror = Profile(GcodeProfile::kLinuxCnc);
    mirror.m_mirror = true;
    GcodeParams peckLinux = Profile(GcodeProfile::kLinuxCnc);
    peckLinux.m_peck = 0.8;
    // Plain moves have to spell the pecks out. Steps of 0.8 reach -0.8 and -1.6, and the last is
    // cut short at -1.8. After each retreat to Z2 the bit returns fast to 0.25 above the depth
    // already drilled, -0.55 and then -1.35, before it feeds on.
    GcodeParams peckGrbl = Profile(GcodeProfile::kGrbl);
    peckGrbl.m_peck = 0.8;
    // Every value differs from its default, so one that the writer ignored would show.
    GcodeParams settings = Profile(GcodeProfile::kLinuxCnc);
    settings.m_depth = -2.5;
    settings.m_safe = 1.5;
    settings.m_change = 30;
    settings.m_plunge = 120.5;
    settings.m_spindle = 24000;
    settings.m_dwell = 0.5;
    // Parameters are given in millimetres even for inch output, so heights, depth and feed are
    // converted too: 20 mm is 0.7874 inch, and 60 mm/min is 2.3622 inch/min. In the bits case 0.8
    // mm lies 0.3 from the 0.5 bit, beyond the 0.25 tolerance, but 0.2 from the 1.0 bit.
    const std::vector<Case> cases = {
        {"inch",
         inch,
         {},
         {"; pex: grbl, inch,", "G20 G90 G94", "G0 Z0.7874", "G0 Z0.0787", "G0 X0.1 Y0.2",
          "G1 Z-0.0709 F2.3622", "G0 X0.3 Y0.4", "G0 X-0.01 Y0"}},
        // The board spans X -10..300: X becomes 290 - X.
        {"mirror", mirror, {}, {"G99 G81 X4.826 Y5.08 ", "X-0.254 Y10.16", "X7.62 Y0 "}},
        {"peck linuxcnc", peckLinux, {}, {"G99 G83 X2.54 Y5.08 Z-1.8 R2 Q0.8 F60"}},
        {"peck grbl",
         peckGrbl,
         {},
         {"G0 X2.54 Y5.08", "G1 Z-0.8 F60", "G0 Z2", "G0 Z-0.55", "G1 Z-1.6 F60", "G0 Z2",
          "G0 Z-1.35", "G1 Z-1.8 F60", "G0 Z2", "G0 X7.62 Y10.16", "G1 Z-0.8 F60"}},
        {"settings",
         settings,
         {},
         {"G0 Z30", "M3 S24000", "G4 P0.5", "G0 Z1.5", "G99 G81 X2.54 Y5.08 Z-2.5 R1.5 F120.5"}},
        // Both drills onto the 1.0 mm bit, the second of the stock list.
        {"bits",
         Profile(GcodeProfile::kLinuxCnc),
         {{0.5, 1.0}, 0.25},
         {"(pex: linuxcnc, mm, 1 tools, 3 holes)", "T2 M6 (1 mm, drills T1 T2)",
          "G99 G81 X2.54 Y5.08", "X7.62 Y10.16", "X-0.254 Y0"}},
    };
    for (const Case& c : cases) {
        const std::string text = Write(c.params, c.bits);
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << c.name << ": " << line << " in\n" << text;
            // Moves past the match, so that a line listed twice, such as G0 Z2 between pecks, has
            // to occur twice.
            at = found + line.size();
        }
        // Rapid X moves must be absent for LinuxCNC, where the canned cycle does the positioning,
        // and present for the other profile used here.
        EXPECT_EQ(text.find("G0 X", 0) == std::string::npos,
                  c.params.m_profile == GcodeProfile::kLinuxCnc)
            << c.name;
    }
}

TEST_F(GcodeTest, ParamsFaults) {
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing. Each change is
        // applied to fresh defaults, so one fault cannot hide another.
        void (*change)(GcodeParams&);
        GcodeParamsFault fault;
    };
    // The safe height is 2 by default, which sets the limits: a depth of 2 is a fault because it
    // must lie strictly below, while a change height of 2 is allowed. NaN compares false with
    // everything, so it is caught only if the check asks whether depth is below safe and rejects
    // the rest.
    const Case cases[] = {
        {[](GcodeParams&) {}, GcodeParamsFault::kNone},
        {[](GcodeParams& p) { p.m_depth = 2; }, GcodeParamsFault::kDepthNotBelowSafe},
        {[](GcodeParams& p) { p.m_change = 1.9; }, GcodeParamsFault::kChangeBelowSafe},
        {[](GcodeParams& p) { p.m_change = 2; }, GcodeParamsFault::kNone},
        {[](GcodeParams& p) { p.m_plunge = 0; }, GcodeParamsFault::kPlungeNotPositive},
        {[](GcodeParams& p) { p.m_spindle = 0; }, GcodeParamsFault::kSpindleNotPositive},
        {[](GcodeParams& p) { p.m_peck = -0.1; }, GcodeParamsFault::kPeckNegative},
        {[](GcodeParams& p) { p.m_dwell = -1; }, GcodeParamsFault::kDwellNegative},
        {[](GcodeParams& p) { p.m_depth = -1001; }, GcodeParamsFault::kOutOfRange},
        {[](GcodeParams& p) { p.m_depth = std::nan(""); }, GcodeParamsFault::kDepthNotBelowSafe},
    };
    for (const Case& c : cases) {
        GcodeParams p;
        c.change(p);
        EXPECT_EQ(CheckGcodeParams(p), c.fault) << static_cast<int>(c.fault);
    }
    EXPECT_EQ(ParseGcodeProfile("grbl"), GcodeProfile::kGrbl);
    // Profile names are matched with their case, and an unknown name gives no value instead of a
    // default.
    EXPECT_EQ(ParseGcodeProfile("LinuxCNC"), std::nullopt);
}

// Every line of the grbl output is a comment or words that grbl 1.1 knows;
// the marlin output has no canned cycles, no M6, no parenthesis comments and
// one command per line.
TEST_F(GcodeTest, FirmwaresGetOnlyWordsTheyAccept) {
    // Kept as text so that codes with a decimal part, such as 38.2, compare exactly.
    const std::set<std::string> grblG = {
        "0",    "1",  "2",    "3",    "4",    "10",   "17",   "18",   "19",   "20",
        "21",   "28", "28.1", "30",   "30.1", "38.2", "38.3", "38.4", "38.5", "40",
        "43.1", "49", "53",   "54",   "55",   "56",   "57",   "58",   "59",   "61",
        "80",   "90", "91",   "91.1", "92",   "92.1", "93",   "94"};
    const std::set<std::string> grblM = {"0", "1", "2", "3", "4", "5", "7", "8", "9", "30", "56"};
    // One capital letter and one number. It is matched against the whole word, so two words run
    // together without a space fail.
    const std::regex word("([A-Z])(-?[0-9]+(\\.[0-9]+)?)");
    for (const bool inch : {false, true}) {
        for (const double peck : {0.0, 0.7}) {
            GcodeParams p = Profile(GcodeProfile::kGrbl);
            p.m_inch = inch;
            p.m_peck = peck;
            p.m_mirror = true;
            std::istringstream lines(Write(p, {{0.8, 1.0}, 0.05}));
            for (std::string line; std::getline(lines, line);) {
                // Stands before the comment lines are skipped, so the length limit holds for them
                // as well.
                ASSERT_LE(line.size(), 80u) << line;
                if (line.rfind(";", 0) == 0) {
                    continue;
                }
                std::istringstream words(line);
                for (std::string w; words >> w;) {
                    std::smatch m;
                    ASSERT_TRUE(std::regex_match(w, m, word)) << line;
                    const std::string letter = m[1];
                    // T is missing from the letters on purpose: for grbl the tool is named in a
                    // comment, and a tool word in the code would fail here.
                    ASSERT_NE(std::string("FGMPSXYZ").find(letter), std::string::npos) << line;
                    if (letter == "G") {
                        EXPECT_TRUE(grblG.count(m[2])) << line;
                    } else if (letter == "M") {
                        EXPECT_TRUE(grblM.count(m[2])) << line;
                    }
                }
            }
        }
    }
    GcodeParams marlin = Profile(GcodeProfile::kMarlin);
    for (const double peck : {0.0, 0.7}) {
        marlin.m_peck = peck;
        std::istringstream lines(Write(marlin));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.find('('), std::string::npos) << line;
            EXPECT_FALSE(std::regex_search(line, std::regex("G8[0-9]|M6|M30"))) << line;
            // Comments are cut off first, since a G or M in their text is no command. A line
            // without a semicolon is kept whole.
            const std::string code = line.substr(0, line.find(';'));
            EXPECT_LE(std::count(code.begin(), code.end(), 'G') +
                          std::count(code.begin(), code.end(), 'M'),
                      1)
                << line;
        }
    }
}

TEST_F(GcodeTest, ManyDrillsOnOneBitKeepTheCommentShort) {
    // Adds 38 drills of 0.8 mm, which together with T1 all land on the first bit. T2 stays on the
    // 1.0 mm bit and is therefore missing from the expected list.
    for (int t = 3; t <= 40; ++t) {
        pcb.AddSet(t)->AddHole(t, t);
        drills.AddDrill(t, 315);
    }
    for (const GcodeProfile p :
         {GcodeProfile::kLinuxCnc, GcodeProfile::kGrbl, GcodeProfile::kMarlin}) {
        const std::string text = Write(Profile(p), {{0.8, 1.0}, 0.05});
        // The list stops after twelve drills and ends in dots. Listing all 39 would break the
        // 80-character limit checked below.
        EXPECT_NE(text.find("0.8 mm, drills T1 T3 T4 T5 T6 T7 T8 T9 T10 T11 T12 T13 ..."),
                  std::string::npos)
            << text;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
}

}  // namespace
