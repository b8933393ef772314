// The editor's dialog commands as a user drives them: the two exports, the
// double click on a hole with the choice and parameters dialogs, the
// settings sheet with the colour picker, the information and hole sets
// dialogs, and "Díry a vrtáky". The dialogs are the real windows; the test
// works their controls where the user would.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "pex/doc/doc_commands.h"
#include "pex/ops/tests/scripted_ui.h"
#include "pex/ui/board_painter.h"
#include "pex/ui/color_dialog.h"
#include "pex/ui/dialog_commands.h"
#include "pex/ui/hole_dialogs.h"
#include "pex/ui/info_dialogs.h"
#include "pex/ui/property_sheet.h"
#include "ui_test_support.h"

namespace {

using ::testing::ElementsAre;

// Each modal dialog the commands open takes the next step, which works the
// dialog and returns its result; with the steps used up the dialog is
// cancelled.
class ModalScript {
  public:
    using Step = std::function<int(QDialog&)>;
    std::deque<Step> steps;
    // Goes up before the script is consulted, so a dialog cancelled for want of a step is counted
    // too. A test can thus prove that a dialog did or did not open.
    int shown = 0;

    int operator()(QDialog& dlg) {
        ++shown;
        dlg.show();
        QApplication::processEvents();
        if (steps.empty()) {
            return QDialog::Rejected;
        }
        // The step leaves the queue before it runs, because it may open a further dialog from
        // inside itself: a swatch in the settings sheet brings up the colour picker, which calls
        // this operator again. The nested call must find the next step at the front, and the
        // running function must not be destroyed by the pop.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(dlg);
    }
};

// Casts through a pointer, so that a wrong dialog gives null and a failure naming the window that
// is up. The throw then leaves the step, since the function has to return a reference and there is
// none to give.
template <class D>
D& As(QDialog& dlg) {
    D* d = dynamic_cast<D*>(&dlg);
    EXPECT_NE(d, nullptr) << "another dialog is up: " << dlg.windowTitle().toStdString();
    if (d == nullptr) {
        throw std::runtime_error("unexpected dialog");
    }
    return *d;
}

// Clicks at the middle of a widget as the user does.
void Click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// Item rectangles are in the coordinates of the list's viewport, so the mouse events go to the
// viewport and not to the list itself. The row must exist and be scrolled into view, or the click
// lands elsewhere.
void ClickRow(QListWidget* list, int row, bool twice = false) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A double click is a click, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    QApplication::processEvents();
}

// Replaces the text of an edit field by typing.
void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    // The text goes in as key presses because setText() passes by a field's validator. Typing is
    // what lets a test see that "2x000" ends up as "2000".
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

std::vector<std::string> Lines(QListWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) {
        lines.push_back(list->item(i)->text().toStdString());
    }
    return lines;
}

// Each test calls StartOnBoard() or Start() first, pushes the steps for the dialogs it expects, in
// the order they open, and then runs a command or double clicks a hole. The steps run while that
// call is still on the stack, so they may capture the test's locals by reference.
class DialogCommandsTest : public EditorTest {
  protected:
    /// The editor on a small board with its drill table (T2 is missing
    /// from it), the operations' dialogs from `ui`, the dialogs of the
    /// commands worked by `modal`.
    void StartOnBoard(const std::string& dri = "board.dri") {
        // T1 drills (1000, 1000) and (5000, 5000), T2 drills (1010, 1000). The T2 hole is just 10
        // mils from the first T1 hole, so that a double click there hits both, while (5000, 5000)
        // stands alone.
        WriteAll(dir.File("board.txt"),
                 "T1\r\nX01000Y01000\r\nX05000Y05000\r\nT2\r\nX01010Y01000\r\n");
        WriteAll(dir.File(dri), "T1C40\r\n");
        app = std::make_unique<CPexApp>(PexAppOptions{&settings, &msgs, &dialogs, &ui});
        ASSERT_TRUE(app->InitInstance({dir.File("board.txt")}, false));
        Frame().resize(800, 600);
        Frame().show();
        // The window has to be up and laid out before holes are mapped to viewport points, clicked
        // or grabbed as pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        // The answer is queued before the command, which asks for the file name while it runs.
        dialogs.openAnswers.push_back(dir.File(dri));
        app->OnOpenDrills();
        QApplication::processEvents();
        auto* commands = Frame().findChild<CDialogCommands*>(QStringLiteral("dialogCommands"));
        ASSERT_NE(commands, nullptr);
        // Passed by reference, so that the commands draw from the very queue the tests fill later
        // and count in the same `shown`. A copy would be taken while the script is still empty.
        commands->m_runModal = std::ref(modal);
    }
    // The index is the position on the board and not the tool number: Set(0) is T1 and Set(1) is
    // T2.
    CHoleSet& Set(std::size_t i) { return *Doc().m_pcb.GetAt(i); }

