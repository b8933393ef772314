// Import and Export Excellon in the document: what the document holds and
// remembers afterwards, what is left alone when a file is refused, the side
// file beside the drill file, and NAME.drl with its overwrite question.

#include "pex/doc/excellon_io.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pex/doc/doc_commands.h"
#include "pex/doc/doc_files.h"
#include "pex/model/tests/test_support.h"

namespace {

// Binary mode keeps CR LF as it is in the file, which the search for "INCH\r\n" below relies on. A
// missing file reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call reads it. An existing file is replaced.
void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The header lists T1 first but the holes start with T2, which lets a test see which order the
// sets take.
constexpr const char* kBoard =
    "M48\nMETRIC\nT1C0.800\nT2C1.000\n%\nT2\nX2.54Y2.54\nT1\nX25.4Y12.7\nX50.8Y12.7\nM30\n";

// Starts from a document that already has content and paths, so each test can tell what an import
// replaced from what it left alone.
class ExcellonIoTest : public AppTest {
  protected:
    ExcellonIoTest() {
        // A document with a board, an undo copy and a drill table of its own.
        AddPoints(*doc.m_pcb.AddSet(7), {{1, 1}});
        doc.TakeUndoCopy();
        // Drill 7 does not occur in the imported files, so finding it afterwards would mean that
        // the old table survived.
        doc.m_drills.AddDrill(7, 100);
        doc.m_dataPath = dir.File("old.txt");
        doc.m_drillPath = dir.File("old.dri");
        doc.m_pathName = doc.m_dataPath;
    }

    // Fills the report and refusal members, which a test reads after the call.
    ImportStatus Import(const std::string& path, const ExcellonOverrides& o = {}) {
        return ImportExcellon(doc, path, o, report, refusal);
    }

    CPexDoc doc;
    TempDir dir;
    ExcellonReport report;
    ExcellonRefusal refusal = ExcellonRefusal::None;
};

TEST_F(ExcellonIoTest, ImportReplacesEverythingAndSaveWillAskForAName) {
    Spit(dir.File("board.drl"), kBoard);
    ASSERT_EQ(Import(dir.File("board.drl")), ImportStatus::Imported);
    ASSERT_EQ(doc.m_pcb.GetCount(), 2u);
    // Sets follow the order in which tools are used, not the header: T2 comes first.
    EXPECT_EQ(doc.m_pcb.GetAt(0)->m_tNumber, 2);
    // Millimetres become mils: 25.4 gives 1000, 12.7 gives 500 and 50.8 gives 2000.
    EXPECT_EQ(Points(*doc.m_pcb.GetAt(1)), (std::vector<XY>{{1000, 500}, {2000, 500}}));
    EXPECT_EQ(doc.m_pcb.m_maxX, 2000);
    EXPECT_EQ(doc.m_pcb.GetAt(1)->m_radius, 157);  // half of the 0.8 mm drill
    // 1.000 mm is 393.7 in the table's units of a tenth of a mil, rounded to 394.
    EXPECT_EQ(doc.m_drills.GetDiameter(2), 394);
    EXPECT_EQ(doc.m_drills.GetDiameter(7), -1);
    EXPECT_TRUE(doc.m_undo.IsEmpty());
    // The document is named after the drill file, but both save paths are empty, so a later save
    // cannot write over the imported file.
    EXPECT_EQ(doc.m_pathName, FullPath(dir.File("board.drl")));
    EXPECT_TRUE(doc.m_dataPath.empty());
    EXPECT_TRUE(doc.m_drillPath.empty());
    EXPECT_TRUE(doc.m_dataModified && doc.m_drillsModified && doc.IsModified());
    EXPECT_TRUE(msgs.m_boxes.empty());
    EXPECT_TRUE(IsCommandEnabled(doc, cmd::kExportExcellon));
}

TEST_F(ExcellonIoTest, RefusedOrMissingFilesLeaveTheDocumentAsItWas) {
    // The extension is that of a drill file; the contents are what gets it refused.
    Spit(dir.File("gerber.xln"), "%FSLAX33Y33*%\n%MOMM*%\nD10*\nX100Y100D03*\nM02*\n");
    EXPECT_EQ(Import(dir.File("gerber.xln")), ImportStatus::Refused);
    EXPECT_EQ(refusal, ExcellonRefusal::Gerber);
    EXPECT_EQ(Import(dir.File("missing.drl")), ImportStatus::CannotOpen);
    // The one box belongs to the missing file. A refusal shows none and leaves its reason in
    // refusal for the caller.
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text.rfind("Nelze otevřít soubor", 0), 0u);
    EXPECT_EQ(doc.m_pcb.GetCount(), 1u);
    EXPECT_EQ(doc.m_undo.GetCount(), 1u);
    EXPECT_EQ(doc.m_drills.GetCount(), 1u);
    EXPECT_EQ(doc.m_dataPath, dir.File("old.txt"));
}

