// Import and Export Excellon in the editor's window: the file dialog and its
// filter, the prompt for unsaved changes, the report box, the format
// dialog, the caption, Save asking for a drill data file name, and the
// export beside the document.

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "pex/doc/doc_commands.h"
#include "pex/doc/excellon_io.h"
#include "pex/ui/excellon_dialog.h"
#include "ui_test_support.h"

namespace {

// Runs import and export commands through a real editor window whose file dialogs, format dialog
// and message boxes are answered from queues filled beforehand. Each window test writes its input
// into a temporary folder, starts the editor, queues the answers, runs the command, then compares
// the recorded requests and boxes with the document and the files on disk. Answers have to be
// queued before the command runs, because an empty dialog queue counts as cancelled. The last test
// needs no window: it drives the format dialog object directly.
constexpr const char* kBoard =
    "M48\nMETRIC\nT1C0.800\nT2C1.000\n%\nT2\nX2.54Y2.54\nT1\nX25.4Y12.7\nM30\n";

class ExcellonImportTest : public EditorTest {};

TEST_F(ExcellonImportTest, ImportsIntoANewDocumentShowsTheReportAndSaveAsksForAName) {
    WriteAll(dir.File("board.drl"), kBoard);
    Start();
    dialogs.openAnswers = {dir.File("board.drl")};
    msgs.m_answers = {MsgAnswer::No};  // no correction of the format
    ASSERT_TRUE(Run(cmd::kImport));

    // Asserted rather than expected, since the next line indexes the first request.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, kExcellonFilter);
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 2u);
    EXPECT_EQ(Doc().m_drills.GetCount(), 2u);
    EXPECT_EQ(Frame().Caption(), "board.drl - Pexora");
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(msgs.m_boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msgs.m_boxes[0].text,
              "Import souboru board.drl\n\nJednotky: mm (hlavička)\nČíslice: 3:3 (odvozeno)\n"
              "Nuly: desetinná tečka (odvozeno)\nDíry: 2\nVrtáky: 2\nDrážky: 0\n\n"
              "Opravit formát souboru ?");
    // Answering No to the report's question ends the import without opening the format dialog.
    EXPECT_TRUE(dialogs.excellonShownWith.empty());

    // Save asks for a drill data file, proposing NAME.txt, never the Excellon file.
    dialogs.saveAnswers = {dir.File("board.txt")};
    ASSERT_TRUE(Run(cmd::kFileSave));
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].preset, "board.txt");
    // Millimetres become whole mils: 2.54 mm is 100 and 25.4 by 12.7 mm is 1000 by 500. T2 stays
    // ahead of T1, in the order the holes used them and not the order of the header.
    EXPECT_EQ(ReadAll(dir.File("board.txt")), "T2\r\nX00100Y00100\r\nT1\r\nX01000Y00500\r\n");
    EXPECT_EQ(ReadAll(dir.File("board.drl")), kBoard);
}

TEST_F(ExcellonImportTest, TheFormatDialogReadsTheFileAgainAsTheUserSays) {
    WriteAll(dir.File("board.exc"), "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX1000Y2000\nM30\n");
    Start();
    dialogs.openAnswers = {dir.File("board.exc")};
    ExcellonOverrides metric;
    metric.units = ExcellonUnits::Metric;
    metric.integerDigits = 3;
    metric.decimalDigits = 3;
    metric.zeros = ExcellonZeros::TZ;
    dialogs.excellonAnswers = {metric};
    // Yes opens the format dialog, and the second reading brings its own report, which No then
    // closes.
    msgs.m_answers = {MsgAnswer::Yes, MsgAnswer::No};
    ASSERT_TRUE(Run(cmd::kImport));

    ASSERT_EQ(dialogs.excellonShownWith.size(), 1u);
    // The dialog starts from the first report, so it still shows the file's own inches.
    EXPECT_EQ(dialogs.excellonShownWith[0].first.units, ExcellonUnits::Inch);
    ASSERT_EQ(msgs.m_boxes.size(), 2u);
    EXPECT_NE(msgs.m_boxes[1].text.find("Jednotky: mm (zadáno)"), std::string::npos);
    // 1.000 mm and 2.000 mm
    EXPECT_EQ(Points(*Doc().m_pcb.GetAt(0)), (std::vector<XY>{{39, 79}}));
}