    /// Where a hole at (x, y) mils appears in the viewport.
    QPoint Expected(int x, int y) {
        // The mapping is fetched anew at each call, so the point fits the view as it stands now.
        // Coordinates go from mils to logical units and from there to device pixels, and the casts
        // cut off the fraction.
        const ViewMapping& m = View().PrepareDC();
        return QPoint(static_cast<int>(m.LogicalToDeviceX(m.MilsToLogicalX(x))),
                      static_cast<int>(m.LogicalToDeviceY(m.MilsToLogicalY(y))));
    }
    void DoubleClick(int x, int y) {
        const QPoint at = Expected(x, y);
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at),
                      View().viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        // sendEvent() delivers at once, so the dialogs the double click opens have run their steps
        // and closed when this returns. The event is built by hand and comes without the presses
        // and releases around it.
        QApplication::sendEvent(View().viewport(), &e);
        QApplication::processEvents();
    }
    QRgb PixelAtHole(int x, int y) {
        QApplication::processEvents();
        const QImage img = Frame().grab().toImage();
        // The picture is of the whole frame, so the viewport point is first mapped to the frame.
        // Image pixels are taken to match widget pixels one to one. The mask drops the alpha byte,
        // which leaves plain RGB to compare.
        return img.pixel(View().viewport()->mapTo(&Frame(), Expected(x, y))) & 0xFFFFFF;
    }

    ScriptedUi ui;
    ModalScript modal;
};

// ---------------------------------------------------------------------------
// Export

TEST_F(DialogCommandsTest, ExportWritesTheFilesNamedAfterTheDocumentsPath) {
    // A table name unlike the board's shows whose path the exported files are named after; with
    // "board.dri" both would give the same names.
    StartOnBoard("tools.dri");
    // The drill table was opened last: the files are named after it.
    EXPECT_EQ(Doc().m_pathName, dir.File("tools.dri"));
    // The one scripted answer for the shift dialog: it opens on zero offsets and is accepted with
    // X moved by 10 mils.
    ui.shift.push_back([](ShiftDlgRules& d) {
        EXPECT_EQ(d.m_x, 0);
        EXPECT_EQ(d.m_y, 0);
        d.m_x = 10;
        return true;
    });
    // The message lists are compared whole below, so anything left from opening the files is
    // cleared first.
    msgs.m_boxes.clear();
    ASSERT_TRUE(Run(cmd::kExportLpkf));
    // (Y + 10, 1000 + 5000 - X)
    EXPECT_EQ(ReadAll(dir.File("toolsD100.spl")), "%\r\nX01010Y05000\r\nX05010Y01000\r\nM30\r\n");
    // T2 has no diameter and still gets its file, under D999. Its hole (1010, 1000) becomes (1000
    // + 10, 6000 - 1010) = (1010, 4990).
    EXPECT_EQ(ReadAll(dir.File("toolsD999.spl")), "%\r\nX01010Y04990\r\nM30\r\n");
    // The unknown diameter is reported, but the export carries on to its closing message.
    EXPECT_EQ(msgs.Texts(), (std::vector<std::string>{"Neznámý průměr vrtáku T2 !",
                                                      "Export souborů pro LPKF hotov"}));
    EXPECT_EQ(msgs.m_boxes.back().icon, MsgIcon::Information);

    ASSERT_TRUE(Run(cmd::kExportHpgl));  // shift dialog cancelled
    // Cancelling the shift does not cancel the export, it just leaves the offset at zero. The T2
    // hole turns to (1000, 4990) mils, and at 5.08 plotter units to the mil that is 5080 and
    // 25349. The 10 mils of the first export would have shown as 5130.
    EXPECT_EQ(ReadAll(dir.File("toolsD999.plt")),
              "IN;\r\nSP1;\r\nLT;\r\nPU 05080 25349;\r\nPD 05080 25349;\r\nPU 05080 25349;\r\n"
              "SP0;\r\n");
    EXPECT_EQ(msgs.Texts().back(), "Export souborů HPGL pro LPKF hotov");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().m_dataModified);
    // The turning and shifting are done for the output alone: the first hole still has its X of
    // 1000, and neither modified flag was raised.
    EXPECT_EQ(Set(0).GetHead()->m_x, 1000);
}

