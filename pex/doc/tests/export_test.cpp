// The LPKF and HPGL export: file names, file contents byte for byte, the
// questions and boxes, the document left as it was, and a round trip that
// reads every file back onto the board's holes.

#include "pex/doc/export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "pex/model/tests/test_support.h"
#include "pex/ops/tests/scripted_ui.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A document read from a file in a test directory, with a drill table.
class ExportTest : public AppTest {
  protected:
    ExportTest() { doc.m_pathName = dir.File("board.txt"); }

    CHoleSet& AddSet(int t, std::vector<XY> points) {
        CHoleSet& set = *doc.m_pcb.AddSet(t);
        AddPoints(set, points);
        doc.m_pcb.CalcBounds();
        return set;
    }

    TempDir dir;
    CPexDoc doc;
    ScriptedUi ui;
};

TEST_F(ExportTest, OneHoleBoardGivesTheLpkfAndHpglFilesByteForByte) {
    AddSet(1, {{100, 200}});
    doc.m_drills.AddDrill(1, 315);

    ASSERT_TRUE(OnExportCommand(doc, false, ui));
    EXPECT_EQ(Slurp(dir.File("boardD080.spl")), "%\r\nX00200Y00100\r\nM30\r\n");
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Export souborů pro LPKF hotov");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Information);

    ASSERT_TRUE(OnExportCommand(doc, true, ui));
    EXPECT_EQ(Slurp(dir.File("boardD080.plt")),
              "IN;\r\nSP1;\r\nLT;\r\nPU 01016 00508;\r\nPD 01016 00508;\r\nPU 01016 00508;\r\n"
              "SP0;\r\n");
    EXPECT_EQ(msgs.Texts().back(), "Export souborů HPGL pro LPKF hotov");
    // Each export opened the shift dialog once; cancelling it exported unshifted.
    EXPECT_EQ(ui.dialogsShown, 2);
}

TEST_F(ExportTest, DocumentIsLeftAsItWas) {
    CHoleSet& set = AddSet(1, {{100, 200}, {300, 50}});
    set.GetHead()->Select(true);
    set.m_color = MakeColor(1, 2, 3);
    doc.m_drills.AddDrill(1, 315);
    ui.shift.push_back([](ShiftDlgRules& d) {
        d.m_x = 7;
        d.m_y = 9;
        return true;
    });

    ASSERT_TRUE(ExportLpkf(doc, false, ui));
    EXPECT_EQ(Points(set), (std::vector<XY>{{100, 200}, {300, 50}}));
    EXPECT_TRUE(set.GetHead()->IsSelected());
    EXPECT_EQ(set.m_color, MakeColor(1, 2, 3));
    EXPECT_EQ(doc.m_pcb.m_minX, 100);
    EXPECT_EQ(doc.m_pcb.m_maxX, 300);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_dataModified);
    EXPECT_TRUE(doc.m_undo.IsEmpty());
    EXPECT_EQ(doc.m_pathName, dir.File("board.txt"));
    // (Y + dx, a + b - X + dy) with a = 100, b = 300.
    EXPECT_EQ(Slurp(dir.File("boardD080.spl")), "%\r\nX00207Y00309\r\nX00057Y00109\r\nM30\r\n");
}

TEST_F(ExportTest, NamesFollowTheDocumentsCurrentPath) {
    AddSet(1, {{1, 1}});
    AddSet(2, {{2, 2}});
    doc.m_drills.AddDrill(1, 315);
    doc.m_drills.AddDrill(2, 394);
    std::vector<std::string> written;

    doc.m_pathName = dir.File("tools.dri");  // the drill table was opened last
    ASSERT_TRUE(ExportLpkf(doc, false, ui, &written));
    doc.m_pathName = dir.File("plain");
    ASSERT_TRUE(ExportLpkf(doc, true, ui, &written));
    EXPECT_EQ(written,
              (std::vector<std::string>{dir.File("toolsD080.spl"), dir.File("toolsD100.spl"),
                                        dir.File("plainD080.plt"), dir.File("plainD100.plt")}));
}

TEST_F(ExportTest, MissingDrillsGet999And1000WithOneWarningEach) {
    AddSet(5, {{10, 10}});
    AddSet(1, {{20, 20}});
    AddSet(8, {});  // empty: no file, no warning, no code
    AddSet(7, {{30, 30}});
    doc.m_drills.AddDrill(1, 315);
    std::vector<std::string> written;

    ASSERT_TRUE(OnExportCommand(doc, false, ui, &written));
    EXPECT_EQ(msgs.Texts(),
              (std::vector<std::string>{"Neznámý průměr vrtáku T5 !", "Neznámý průměr vrtáku T7 !",
                                        "Export souborů pro LPKF hotov"}));
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
    EXPECT_EQ(written,
              (std::vector<std::string>{dir.File("boardD999.spl"), dir.File("boardD080.spl"),
                                        dir.File("boardD1000.spl")}));
}

