// The editor's G-code export: the file beside the document, the last check
// with the profile and the bits, the questions, a drill without a bit, the
// settings it takes, and the document left as it was.

#include "pex/doc/gcode_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "pex/doc/doc_commands.h"
#include "pex/model/tests/test_support.h"

namespace {

// Binary mode keeps the line ends as written. A file that cannot be opened reads as an empty
// string, so the tests ask exists() when absence matters.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the export on a board of three drills and four holes whose path lies in a temporary folder,
// then checks the recorded boxes and the file on disk. The output name is derived from m_pathName,
// so the constructor sets it first. Where a test needs particular replies, it queues them in
// msgs.m_answers in the order of the questions.
class GcodeExportTest : public AppTest {
  protected:
    GcodeExportTest() {
        doc.m_pathName = dir.File("board.txt");
        AddPoints(*doc.m_pcb.AddSet(1), {{100, 200}, {300, 400}});
        AddPoints(*doc.m_pcb.AddSet(2), {{500, 600}});
        AddPoints(*doc.m_pcb.AddSet(3), {{700, 800}});
        doc.m_pcb.CalcBounds();
        doc.m_drills.AddDrill(1, 315);  // 0.8 mm
        doc.m_drills.AddDrill(2, 394);  // 1.0 mm
        doc.m_drills.AddDrill(3, 307);  // 0.78 mm
    }

    // Joins the recorded boxes for failure output, so that a wrong count also shows what was
    // asked.
    std::string Texts() const {
        std::string s;
        for (const auto& box : msgs.m_boxes) {
            s += box.text + "\n--\n";
        }
        return s;
    }