// Only a board is opened here. Information being enabled shows that a document is there, so what
// the two exports lack is the drill table.
TEST_F(DialogCommandsTest, ExportNeedsADrillTable) {
    const std::string board = CopySample();
    Start({board});
    EXPECT_FALSE(Frame().IsEnabled(cmd::kExportLpkf));
    EXPECT_FALSE(Frame().IsEnabled(cmd::kExportHpgl));
    EXPECT_TRUE(Frame().IsEnabled(cmd::kInformation));
}

TEST_F(DialogCommandsTest, GcodeSettingsPageThenExportWithTheChosenBits) {
    StartOnBoard();
    // The size is given in tenths of a mil: 315 is 31.5 mils, or 0.8001 mm. With it both tools
    // have a diameter that can be matched to a bit.
    Doc().m_drills.AddDrill(2, 315);  // 0.8 mm; T1 is 40 mils, 1.016 mm
    std::vector<std::string> refusals;
    modal.steps.push_back([&](QDialog& d) {
        auto& sheet = As<CProperty>(d);
        QTabWidget* tabs = sheet.Tabs();
        EXPECT_EQ(tabs->tabText(3), "G-kód");
        tabs->setCurrentIndex(3);
        CGcodePage* page = sheet.GcodePage();
        EXPECT_EQ(page->Profile()->currentText(), "linuxcnc");
        EXPECT_TRUE(page->UnitsMm()->isChecked());
        EXPECT_EQ(page->Edit(GcodePageRules::IDC_DEPTH)->text(), "-1.8");
        // Index 1 is the grbl profile, as the text of the export message further down confirms.
        page->Profile()->setCurrentIndex(1);
        Type(page->Edit(GcodePageRules::IDC_BITS), "1.0 0.8");
        Type(page->Edit(GcodePageRules::IDC_DEPTH), "5");
        sheet.OnOK();  // refused: the depth lies above the safe height
        // A QDialog's result is Rejected until it is accepted, so this shows that OK did not close
        // the sheet. The page and the focus stay at the field to be corrected.
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        EXPECT_EQ(tabs->currentIndex(), 3);
        EXPECT_TRUE(page->Edit(GcodePageRules::IDC_DEPTH)->hasFocus());
        // Copied at this point, between the refused OK and the good one, so that the check after
        // the command covers the first attempt alone.
        refusals = msgs.Texts();
        // A decimal comma is taken like a point: this is stored as -1.7.
        Type(page->Edit(GcodePageRules::IDC_DEPTH), "-1,7");
        Click(page->Mirror());
        sheet.OnOK();
        return sheet.result();
    });
    msgs.m_boxes.clear();
    ASSERT_TRUE(Run(cmd::kParameters));
    EXPECT_EQ(refusals,
              (std::vector<std::string>{"Hloubka vrtání musí ležet pod bezpečnou výškou."}));
    EXPECT_EQ(Settings().gcodeProfile, 1);
    EXPECT_EQ(Settings().gcodeDepth, -1.7);
    EXPECT_EQ(Settings().gcodeMirror, 1);
    // The list of bits is stored in its own notation and not as typed: "1.0 0.8" comes back as "1
    // 0.8".
    EXPECT_EQ(Settings().drillBits, "1 0.8");

    msgs.m_boxes.clear();
    ASSERT_TRUE(Frame().IsEnabled(cmd::kExportGcode));
    ASSERT_TRUE(Run(cmd::kExportGcode));
    const std::vector<std::string> texts = msgs.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // rfind() with position 0 asks whether the message starts with this text, so whatever follows
    // the T2 line is left unchecked. T1 at 1.016 mm is given the 1 mm bit and T2 at 0.8001 mm the
    // 0.8 mm bit.
    EXPECT_EQ(texts[0].rfind("Export G-kódu pro grbl v mm, zrcadlově pro vrtání ze spodní strany\n"
                             "Soubor: " +
                                 dir.File("board.ngc") +
                                 "\n\nT1  1 mm za T1  (děr: 2)\n"
                                 "T2  0.8 mm za T2  (děr: 1)",
                             0),
              0u)
        << texts[0];
    EXPECT_EQ(texts[1], "Export G-kódu hotov");
    const std::string program = ReadAll(dir.File("board.ngc"));
    // Mirrored about X 1000..5000: the first hole moves to X 5000 (127 mm).
    EXPECT_NE(program.find("; change to T1 1 mm\nM0\n"), std::string::npos) << program;
    // Mirroring changes X alone: 1000 + 5000 - 1000 = 5000 mils is 127 mm, while Y stays at 1000
    // mils, 25.4 mm. The depth is the -1.7 entered on the settings page.
    EXPECT_NE(program.find("G0 X127 Y25.4\nG1 Z-1.7 F60\n"), std::string::npos) << program;
    EXPECT_FALSE(Doc().IsModified());
}