TEST_F(ExportTest, SetsSharingACodeAskBeforeOverwriting) {
    AddSet(1, {{10, 10}});
    AddSet(2, {{20, 20}});
    doc.m_drills.AddDrill(1, 315);  // 0.80 mm
    doc.m_drills.AddDrill(2, 307);  // 0.78 mm
    const std::string name = dir.File("boardD080.spl");
    const std::string question = "Soubor " + name + " \nuž existuje. Přepsat ?";

    msgs.m_answers = {MsgAnswer::No};
    ASSERT_TRUE(OnExportCommand(doc, false, ui));
    ASSERT_EQ(msgs.m_boxes.size(), 2u);
    EXPECT_EQ(msgs.m_boxes[0].text, question);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(msgs.m_boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msgs.m_boxes[1].text, "Export souborů pro LPKF hotov");
    // a + b - X with a = 10, b = 20: the first set's hole.
    EXPECT_EQ(Slurp(name), "%\r\nX00010Y00020\r\nM30\r\n");

    msgs.m_boxes.clear();
    msgs.m_answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    ASSERT_TRUE(OnExportCommand(doc, false, ui));
    EXPECT_EQ(msgs.Texts(),
              (std::vector<std::string>{question, question, "Export souborů pro LPKF hotov"}));
    EXPECT_EQ(Slurp(name), "%\r\nX00020Y00010\r\nM30\r\n");
}

TEST_F(ExportTest, EverySkippedFileStillEndsWithTheCompletionBox) {
    AddSet(1, {{10, 10}});
    doc.m_drills.AddDrill(1, 315);
    Spit(dir.File("boardD080.spl"), "keep");
    msgs.m_answers = {MsgAnswer::No};

    ASSERT_TRUE(OnExportCommand(doc, false, ui));
    EXPECT_EQ(Slurp(dir.File("boardD080.spl")), "keep");
    EXPECT_EQ(msgs.Texts().back(), "Export souborů pro LPKF hotov");
}

TEST_F(ExportTest, FailuresStopWithoutTheCompletionBox) {
    AddSet(1, {{10, 10}});
    AddSet(2, {{20, 20}});
    doc.m_drills.AddDrill(1, 315);
    doc.m_drills.AddDrill(2, 394);

    doc.m_pathName.clear();
    EXPECT_FALSE(OnExportCommand(doc, false, ui));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Nelze zjistit název souboru s daty !");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(ui.dialogsShown, 0);

    // A file that cannot be created: the message names it and the export
    // stops there.
    msgs.m_boxes.clear();
    doc.m_pathName = dir.File("missing/board.txt");
    EXPECT_FALSE(OnExportCommand(doc, false, ui));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text.rfind(
                  "Nelze uložit soubor " + dir.File("missing/boardD080.spl") + "\n", 0),
              0u);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);

    // A shift that would leave the coordinate range writes nothing.
    msgs.m_boxes.clear();
    doc.m_pathName = dir.File("board.txt");
    ui.shift.push_back([](ShiftDlgRules& d) {
        d.m_x = 2147483647;
        return true;
    });
    EXPECT_FALSE(OnExportCommand(doc, false, ui));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_NE(msgs.m_boxes[0].text, "Export souborů pro LPKF hotov");
    EXPECT_FALSE(std::filesystem::exists(dir.File("boardD080.spl")));
}

// ---------------------------------------------------------------------------
// Round trip: every file read back as its format and mapped through the
// inverse of the export's transform gives exactly the board's holes.

// An LPKF drill file: "%", XY lines, "M30", each with CR LF.
std::vector<XY> ReadLpkf(const std::string& text) {
    std::vector<XY> points;
    std::istringstream in(text);
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && line == "%\r");
    bool ended = false;
    while (std::getline(in, line)) {
        EXPECT_FALSE(ended) << "text after M30";
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
        line.pop_back();
        if (line == "M30") {
            ended = true;
            continue;
        }
        char* end = nullptr;
        EXPECT_EQ(line[0], 'X');
        const long x = std::strtol(line.c_str() + 1, &end, 10);
        EXPECT_EQ(*end, 'Y') << line;
        const long y = std::strtol(end + 1, &end, 10);
        EXPECT_EQ(*end, '\0') << line;
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    EXPECT_TRUE(ended);
    return points;
}