TEST_F(ExcellonIoTest, TheSideFileBesideTheDrillFileDecidesWhatTheFileDoesNotSay) {
    // Neither units nor digit format are given here. With inches and five decimals from the side
    // file, X125000 is 1.25 inch or 1250 mils, and Y25000 is 250.
    Spit(dir.File("board.drl"), "M48\nT1C0.01\n%\nT1\nX125000Y25000\nM30\n");
    Spit(dir.File("nc_param.txt"),
         "INTEGER-PLACES 2\nDECIMAL-PLACES 5\nSUPPRESS-LEAD-ZEROES YES\nOUTPUT-UNITS ENGLISH\n");
    ASSERT_EQ(Import(dir.File("board.drl")), ImportStatus::Imported);
    EXPECT_EQ(report.digitsSource, FormatSource::SideFile);
    EXPECT_EQ(report.unitsSource, FormatSource::SideFile);
    EXPECT_EQ(Points(*doc.m_pcb.GetAt(0)), (std::vector<XY>{{1250, 250}}));
}

TEST_F(ExcellonIoTest, ExportWritesNameDrlBesideTheDocumentAndAsksBeforeOverwriting) {
    Spit(dir.File("board.drl"), kBoard);
    ASSERT_EQ(Import(dir.File("board.drl")), ImportStatus::Imported);
    // The new name keeps the export away from board.drl; its extension is replaced, giving
    // copy.drl.
    doc.m_pathName = dir.File("copy.txt");
    std::string written;
    ASSERT_EQ(ExportExcellon(doc, false, &written), ExportResult::Written);
    EXPECT_EQ(written, dir.File("copy.drl"));
    EXPECT_TRUE(msgs.m_boxes.empty());

    // Export then import gives back the same board.
    CPcb before;
    // The import below replaces the board, so the comparison needs a copy of its own.
    before.Copy(doc.m_pcb);
    ASSERT_EQ(Import(written), ImportStatus::Imported);
    ASSERT_EQ(doc.m_pcb.GetCount(), before.GetCount());
    for (std::size_t i = 0; i < before.GetCount(); ++i) {
        EXPECT_EQ(Points(*doc.m_pcb.GetAt(i)), Points(*before.GetAt(i)));
    }

    // The file is there now: No keeps it, Yes writes it again.
    Spit(written, "kept");
    // The import has just named the document copy.drl, so the next export aims at that same file
    // and has to ask.
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_EQ(OnExportExcellonCommand(doc, true), ExportResult::Kept);
    EXPECT_EQ(Slurp(written), "kept");
    EXPECT_EQ(OnExportExcellonCommand(doc, true), ExportResult::Written);
    EXPECT_NE(Slurp(written).find("INCH\r\n"), std::string::npos);
    // Two questions and one completion message: an export answered with No ends without the
    // latter.
    ASSERT_EQ(msgs.m_boxes.size(), 3u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Soubor " + written + " \nuž existuje. Přepsat ?");
    EXPECT_EQ(msgs.m_boxes[2].text, kExcellonDoneText);

    // With no path there is nothing to build a file name from, so the export fails with a message.
    doc.m_pathName.clear();
    EXPECT_EQ(ExportExcellon(doc, false), ExportResult::Failed);
    EXPECT_EQ(msgs.m_boxes.back().text, "Nelze zjistit název souboru s daty !");
}

}  // namespace