// ---------------------------------------------------------------------------
// Hole editing by double click

TEST_F(DialogCommandsTest, DoubleClickOnOverlappingHolesChoosesThenEdits) {
    StartOnBoard();
    std::vector<std::string> choiceLines;
    modal.steps.push_back([&](QDialog& d) {
        auto& choice = As<CHoleChoiceDlg>(d);
        EXPECT_EQ(choice.windowTitle(), " Výběr díry");
        // The lines are copied out for checking after the command, when the dialog is no longer
        // there to ask.
        choiceLines = Lines(choice.List());
        // The double click on the row accepts the dialog by itself; no OK is pressed before the
        // result is read. Row 1 is the T2 hole.
        ClickRow(choice.List(), 1, true);
        return choice.result();
    });
    modal.steps.push_back([&](QDialog& d) {
        auto& params = As<CHoleParamsDlg>(d);
        EXPECT_EQ(params.windowTitle(), " Parametry díry");
        EXPECT_EQ(params.EditX()->text(), "01010");
        EXPECT_EQ(params.EditY()->text(), "01000");
        EXPECT_EQ(params.List()->currentRow(), 1);  // the hole's own set
        EXPECT_FALSE(params.Selected()->isChecked());
        Type(params.EditX(), "2x000");  // only digits go in
        EXPECT_EQ(params.EditX()->text(), "2000");
        // Moving the hole to another set, like the new X and the tick, is merely chosen here.
        // OnOK() below applies them together.
        ClickRow(params.List(), 0);  // move it to T1
        Click(params.Selected());
        params.OnOK();
        return params.result();
    });
    DoubleClick(1000, 1000);
    EXPECT_EQ(modal.shown, 2);
    EXPECT_EQ(choiceLines, (std::vector<std::string>{"X01000 Y01000  T1         40",
                                                     "X01010 Y01000  T2           ?"}));
    // The T2 hole (1010, 1000) got X 2000, kept its Y and went to the end of T1's holes. Its old
    // set stays on the board, now empty.
    EXPECT_EQ(Points(Set(0)), (std::vector<XY>{{1000, 1000}, {5000, 5000}, {2000, 1000}}));
    EXPECT_TRUE(Set(0).GetTail()->IsSelected());
    EXPECT_TRUE(Set(1).IsEmpty());
    // The right edge still comes from the hole at X 5000, as the edited one moved no further than
    // 2000.
    EXPECT_EQ(Doc().m_pcb.m_maxX, 5000);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().m_dataModified);
    EXPECT_TRUE(Frame().IsEnabled(cmd::kClearSelection));  // the menus follow the selection
    EXPECT_TRUE(Frame().IsEnabled(cmd::kEditUndo));
}