// An HPGL file: two-letter instructions with their parameters, each ended
// by ';' (and here CR LF). Pen-down moves are the holes; the frame around
// them is IN, SP1, LT, ..., a pen-up move back to the last hole, SP0.
std::vector<XY> ReadHpgl(const std::string& text) {
    struct Instruction {
        std::string name;
        std::vector<long long> params;
    };
    std::vector<Instruction> program;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t semi = text.find(';', pos);
        EXPECT_NE(semi, std::string::npos);
        if (semi == std::string::npos) {
            break;
        }
        // Two letters, then the parameters separated by blanks or commas.
        const std::string body = text.substr(pos, semi - pos);
        Instruction ins{body.substr(0, 2), {}};
        EXPECT_TRUE(ins.name.size() == 2 && std::isupper(static_cast<unsigned char>(ins.name[0])) &&
                    std::isupper(static_cast<unsigned char>(ins.name[1])))
            << body;
        std::string params = body.size() > 2 ? body.substr(2) : "";
        std::replace(params.begin(), params.end(), ',', ' ');
        std::istringstream in(params);
        long long v;
        while (in >> v) {
            ins.params.push_back(v);
        }
        EXPECT_TRUE(in.eof()) << body;
        program.push_back(ins);
        EXPECT_EQ(text.compare(semi + 1, 2, "\r\n"), 0);
        pos = semi + 3;
    }
    std::vector<XY> points;
    EXPECT_GE(program.size(), 6u);
    if (program.size() < 6) {
        return points;
    }
    EXPECT_EQ(program[0].name, "IN");
    EXPECT_EQ(program[1].name, "SP");
    EXPECT_EQ(program[1].params, std::vector<long long>{1});
    EXPECT_EQ(program[2].name, "LT");
    EXPECT_EQ(program.back().name, "SP");
    EXPECT_EQ(program.back().params, std::vector<long long>{0});
    const std::size_t moves = program.size() - 4;
    EXPECT_EQ(moves % 2, 1u);
    for (std::size_t i = 3; i + 2 < program.size(); i += 2) {
        EXPECT_EQ(program[i].name, "PU");
        EXPECT_EQ(program[i + 1].name, "PD");
        EXPECT_EQ(program[i].params, program[i + 1].params);
        EXPECT_EQ(program[i].params.size(), 2u);
        // Units of 0.005 mm back to whole mils.
        auto mils = [](long long units) {
            return static_cast<int>(std::llround(static_cast<double>(units) / 5.08));
        };
        points.push_back({mils(program[i + 1].params[0]), mils(program[i + 1].params[1])});
    }
    EXPECT_EQ(program[program.size() - 2].name, "PU");
    EXPECT_EQ(program[program.size() - 2].params, program[program.size() - 3].params);
    return points;
}

TEST_F(ExportTest, EveryFileReadsBackOntoTheBoardsHoles) {
    std::mt19937 rng(20240611);
    // Sets with distinct file codes, holes anywhere from negative to far
    // out, duplicates and a hidden set included.
    const int diameters[] = {315, 394, 500, 1260, 2000};
    for (int t = 1; t <= 5; ++t) {
        CHoleSet& set = *doc.m_pcb.AddSet(t);
        std::uniform_int_distribution<int> coord(-3000, 120000);
        for (int i = 0; i < 40 * t; ++i) {
            set.AddHole(coord(rng), coord(rng));
        }
        set.AddHole(set.GetHead()->m_x, set.GetHead()->m_y);
        doc.m_drills.AddDrill(t, diameters[t - 1]);
    }
    doc.m_pcb.GetAt(2)->m_visible = false;
    doc.m_pcb.CalcBounds();
    const int a = doc.m_pcb.m_minX;
    const int b = doc.m_pcb.m_maxX;

    for (bool hpgl : {false, true}) {
        for (XY offset : {XY{0, 0}, XY{-500, 1234}}) {
            ui.shift.push_back([offset](ShiftDlgRules& d) {
                d.m_x = offset.x;
                d.m_y = offset.y;
                return true;
            });
            std::vector<std::string> written;
            ASSERT_TRUE(ExportLpkf(doc, hpgl, ui, &written));
            ASSERT_EQ(written.size(), doc.m_pcb.GetCount());
            for (std::size_t i = 0; i < written.size(); ++i) {
                const CHoleSet& set = *doc.m_pcb.GetAt(i);
                EXPECT_EQ(
                    written[i],
                    ExportFileName(dir.File("board"),
                                   ExportFileCode(doc.m_drills.GetDiameter(set.m_tNumber)), hpgl));
                const std::string text = Slurp(written[i]);
                std::vector<XY> back;
                for (XY p : hpgl ? ReadHpgl(text) : ReadLpkf(text)) {
                    // (px, py) = (Y + dx, a + b - X + dy)
                    back.push_back({a + b - (p.y - offset.y), p.x - offset.x});
                }
                EXPECT_EQ(back, Points(set)) << written[i];
            }
            msgs.m_answers.assign(10, MsgAnswer::Yes);  // overwrite in the next round
        }
    }
}

}  // namespace