    TempDir dir;
    CPexDoc doc;
    // The defaults mean linuxcnc in millimetres without a bit list, in which case the three drills
    // become three tools.
    CSettings settings;
};

TEST_F(GcodeExportTest, ChecksTheBitsThenWritesTheFileBesideTheDocumentUnchanged) {
    settings.gcodeProfile = 1;
    settings.drillBits = "0.6 0.8 1.0";
    // Copied before the export, to show afterwards that the holes of the first set were left
    // alone.
    const std::vector<XY> before = Points(*doc.m_pcb.GetHead());
    std::string written;
    ASSERT_TRUE(OnGcodeExportCommand(doc, settings, &written));
    EXPECT_EQ(written, dir.File("board.ngc"));
    // The question and the closing notice; there is no overwrite question because the file is new.
    // T1 (0.8001 mm) and T3 (0.7798 mm) both fit the 0.8 bit and share it, giving 2 + 1 = 3 holes.
    // The tool numbers T2 and T3 match the places of 0.8 and 1.0 in the stock list.
    ASSERT_EQ(msgs.m_boxes.size(), 2u) << Texts();
    EXPECT_EQ(msgs.m_boxes[0].text,
              "Export G-kódu pro grbl v mm\n"
              "Soubor: " +
                  dir.File("board.ngc") +
                  "\n"
                  "\nT2  0.8 mm za T1, T3  (děr: 3)"
                  "\nT3  1 mm za T2  (děr: 1)"
                  "\n\nPokračovat ?");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(msgs.m_boxes[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(msgs.m_boxes[1].text, kGcodeDoneText);
    const std::string text = Slurp(written);
    EXPECT_EQ(text.rfind("; pex: grbl, mm, 2 tools, 4 holes\n", 0), 0u) << text;
    EXPECT_NE(text.find("; change to T2 0.8 mm, drills T1 T3\n"), std::string::npos) << text;
    EXPECT_EQ(Points(*doc.m_pcb.GetHead()), before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(GcodeExportTest, CancelAtTheCheckOrNoToOverwritingWritesNothing) {
    msgs.m_answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(OnGcodeExportCommand(doc, settings));
    EXPECT_FALSE(std::filesystem::exists(dir.File("board.ngc")));

    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the export looks for the file.
    std::ofstream(dir.File("board.ngc")) << "mine";
    msgs.m_boxes.clear();
    msgs.m_answers = {MsgAnswer::Ok, MsgAnswer::No};
    EXPECT_FALSE(OnGcodeExportCommand(doc, settings));
    ASSERT_EQ(msgs.m_boxes.size(), 2u) << Texts();
    EXPECT_EQ(msgs.m_boxes[1].text,
              "Soubor " + dir.File("board.ngc") + " \nuž existuje. Přepsat ?");
    EXPECT_EQ(Slurp(dir.File("board.ngc")), "mine");

    // Both questions are accepted this time. With no bit list 0.8 and 0.78 mm stay apart, hence
    // three tools in the header.
    msgs.m_answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    EXPECT_TRUE(OnGcodeExportCommand(doc, settings));
    EXPECT_EQ(Slurp(dir.File("board.ngc")).rfind("(pex: linuxcnc, mm, 3 tools, 4 holes)", 0), 0u);
}

TEST_F(GcodeExportTest, StopsBeforeWritingAnything) {
    struct Case {
        const char* name;
        // Makes the one change that must stop the export. A plain function pointer is enough,
        // since the lambdas capture nothing.
        void (*change)(CSettings&, CPexDoc&);
        const char* text;
    };
    // In the first case the 0.9 bit is 0.1 mm from T1 and 0.12 mm from T3, both beyond the 0.05
    // tolerance. T2 fits the 1.0 bit and so is not listed.
    const Case cases[] = {
        {"drill without a bit", [](CSettings& s, CPexDoc&) { s.drillBits = "0.6 0.9 1.0 3"; },
         "G-kód nelze vytvořit:\n"
         "Pro vrták T1 (0.8 mm) není v zásobě vrták do ±0.05 mm. Nejbližší v zásobě: 0.6 mm, "
         "0.9 mm.\n"
         "Pro vrták T3 (0.78 mm) není v zásobě vrták do ±0.05 mm. Nejbližší v zásobě: 0.6 mm, "
         "0.9 mm."},
        {"drill not in the table", [](CSettings&, CPexDoc& d) { d.m_drills.DeleteAll(); },
         "G-kód nelze vytvořit:\nNeznámý průměr vrtáku T1.\nNeznámý průměr vrtáku T2.\n"
         "Neznámý průměr vrtáku T3."},
        {"bad bit list", [](CSettings& s, CPexDoc&) { s.drillBits = "0.6 x"; },
         "Neplatný průměr vrtáku: x"},
        {"depth above the safe height", [](CSettings& s, CPexDoc&) { s.gcodeDepth = 3; },
         "Hloubka vrtání musí ležet pod bezpečnou výškou."},
        {"no path", [](CSettings&, CPexDoc& d) { d.m_pathName.clear(); },
         "Nelze zjistit název souboru s daty !"},
    };
    for (const Case& c : cases) {
        // Fresh settings and a copied document keep one case's change from reaching the next.
        CSettings s;
        CPexDoc d;
        d.m_pathName = doc.m_pathName;
        d.m_pcb.Copy(doc.m_pcb);
        for (const CDrill& drill : doc.m_drills) {
            d.m_drills.AddDrill(drill.m_tNumber, drill.m_diameter);
        }
        // Applied after the copying, which would otherwise refill the drills or path that a case
        // removes.
        c.change(s, d);
        msgs.m_boxes.clear();
        EXPECT_FALSE(OnGcodeExportCommand(d, s)) << c.name;
        // A single box means the export stopped before its first question.
        ASSERT_EQ(msgs.m_boxes.size(), 1u) << c.name << "\n" << Texts();
        EXPECT_EQ(msgs.m_boxes[0].text, c.text) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.File("board.ngc"))) << c.name;
    }
}

TEST_F(GcodeExportTest, TakesEverySettingAndNamesTheFileAsTheLpkfExportDoes) {
    // The numbers differ from one another, so a value copied into the wrong field would show.
    settings.gcodeProfile = 2;
    settings.gcodeInch = 1;
    settings.gcodeMirror = 1;
    settings.gcodeDepth = -2.5;
    settings.gcodeSafe = 1;
    settings.gcodeChange = 25;
    settings.gcodePlunge = 100;
    settings.gcodeSpindle = 12000;
    settings.gcodePeck = 0.5;
    settings.gcodeDwell = 3;
    // Wide enough for one 1 mm bit to serve all three drills: T1 is 0.2 mm away and T3 about 0.22
    // mm. At 0.05 the export would be refused.
    settings.bitTolerance = 0.3;
    settings.drillBits = "1";
    const GcodeParams p = GcodeParamsOf(settings);
    EXPECT_EQ(p.m_profile, GcodeProfile::kMarlin);
    EXPECT_TRUE(p.m_inch && p.m_mirror);
    // Lengths are passed on unconverted even with inches selected: the depth is still -2.5.
    EXPECT_EQ(
        std::vector<double>({p.m_depth, p.m_safe, p.m_change, p.m_plunge, p.m_peck, p.m_dwell}),
        std::vector<double>({-2.5, 1, 25, 100, 0.5, 3}));
    EXPECT_EQ(p.m_spindle, 12000);
    DrillBits bits;
    ASSERT_TRUE(DrillBitsOf(settings, bits));
    EXPECT_EQ(bits.m_stock, std::vector<double>{1});
    EXPECT_EQ(bits.m_tolerance, 0.3);
    ASSERT_TRUE(ExportGcode(doc, settings));
    EXPECT_EQ(msgs.m_boxes[0].text.rfind(
                  "Export G-kódu pro marlin v palcích, zrcadlově pro vrtání ze spodní strany\n", 0),
              0u);

    EXPECT_EQ(GcodeFileName("/work/board.txt"), "/work/board.ngc");
    // The dot in the folder name is not taken for the start of an extension.
    EXPECT_EQ(GcodeFileName("/my.dir/board"), "/my.dir/board.ngc");
}

}  // namespace