TEST_F(DialogCommandsTest, CancelledChoiceOpensNothingAndDeleteCanBeUndone) {
    StartOnBoard();
    // X 1005 lies midway between the two holes. No step is queued, so the script cancels the
    // choice, and a count of 1 shows that the parameters dialog did not follow.
    DoubleClick(1005, 1000);  // the choice is cancelled
    EXPECT_EQ(modal.shown, 1);

    modal.steps.push_back([](QDialog& d) {
        auto& params = As<CHoleParamsDlg>(d);
        // Delete just marks the hole; it goes when OK is pressed.
        Click(params.Delete());
        params.OnOK();
        return params.result();
    });
    DoubleClick(5000, 5000);  // one hole there: no choice
    // The count runs on from the cancelled choice, so 2 means that one more dialog opened, the
    // parameters.
    EXPECT_EQ(modal.shown, 2);
    EXPECT_EQ(Points(Set(0)), (std::vector<XY>{{1000, 1000}}));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().m_dataModified);
    // The extent is worked out again after the deletion: without (5000, 5000) the largest X is the
    // 1010 of the T2 hole.
    EXPECT_EQ(Doc().m_pcb.m_maxX, 1010);
    ASSERT_TRUE(Frame().Execute(cmd::kEditUndo));  // the hole comes back
    EXPECT_EQ(Points(Set(0)), (std::vector<XY>{{1000, 1000}, {5000, 5000}}));

    DoubleClick(3000, 3000);  // nothing near
    EXPECT_EQ(modal.shown, 2);
}

// ---------------------------------------------------------------------------
// Settings sheet

TEST_F(DialogCommandsTest, SettingsSheetChecksStoresAndResetsTheColours) {
    StartOnBoard();
    // Set before the sheet opens, so that the Options page has to show it as "0.10 mm". The step
    // then picks entry 0, which tells a stored choice from an untouched one.
    Settings().unifround = 1;
    Set(0).m_color = MakeColor(1, 2, 3);  // as if chosen in the hole sets dialog
    std::vector<std::string> refusals;
    modal.steps.push_back([&](QDialog& d) {
        auto& sheet = As<CProperty>(d);
        EXPECT_EQ(sheet.windowTitle(), "Parametry");
        QTabWidget* tabs = sheet.Tabs();
        EXPECT_EQ(tabs->tabText(0), "Data");
        EXPECT_EQ(tabs->tabText(1), "Možnosti");
        EXPECT_EQ(tabs->tabText(2), "Barvy");
        QCheckBox* load = sheet.DataPage()->Box(1107);
        EXPECT_EQ(load->text(), "    Automaticky načíst soubor vrtáků *.dri");
        EXPECT_FALSE(load->isChecked());
        Click(load);

        tabs->setCurrentIndex(1);
        CSetupPage* setup = sheet.SetupPage();
        EXPECT_EQ(setup->Rounding()->currentText(), "0.10 mm");
        EXPECT_EQ(setup->Vicinity()->text(), "3");
        EXPECT_TRUE(setup->UnitsMils()->isChecked());
        // One above the upper limit. The 0 typed later is the lower limit and is accepted, so the
        // range includes its ends.
        Type(setup->Vicinity(), "51");
        tabs->setCurrentIndex(0);  // refused: the sheet stays on the page
        EXPECT_EQ(tabs->currentIndex(), 1);
        sheet.OnOK();  // refused again
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        // Two refusals are expected by now, one from the attempt to change the page and one from
        // OK. Both go through the same check of the page being left.
        refusals = msgs.Texts();
        Type(setup->Vicinity(), "0");
        setup->Rounding()->setCurrentIndex(0);
        Click(setup->UnitsMm());
        sheet.OnOK();
        return sheet.result();
    });
    ASSERT_TRUE(Run(cmd::kParameters));
    EXPECT_EQ(refusals, (std::vector<std::string>{"Zadejte celé číslo mezi 0 a 50.",
                                                  "Zadejte celé číslo mezi 0 a 50."}));
    EXPECT_EQ(Settings().autoDriLoad, 1);
    EXPECT_EQ(Settings().vicinity, 0);
    EXPECT_EQ(Settings().unifround, 0);
    EXPECT_EQ(Settings().cUnits, 1);
    // OK gives up the colour (1, 2, 3) set above. T1 goes back to holeColor, and T2, which has no
    // entry in the drill table, to selColor.
    EXPECT_EQ(Set(0).m_color, Settings().holeColor);  // the standard colours again
    EXPECT_EQ(Set(1).m_color, Settings().selColor);
}