TEST_F(ExcellonImportTest, UnsavedChangesAreAskedAboutFirstAndRefusalsChangeNothing) {
    WriteAll(dir.File("board.xln"), "%FSLAX33Y33*%\n%MOMM*%\nX100Y100D03*\nM02*\n");
    WriteAll(dir.File("small.txt"), "T1\r\nX01000Y01000\r\n");
    Start({dir.File("small.txt")});
    // Setting the flag directly brings up the save prompt without a real edit.
    Doc().m_dataModified = true;
    dialogs.openAnswers = {dir.File("board.xln"), dir.File("board.xln")};
    msgs.m_answers = {MsgAnswer::Cancel};
    // True even though the user cancels: Run tells whether the command was enabled, not whether
    // anything was imported.
    ASSERT_TRUE(Run(cmd::kImport));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    // rfind from position 0 matches only at the start, so the rest of the prompt is left open.
    EXPECT_EQ(msgs.m_boxes[0].text.rfind("Uložit změněný soubor", 0), 0u);

    msgs.m_answers = {MsgAnswer::No};
    ASSERT_TRUE(Run(cmd::kImport));
    // Boxes accumulate over both runs: the cancelled prompt, the prompt again, then the refusal.
    ASSERT_EQ(msgs.m_boxes.size(), 3u);
    EXPECT_EQ(msgs.m_boxes[2].text,
              "Soubor board.xln je soubor Gerber (RS-274X), ne vrtací soubor Excellon.");
    EXPECT_EQ(msgs.m_boxes[2].icon, MsgIcon::Warning);
    // The one hole is that of small.txt, still loaded after the refusal.
    EXPECT_EQ(Doc().m_pcb.HoleCount(), 1u);
    EXPECT_EQ(Frame().Caption(), "small.txt - Pexora");
}

TEST_F(ExcellonImportTest, ExportWritesNameDrlBesideTheDocument) {
    WriteAll(dir.File("small.txt"), "T1\r\nX01000Y01000\r\n");
    Start({dir.File("small.txt")});
    // No save answer is queued, so the export has to choose its path without a file dialog.
    ASSERT_TRUE(Run(cmd::kExportExcellon));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, kExcellonDoneText);
    // No drill table was loaded, so T1 is written with a diameter of zero.
    EXPECT_NE(ReadAll(dir.File("small.drl")).find("METRIC\r\nT01C0.000\r\n"), std::string::npos);
    // 1000 mils are 25.400 mm.
    EXPECT_NE(ReadAll(dir.File("small.drl")).find("X25.400Y25.400\r\n"), std::string::npos);
}

TEST(ExcellonDialog, ShowsTheReportAndRefusesNoDigits) {
    RecordingMessages msgs;
    // Declared after msgs, so it is destroyed first and never outlives the recorder it points to.
    AppContextScope scope(&msgs);
    ExcellonReport report;
    report.units = ExcellonUnits::Metric;
    report.integerDigits = 4;
    report.decimalDigits = 2;
    report.zeros = ExcellonZeros::LZ;
    CExcellonDlg dlg(report, true);
    EXPECT_EQ(dlg.Units()->currentText(), QStringLiteral("mm"));
    EXPECT_EQ(dlg.Integers()->value(), 4);
    EXPECT_EQ(dlg.Decimals()->value(), 2);
    EXPECT_EQ(dlg.Zeros()->currentIndex(), 0);
    EXPECT_TRUE(dlg.Slots()->isChecked());

    dlg.Integers()->setValue(0);
    dlg.Decimals()->setValue(0);
    dlg.OnOK();
    // Rejected is also a QDialog's initial result, so this shows that OnOK did not accept the zero
    // digits.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(msgs.Texts(), (std::vector<std::string>{"Chybný počet číslic"}));

    // The same dialog goes on after the refusal; index 0 is inches here and index 1 of the zeros
    // list is TZ.
    dlg.Units()->setCurrentIndex(0);
    dlg.Integers()->setValue(2);
    dlg.Decimals()->setValue(4);
    dlg.Zeros()->setCurrentIndex(1);
    dlg.Slots()->setChecked(false);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const ExcellonOverrides o = dlg.Overrides();
    EXPECT_EQ(o.units, ExcellonUnits::Inch);
    EXPECT_EQ(o.integerDigits, 2);
    EXPECT_EQ(o.decimalDigits, 4);
    EXPECT_EQ(o.zeros, ExcellonZeros::TZ);
    EXPECT_FALSE(o.slotsAsHoles);
}

}  // namespace