TEST_F(DialogCommandsTest, ColourPickedForTheBackgroundPaintsTheView) {
    StartOnBoard();
    COLORREF before = 0;
    // This step stays active while the two after it run: each double click on the swatch opens a
    // picker, which takes the next step from the queue. The pushes below must therefore be in the
    // order cancel, then accept.
    modal.steps.push_back([&](QDialog& d) {
        auto& sheet = As<CProperty>(d);
        sheet.Tabs()->setCurrentIndex(2);
        CColorSwatch* back = sheet.ColorPage()->Swatch(0);
        before = back->Color();
        EXPECT_EQ(back->geometry(), QRect(170, 12, 30, 18));
        // Cancel in the picker keeps the swatch; OK on white takes it.
        QTest::mouseDClick(back, Qt::LeftButton, {}, back->rect().center());
        EXPECT_EQ(back->Color(), before);
        QTest::mouseDClick(back, Qt::LeftButton, {}, back->rect().center());
        EXPECT_EQ(back->Color(), MakeColor(255, 255, 255));
        sheet.OnOK();
        return sheet.result();
    });
    modal.steps.push_back([](QDialog& d) {
        auto& picker = As<CColorDlg>(d);
        Click(picker.Cell(ColorDlgRules::CellId(3, 0)));  // white, then Cancel
        // A cell was chosen, but the result returned is Rejected, and that alone decides: the
        // swatch must not take the white.
        return QDialog::Rejected;
    });
    modal.steps.push_back([](QDialog& d) {
        auto& picker = As<CColorDlg>(d);
        EXPECT_EQ(picker.windowTitle(), " Barva");
        // Cell 147 shows the current colour. It opens on the swatch's grey, which also proves that
        // nothing of the cancelled picker was kept, and it follows each cell clicked.
        EXPECT_EQ(picker.Cell(147)->Color(), MakeColor(192, 192, 192));
        Click(picker.Cell(ColorDlgRules::CellId(3, 0)));
        EXPECT_EQ(picker.Cell(147)->Color(), MakeColor(255, 255, 255));
        Click(picker.Cell(147));  // the current colour: nothing
        EXPECT_EQ(picker.Color(), MakeColor(255, 255, 255));
        picker.accept();
        return picker.result();
    });
    // No hole is near (3000, 3000), so the pixel there is bare background: grey before the
    // command, white once the new colour has been stored and the view repainted.
    EXPECT_EQ(PixelAtHole(3000, 3000), qRgb(192, 192, 192) & 0xFFFFFF);
    ASSERT_TRUE(Run(cmd::kParameters));
    EXPECT_EQ(before, MakeColor(192, 192, 192));
    EXPECT_EQ(Settings().backColor, MakeColor(255, 255, 255));
    EXPECT_EQ(PixelAtHole(3000, 3000), 0xFFFFFFu);
    EXPECT_EQ(Settings().vicinity, 3);  // the Options page was never shown
}

// ---------------------------------------------------------------------------
// Inspection dialogs

TEST_F(DialogCommandsTest, InformationInBothUnits) {
    StartOnBoard();
    modal.steps.push_back([](QDialog& d) {
        auto& info = As<CInfoDlg>(d);
        using R = InfoDlgRules;
        EXPECT_EQ(info.windowTitle(), "Informace - board.txt");
        EXPECT_TRUE(info.Imperial()->isChecked());
        // The count covers the sets on the board and not the entries of the drill table, so T2 is
        // included. Its one hole falls into the class of unknown sizes.
        EXPECT_EQ(info.Field(R::IDC_DRILL_COUNT)->text(), "2");
        EXPECT_EQ(info.Field(R::IDC_HOLE_COUNT)->text(), "3");
        EXPECT_EQ(info.Field(R::IDC_BOARD_MAX_X)->text(), "5000");
        EXPECT_EQ(info.Field(R::IDC_CLASS_UNKNOWN)->text(), "1");
        EXPECT_EQ(info.Field(R::IDC_CLASS_64)->text(), "2");
        EXPECT_EQ(info.Field(R::IDC_CLASS_06)->text(), "0");
        EXPECT_EQ(Lines(info.List()), (std::vector<std::string>{" T1\t     40\t        2",
                                                                " T2\t       ?\t        1"}));
        EXPECT_EQ(info.SetGroup()->title(), "Vrták - T1");
        ClickRow(info.List(), 1);
        EXPECT_EQ(info.SetGroup()->title(), "Vrták - T2");
        Click(info.Metric());
        // Changing the units writes the list's texts anew but must keep the chosen row, or the
        // group beside it would jump back to T1.
        EXPECT_EQ(info.List()->currentRow(), 1);
        EXPECT_EQ(info.Field(R::IDC_BOARD_MAX_X)->text(), "127");
        // 40 mils are 1.016 mm, shown with two decimals; the board's 5000 mils come out as an even
        // 127 mm.
        EXPECT_EQ(info.List()->item(0)->text(), " T1\t    1.02\t        2");
        Click(info.findChild<QPushButton*>(QStringLiteral("button1")));
        return info.result();
    });
    ASSERT_TRUE(Run(cmd::kInformation));
    EXPECT_EQ(modal.shown, 1);
}

TEST_F(DialogCommandsTest, HoleSetsDialogShowsHidesAndColours) {
    StartOnBoard();
    modal.steps.push_back([&](QDialog& d) {
        auto& sets = As<CHoleSetsDlg>(d);
        using R = HoleSetsDlgRules;
        EXPECT_EQ(sets.windowTitle(), " Sada děr - T1");
        EXPECT_EQ(Lines(sets.List()),
                  (std::vector<std::string>{" T1\t   40           2", " T2\t     ?           1"}));
        EXPECT_EQ(sets.Field(R::IDC_MAX_X)->text(), "  5000");
        EXPECT_TRUE(sets.Visible()->isChecked());

        Click(sets.Button(R::IDC_HIDE_ALL));
        EXPECT_FALSE(sets.Visible()->isChecked());
        // Read while the dialog is still open: the buttons act on the board at once and do not
        // wait for OK.
        EXPECT_FALSE(Set(0).m_visible || Set(1).m_visible);
        // The frame paints itself into the picture, so the dialog lying over it does not get in
        // the way. Background where T1 has a hole means that the hidden set is no longer drawn.
        EXPECT_EQ(PixelAtHole(5000, 5000), PixelOf(Settings().backColor) & 0xFFFFFF);

        ClickRow(sets.List(), 1);
        EXPECT_EQ(sets.windowTitle(), " Sada děr - T2");
        // The tick works on the row chosen in the list, so T2 comes back while T1 stays hidden.
        Click(sets.Visible());
        EXPECT_TRUE(Set(1).m_visible);
        EXPECT_FALSE(Set(0).m_visible);
        Click(sets.Button(R::IDC_SHOW_ALL));
        EXPECT_TRUE(sets.Visible()->isChecked());
        EXPECT_TRUE(Set(0).m_visible);

        // Opens the picker from within this step, so the step pushed below runs here and has
        // finished before the next line.
        Click(sets.Button(R::IDC_COLOR));  // the picker: red
        EXPECT_EQ(Set(1).m_color, MakeColor(255, 0, 0));
        Click(sets.Button(R::IDC_STANDARD_COLORS));
        EXPECT_EQ(Set(1).m_color, Settings().selColor);
        Click(sets.Button(1));
        return sets.result();
    });
    modal.steps.push_back([](QDialog& d) {
        auto& picker = As<CColorDlg>(d);
        Click(picker.Cell(ColorDlgRules::CellId(0, 1)));
        picker.accept();
        return picker.result();
    });
    ASSERT_TRUE(Run(cmd::kHoleSets));
    EXPECT_EQ(modal.shown, 2);
    // Visibility and colours belong to the display and not to the data, so the document stays
    // unmodified and there is nothing to undo.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Frame().IsEnabled(cmd::kEditUndo));
}

TEST_F(DialogCommandsTest, HolesAndDrillsIsNotAvailable) {
    StartOnBoard();
    msgs.m_boxes.clear();
    // The command counts as carried out although it only puts up a message; no dialog may open.
    ASSERT_TRUE(Run(cmd::kHolesAndDrills));
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Na funkci se pracuje");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(modal.shown, 0);
}

}  // namespace
