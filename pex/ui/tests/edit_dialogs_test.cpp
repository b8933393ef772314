// The edit menu's dialogs and progress windows as the user sees them: texts,
// initial values, typing, refusals with the focus on the offending field,
// the final figures of the progress windows, and the commands run through
// the main window.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "pex/doc/doc_commands.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/subopt.h"
#include "pex/ops/tests/scripted_ui.h"
#include "pex/ui/command_table.h"
#include "pex/ui/edit_dialogs.h"
#include "pex/ui/progress_windows.h"
#include "pex/ui/qt_operation_ui.h"
#include "ui_test_support.h"

namespace {

using ::testing::ElementsAre;

// Literals here are UTF-8, while widget texts are QString. The helpers that return std::string go
// the other way with toStdString, which also yields UTF-8, so their results compare with plain
// literals.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Replaces the text of an edit field by typing.
void Type(QLineEdit* edit, const char* text) {
    // A failed ASSERT leaves this helper and not the calling test, which then runs on. The macro
    // also requires a function that returns void.
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    // Deleting the selection first means that an empty `text` leaves the field empty, since
    // keyClicks would then send nothing. The characters go in as key presses, so the field's own
    // input filter sees them, unlike with setText.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, Utf8(text));
}

// Clicks a button where the user would: near its left end, on the indicator
// of a check box or radio button that the layout made wider than its text.
void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    const QRect r = button->rect();
    // The smaller of 10 and the centre keeps the point inside a narrow button. A width of 100 has
    // its centre at 49 and is clicked at 10; a width of 12 has it at 5 and is clicked there.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(std::min(10, r.center().x()), r.center().y()));
    // Lets events posted by the click be handled before the caller checks the outcome.
    QApplication::processEvents();
}

// The strings keep the tab between the set and its diameter, as in " T1\t0.80", so expected values
// must contain it too.
std::vector<std::string> Lines(const QListWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) {
        lines.push_back(list->item(i)->text().toStdString());
    }
    return lines;
}

// The texts of the labels of a dialog, top to bottom as they were made.
std::vector<std::string> LabelTexts(const QWidget& dlg) {
    std::vector<std::string> texts;
    // findChildren also goes down into nested widgets such as group boxes. In a progress window
    // the value fields are labels as well and appear among the captions.
    for (const QLabel* l : dlg.findChildren<QLabel*>()) {
        texts.push_back(l->text().toStdString());
    }
    return texts;
}

// Whether field `id` has the focus with its whole text selected.
::testing::AssertionResult FocusedAndSelected(const CEditDlg& dlg, int id) {
    // The result is an AssertionResult and not a bool, so that a failure says which of the three
    // conditions did not hold and what was found instead.
    QLineEdit* edit = dlg.Edit(id);
    if (edit == nullptr) {
        return ::testing::AssertionFailure() << "no field " << id;
    }
    // focusWidget is null while no window of the application is active, so this check is
    // meaningful only after Open has waited for activation.
    if (QApplication::focusWidget() != edit) {
        QWidget* f = QApplication::focusWidget();
        return ::testing::AssertionFailure()
               << "focus on " << (f != nullptr ? f->objectName().toStdString() : "nothing");
    }
    // An empty field passes, because its selected text and its text are both empty. The refusals
    // of an empty step or distance rely on this.
    if (edit->selectedText() != edit->text()) {
        return ::testing::AssertionFailure() << "selected \"" << edit->selectedText().toStdString()
                                             << "\" of \"" << edit->text().toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

class EditDialogTest : public ::testing::Test {
  protected:
    /// Shows the dialog, as the modal run would, so that focus works.
    void Open(QDialog& dlg) {
        dlg.show();
        // Showing alone is not enough: the window system activates the window later, and until
        // then the focus checks would find nothing. On a timeout only Open is left, with the
        // failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    // `msgs` has to stand before `scope`, which is given its address. Members are destroyed in
    // reverse order, so the scope ends while the message recorder still exists.
    RecordingMessages msgs;
    AppContextScope scope{&msgs};
    ScriptedUi ui;
};

// ---------------------------------------------------------------------------
// Size correction

TEST_F(EditDialogTest, CorrectionShowsOneHundredPercentAndWritesTheCleanedTextsBack) {
    // The test reads the outcome from `rules` after OK, so the dialog works on this very object.
    // It is declared first and thus outlives the dialog.
    CorrectionDlgRules rules;
    CCorrectionDlg dlg(rules, ui);
    Open(dlg);
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Korekce rozměrů X a Y"));
    EXPECT_THAT(LabelTexts(dlg), ElementsAre("Korekce osy  X  [ % ]", "Korekce osy  Y  [ % ]"));
    using R = CorrectionDlgRules;
    // The initial number is padded with leading spaces to eight characters, two before the six of
    // "100.00".
    EXPECT_EQ(dlg.Edit(R::IDC_PERCENT_X)->text(), "  100.00");
    EXPECT_EQ(dlg.Edit(R::IDC_PERCENT_Y)->text(), "  100.00");
    EXPECT_TRUE(dlg.Edit(R::IDC_PERCENT_X)->alignment() & Qt::AlignRight);

    Type(dlg.Edit(R::IDC_PERCENT_X), " 99,5 ");  // any characters can be typed
    Type(dlg.Edit(R::IDC_PERCENT_Y), "12a");
    // OnOK is called directly, as the OK button would cause it to run. X is acceptable here and Y
    // is not, so this attempt must end with a message and the window still open.
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Nesprávně zadaná hodnota"});
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
    // X has been rewritten although the dialog was refused because of Y: the spaces are gone and
    // the decimal comma has become a point. The correction of Y can therefore start from a cleaned
    // X.
    EXPECT_EQ(dlg.Edit(R::IDC_PERCENT_X)->text(), "99.5");
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_PERCENT_Y));

    Type(dlg.Edit(R::IDC_PERCENT_Y), "50");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(rules.m_percentX, 99.5f);
    EXPECT_FLOAT_EQ(rules.m_percentY, 50.0f);
}

// ---------------------------------------------------------------------------
// Panelization

class PanelDialogTest : public EditDialogTest {
  protected:
    void SetUp() override {
        CHoleSet* s = pcb.AddSet(1);
        s->AddHole(1000, 500);
        s->AddHole(3000, 1500);
        // The bounds are computed once both holes are in. They give an extent of 3000 - 1000 =
        // 2000 by 1500 - 500 = 1000, and these two numbers are the step presets the tests below
        // expect.
        pcb.CalcBounds();
    }
    CPcb pcb;
};

TEST_F(PanelDialogTest, PresetsAreTheExtentAndOneMotif) {
    PanelDlgRules rules(pcb);
    CPanelDlg dlg(rules, ui);
    Open(dlg);
    using R = PanelDlgRules;
    EXPECT_EQ(dlg.windowTitle(), " Panelizace");
    EXPECT_EQ(dlg.Edit(R::IDC_STEP_X)->text(), "2000");
    EXPECT_EQ(dlg.Edit(R::IDC_COUNT_X)->text(), "1");
    EXPECT_EQ(dlg.Edit(R::IDC_STEP_Y)->text(), "1000");
    EXPECT_EQ(dlg.Edit(R::IDC_COUNT_Y)->text(), "1");
    EXPECT_TRUE(dlg.Mils()->isChecked());
    EXPECT_EQ(dlg.Mils()->text(), "     miles");
    EXPECT_EQ(dlg.Hundredths()->text(), "0.01 mm");
    EXPECT_EQ(dlg.findChild<QGroupBox*>()->title(), "Jednotky posuvu");
    EXPECT_THAT(LabelTexts(dlg), ElementsAre("Posuv ve směru osy X", "Počet kopií v ose X",
                                             "Posuv ve směru osy Y", "Počet kopií v ose Y"));
    Type(dlg.Edit(R::IDC_COUNT_X), "-3x");  // only digits can be typed
    EXPECT_EQ(dlg.Edit(R::IDC_COUNT_X)->text(), "3");
}

// Each refusal names the field that gets the focus.
struct PanelRefusal {
    const char* stepX;
    const char* countX;
    const char* stepY;
    const char* countY;
    // Serves both as the message expected in the box and as the trace that tells the rows apart
    // when one fails.
    const char* text;
    // Control id of the field that must hold the focus, with its text selected, after the refusal.
    int focus;
};

TEST_F(PanelDialogTest, ARefusalFocusesTheFieldItNames) {
    using R = PanelDlgRules;
    // A single motif needs a zero step and several need a non-zero one. The presets break this on
    // both axes, and X is the one reported. The second row has a valid Y, step 0 with one motif,
    // so that its zero X count is the sole reason for refusal; the third row has a valid X and two
    // motifs in Y without a step.
    const PanelRefusal cases[] = {
        {"2000", "1", "1000", "1", R::kOneMotifZeroStep, R::IDC_STEP_X},  // the presets
        {"500", "0", "0", "1", R::kZeroCount, R::IDC_COUNT_X},
        {"500", "2", "0", "2", R::kZeroStepOneMotif, R::IDC_STEP_Y},
        {"500", "2", "0", "-1", R::kNegativeCount, R::IDC_COUNT_Y},
        {"500", "2", "x", "1", kBadIntegerText, R::IDC_STEP_Y},
        {"", "2", "0", "1", kBadIntegerText, R::IDC_STEP_X},
    };
    for (const PanelRefusal& c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder belongs to the fixture and outlives each round, so it is emptied to leave
        // just the box of the current row. Rules and dialog are made anew for the same reason.
        msgs.m_boxes.clear();
        PanelDlgRules rules(pcb);
        CPanelDlg dlg(rules, ui);
        Open(dlg);
        // Set as the program would: a minus sign or a letter cannot be typed.
        dlg.Edit(R::IDC_STEP_X)->setText(c.stepX);
        dlg.Edit(R::IDC_COUNT_X)->setText(c.countX);
        dlg.Edit(R::IDC_STEP_Y)->setText(c.stepY);
        dlg.Edit(R::IDC_COUNT_Y)->setText(c.countY);
        dlg.OnOK();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(msgs.Texts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(FocusedAndSelected(dlg, c.focus));
    }
}

TEST_F(PanelDialogTest, AShortStepAsksAndNoReturnsToTheStep) {
    using R = PanelDlgRules;
    PanelDlgRules rules(pcb);
    CPanelDlg dlg(rules, ui);
    Open(dlg);
    // 300 mils are 300 * 0.0254 = 7.62 mm, which is under the 10 mm named in the question. Y keeps
    // its preset of one motif, so its step has to be 0 or the dialog would be refused before
    // asking.
    Type(dlg.Edit(R::IDC_STEP_X), "300");
    Type(dlg.Edit(R::IDC_COUNT_X), "2");
    Type(dlg.Edit(R::IDC_STEP_Y), "0");
    // The answers are used up in order, one for each box: No for the first OnOK, which keeps the
    // dialog open, and Yes for the second, which closes it.
    msgs.m_answers = {MsgAnswer::No, MsgAnswer::Yes};
    dlg.OnOK();
    // An ASSERT, because the next lines index the first box and must not run without one.
    ASSERT_EQ(msgs.m_boxes.size(), 1u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Posuv meší než 10 mm ! Pokračovat ?");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(msgs.m_boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_STEP_X));

    dlg.Hundredths()->setChecked(true);  // 300 hundredths of a millimetre: still short
    dlg.OnOK();
    EXPECT_EQ(msgs.m_boxes.size(), 2u);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rules.m_units, 1);
    EXPECT_EQ(rules.m_stepX, 300);
    // The number typed stays 300 but now means 3 mm, and 3 / 0.0254 = 118.1 gives 118 mils. The
    // stored step keeps the chosen unit; StepXMils does the conversion.
    EXPECT_EQ(rules.StepXMils(), 118);
    EXPECT_EQ(rules.m_countX, 2);
}

// ---------------------------------------------------------------------------
// Duplicate check parameters

TEST_F(EditDialogTest, DuplicityReadsTheDistanceAndTheRemoveBox) {
    DuplicityDlgRules rules;
    CDuplicityDlg dlg(rules, ui);
    Open(dlg);
    using R = DuplicityDlgRules;
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Kontrola a mazání duplicit "));
    EXPECT_EQ(dlg.Remove()->text(), Utf8("  Odstranit nalezené duplicity"));
    EXPECT_FALSE(dlg.Remove()->isChecked());
    EXPECT_EQ(dlg.Edit(R::IDC_DISTANCE)->text(), "0");
    EXPECT_THAT(LabelTexts(dlg), ElementsAre("Kontrolovat do vzdálenosti"));

    // An empty text is not taken as zero: it is refused as a bad unsigned number, and the distance
    // keeps the focus.
    dlg.Edit(R::IDC_DISTANCE)->clear();
    dlg.OnOK();
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kBadUnsignedText});
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_DISTANCE));

    // The minus sign does not reach the value, since the distance read below is 12.
    Type(dlg.Edit(R::IDC_DISTANCE), "-12");
    Click(dlg.Remove());
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rules.m_distance, 12u);
    EXPECT_EQ(rules.m_remove, 1);
}

TEST_F(EditDialogTest, PathOptimisationTakesOneToSixHundredSeconds) {
    PathOptDlgRules rules;
    CPathOptDlg dlg(rules, ui);
    Open(dlg);
    using R = PathOptDlgRules;
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Optimalizace trasy"));
    EXPECT_EQ(dlg.Edit(R::IDC_SECONDS)->text(), "2");
    // The field has the focus with its preset selected as soon as the window opens, so the first
    // digit typed replaces the 2.
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_SECONDS));
    EXPECT_THAT(LabelTexts(dlg), ElementsAre("Doba optimalizace v sekundách"));

    // One above the upper limit, to pin the boundary: 600 is the largest value the message allows.
    Type(dlg.Edit(R::IDC_SECONDS), "601");
    dlg.OnOK();
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Zadejte celé číslo mezi 1 a 600."});
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_SECONDS));
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    Type(dlg.Edit(R::IDC_SECONDS), "30");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rules.m_seconds, 30u);
}

// The window takes its events whenever the run reports, so that a click on
// Cancel reaches the run at its next report.
TEST_F(EditDialogTest, PathOptimisationWindowShowsTheLengthsAndCancelStopsTheRun) {
    // The window shows itself when constructed, so there is no call of show() before the wait.
    CPathOptProgressDlg dlg;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    using T = PathOptProgressTexts;
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Optimalizace trasy"));
    // Report returns true while the run may go on and false once it has to stop; the optimiser
    // learns of a cancel through this value.
    EXPECT_TRUE(dlg.Report(169360, 138328));
    EXPECT_EQ(dlg.Value(T::IDC_START)->text(), "169360");
    EXPECT_EQ(dlg.Value(T::IDC_CURRENT)->text(), "138328");
    // The share saved is (169360 - 138328) / 169360 = 31032 / 169360 = 0.1832, shown with one
    // decimal as 18.3 %.
    EXPECT_EQ(dlg.Value(T::IDC_SAVED)->text(), "18.3 %");
    Click(dlg.CancelButton());
    EXPECT_FALSE(dlg.Report(169360, 138000));

    CPathOptProgressDlg closed;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&closed));
    // Closing the window counts as Cancel. The next report returns false, yet the window stays
    // visible, so the run does not lose it while still at work.
    closed.close();
    EXPECT_FALSE(closed.Report(1, 1));
    EXPECT_TRUE(closed.isVisible());
}

// ---------------------------------------------------------------------------
// Control holes and order number

TEST_F(EditDialogTest, ControlHolesStartAtTheOriginWithSpacing400) {
    ControlHolesDlgRules rules;
    CControlHolesDlg dlg(rules, ui);
    Open(dlg);
    using R = ControlHolesDlgRules;
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Kontrolní díry"));
    EXPECT_EQ(dlg.Edit(R::IDC_X)->text(), "0");
    EXPECT_EQ(dlg.Edit(R::IDC_Y)->text(), "0");
    EXPECT_EQ(dlg.Edit(R::IDC_SPACING)->text(), "400");
    EXPECT_TRUE(dlg.Orientation(0)->isChecked());
    const char* radios[] = {"     0°", "   90°", " 180°", " 270°"};
    // The ids do not follow the order of the angles in one sequence, so they are listed and not
    // computed from the index. Index i stands for i * 90 degrees and is also the value stored in
    // m_orientation.
    const int ids[] = {1154, 1118, 1119, 1120};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dlg.Orientation(i)->text(), Utf8(radios[i]));
        EXPECT_EQ(dlg.Orientation(i)->objectName(), ControlName("radio", ids[i]));
    }
    std::vector<std::string> groups;
    for (const QGroupBox* g : dlg.findChildren<QGroupBox*>()) {
        groups.push_back(g->title().toStdString());
    }
    EXPECT_THAT(groups, ElementsAre("Poloha [miles]", "Orientace"));
    EXPECT_THAT(LabelTexts(dlg), ElementsAre("X", "Y", "Vzdálenost mezí dírami [miles]"));

    Type(dlg.Edit(R::IDC_SPACING), "4x");  // any characters, but it must be an integer
    dlg.OnOK();
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kBadIntegerText});
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_SPACING));

    // The spacing may be negative and keeps its sign. X drops the minus sign typed between its
    // digits, so "1-00" closes up to 100.
    Type(dlg.Edit(R::IDC_SPACING), "-250");
    Type(dlg.Edit(R::IDC_X), "1-00");
    Click(dlg.Orientation(3));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rules.m_spacing, -250);
    EXPECT_EQ(rules.m_x, 100);
    EXPECT_EQ(rules.m_orientation, 3);
}

class OrderNumberDialogTest : public EditDialogTest {
  protected:
    void SetUp() override {
        // T1 has a hole and a drill, T7 has neither. The list must offer both, with a question
        // mark where the drill table has no diameter. The 315 given for T1 is in tenths of a mil:
        // 31.5 * 0.0254 = 0.80 mm.
        pcb.AddSet(1)->AddHole(0, 0);
        pcb.AddSet(7);
        drills.AddDrill(1, 315);
    }
    CPcb pcb;
    CDrillSet drills;
};

TEST_F(OrderNumberDialogTest, TypedLettersBecomeUpperCaseAndOthersAreRefused) {
    OrderNumberDlgRules rules(pcb, &drills);
    COrderNumberDlg dlg(rules, ui);
    Open(dlg);
    using R = OrderNumberDlgRules;
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Označení PCB"));
    EXPECT_THAT(Lines(dlg.Sets()), ElementsAre(" T1\t0.80", " T7\t?"));
    EXPECT_EQ(SelectedRow(dlg.Sets()), 0);
    EXPECT_EQ(dlg.Edit(R::IDC_TEXT)->text(), "");
    EXPECT_TRUE(dlg.Orientation(0)->isChecked());
    EXPECT_THAT(LabelTexts(dlg), ElementsAre("Text", "X", "Y", "Přidat do sady"));

    // Typing turns the letters into capitals but does not judge them. The check comes with OK,
    // where the final A of "PMH 12A" is refused with a beep and a box, while "PMH 12" passes
    // further down.
    Type(dlg.Edit(R::IDC_TEXT), "pmh 12a");
    EXPECT_EQ(dlg.Edit(R::IDC_TEXT)->text(), "PMH 12A");
    dlg.OnOK();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{R::kBadCharacter});
    EXPECT_TRUE(FocusedAndSelected(dlg, R::IDC_TEXT));

    // The refusal left the whole text selected, and Backspace would now delete all of it. End
    // drops the selection first, so that just the last character goes.
    QTest::keyClick(dlg.Edit(R::IDC_TEXT), Qt::Key_End);
    QTest::keyClick(dlg.Edit(R::IDC_TEXT), Qt::Key_Backspace);
    Type(dlg.Edit(R::IDC_X), "1000");
    // The second row is set T7. The rules must store the set's number, 7, and not the row index,
    // 1.
    SelectRow(dlg.Sets(), 1);
    Click(dlg.Orientation(1));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rules.m_text, "PMH 12");
    EXPECT_EQ(rules.m_x, 1000);
    EXPECT_EQ(rules.m_t, 7);
    EXPECT_EQ(rules.m_orientation, 1);
}

TEST_F(OrderNumberDialogTest, AnEmptyTextClosesAsCancelled) {
    OrderNumberDlgRules rules(pcb, &drills);
    COrderNumberDlg dlg(rules, ui);
    Open(dlg);
    // With no text there is nothing to place, so OK ends the dialog as Cancel would, without a
    // message or a refusal.
    dlg.OnOK();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(msgs.m_boxes.empty());
}

// ---------------------------------------------------------------------------
// Pre-drilling

TEST_F(EditDialogTest, PredrillButtonsMoveLinesAndOkCollectsTheHoles) {
    CPcb pcb;
    CDrillSet drills;
    pcb.AddSet(1)->AddHole(10, 10);
    pcb.AddSet(2)->AddHole(20, 20);
    CHoleSet* large = pcb.AddSet(3);
    large->AddHole(30, 30);
    large->AddHole(31, 31);
    // Sizes are in tenths of a mil: 315, 394 and 1181 give 0.80, 1.00 and 3.00 mm in the lists
    // below.
    drills.AddDrill(1, 315);
    drills.AddDrill(2, 394);
    drills.AddDrill(3, 1181);
    PredrillDlgRules rules(pcb, &drills);
    CPredrillDlg dlg(rules, ui);
    Open(dlg);
    using R = PredrillDlgRules;
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Předvrtání děr velkých průměrů"));
    EXPECT_THAT(LabelTexts(dlg),
                ElementsAre("Použité vrtáky", "Předvrtat vrtákem", "Budou předvrtány"));
    EXPECT_EQ(dlg.Button(R::IDC_SET_PREDRILL)->text(), Utf8("Předvrták"));
    EXPECT_EQ(dlg.Button(R::IDC_ADD)->text(), Utf8("Přidat"));
    EXPECT_EQ(dlg.Button(R::IDC_REMOVE)->text(), "Odebrat");
    EXPECT_THAT(Lines(dlg.Used()), ElementsAre(" T1\t0.80", " T2\t1.00", " T3\t3.00"));
    // The dialog starts with a proposal: T3, the largest, is already in the list to pre-drill and
    // T2 is the pre-drill. The buttons then replace both choices.
    EXPECT_THAT(Lines(dlg.ToPredrill()), ElementsAre(" T3\t3.00"));
    EXPECT_EQ(SelectedRow(dlg.Used()), 0);
    EXPECT_EQ(SelectedRow(dlg.ToPredrill()), 0);
    QLineEdit* line = dlg.Edit(R::IDC_PREDRILL_LINE);
    EXPECT_TRUE(line->isReadOnly());
    // The pre-drill line separates set and diameter with spaces, where the list lines have a tab.
    // Rules and dialog exchange this exact string, so the number of spaces matters.
    EXPECT_EQ(line->text(), " T2          1.00");

    SelectRow(dlg.Used(), 0);
    Click(dlg.Button(R::IDC_SET_PREDRILL));
    EXPECT_EQ(line->text(), " T1          0.80");
    // Add takes the line selected in the list of used drills, here T2, and puts it at the end of
    // the other list.
    SelectRow(dlg.Used(), 1);
    Click(dlg.Button(R::IDC_ADD));
    Click(dlg.Button(R::IDC_ADD));  // the second time selects the line that is there
    EXPECT_THAT(Lines(dlg.ToPredrill()), ElementsAre(" T3\t3.00", " T2\t1.00"));
    EXPECT_EQ(SelectedRow(dlg.ToPredrill()), 1);
    SelectRow(dlg.ToPredrill(), 0);
    Click(dlg.Button(R::IDC_REMOVE));
    EXPECT_THAT(Lines(dlg.ToPredrill()), ElementsAre(" T2\t1.00"));
    // After a removal no line is selected, so a second click on Remove has no line to act on until
    // the user picks one.
    EXPECT_EQ(SelectedRow(dlg.ToPredrill()), -1);

    // OK is pressed through its real button, the one with control id 1, so the connection from the
    // button to the check is tested as well.
    Click(dlg.findChild<QPushButton*>(ControlName("button", 1)));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(rules.m_predrillLine, " T1          0.80");
    ASSERT_NE(rules.m_collection, nullptr);
    // The collection follows the list as edited: T2's one hole is in it, and the two of T3,
    // removed from the list, are not.
    EXPECT_THAT(Points(*rules.m_collection), ElementsAre(XY{20, 20}));
}

// ---------------------------------------------------------------------------
// Progress windows

std::string TextOf(const CProgressDlg& dlg, int id) {
    const QLabel* label = dlg.Value(id);
    // A label that does not exist yields a text no test expects, so the comparison fails readably
    // where a null pointer would crash.
    return label != nullptr ? label->text().toStdString() : "(none)";
}

TEST_F(EditDialogTest, SuboptWindowShowsTheFinalFiguresOfTheRun) {
    using T = SuboptDlgTexts;
    CPcb pcb;
    CHoleSet* a = pcb.AddSet(4);
    for (int i = 0; i < 300; ++i) {
        // The multipliers scatter the holes over 0 to 999 on both axes while giving the same board
        // on each run. As 37 and 1000 have no common factor, the 300 x values all differ.
        a->AddHole(i * 37 % 1000, i * 91 % 1000);
    }
    pcb.AddSet(9)->AddHole(5, 5);
    pcb.AddSet(12);  // empty: its box comes last

    CSuboptDlg dlg;
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.windowTitle(), " Suboptimalizace");
    // Until figures are set, the value labels show these fixed texts.
    EXPECT_EQ(TextOf(dlg, T::IDC_TOTAL), "sum");
    EXPECT_EQ(TextOf(dlg, T::IDC_RUN_DONE), "done");
    EXPECT_EQ(TextOf(dlg, T::IDC_SET_LABEL), "Počet děr v sadě Txyz");
    EXPECT_EQ(TextOf(dlg, T::IDC_SET_TOTAL), "sum");
    EXPECT_EQ(TextOf(dlg, T::IDC_SET_DONE), "done");

    // 300 holes in T4, one in T9 and none in T12 make 301.
    dlg.SetTotal(static_cast<std::int64_t>(pcb.HoleCount()));
    dlg.SetRunDone(0);
    // One run object goes through the three sets, so the run's count grows from set to set. The
    // set's own figures start again with each, which is why the window ends with 301 for the run
    // and 0 for T12.
    SuboptRun run{&dlg, 0, true};
    for (CHoleSet& set : pcb) {
        OptimizeSet(set, run);
    }
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kEmptySetText});
    EXPECT_EQ(TextOf(dlg, T::IDC_TOTAL), "301");
    EXPECT_EQ(TextOf(dlg, T::IDC_RUN_DONE), "301");
    EXPECT_EQ(TextOf(dlg, T::IDC_SET_LABEL), "Počet děr v sadě T12");
    EXPECT_EQ(TextOf(dlg, T::IDC_SET_TOTAL), "0");
    EXPECT_EQ(TextOf(dlg, T::IDC_SET_DONE), "0");
    EXPECT_EQ(dlg.Bar(T::IDC_RUN_BAR)->maximum(), 301);
    EXPECT_EQ(dlg.Bar(T::IDC_RUN_BAR)->value(), 301);
    // An empty set's bar stays a bar, not a busy indicator.
    EXPECT_EQ(dlg.Bar(T::IDC_SET_BAR)->maximum(), 1);
    EXPECT_EQ(dlg.Bar(T::IDC_SET_BAR)->value(), 0);
}

TEST_F(EditDialogTest, ProgressBarsFollowCountsBeyondTheirIntRange) {
    using T = SuboptDlgTexts;
    CSuboptDlg dlg;
    // An int ends at 2147483647, so neither the total nor half of it fits a QProgressBar. The
    // labels must still show the full counts.
    const std::int64_t total = 6'000'000'000;
    dlg.SetTotal(total);
    dlg.SetRunDone(total / 2);
    // Brings the latest counts into the window before they are read.
    dlg.Flush();
    const QProgressBar* bar = dlg.Bar(T::IDC_RUN_BAR);
    EXPECT_EQ(TextOf(dlg, T::IDC_TOTAL), "6000000000");
    EXPECT_EQ(TextOf(dlg, T::IDC_RUN_DONE), "3000000000");
    // The bar has to be scaled down, so its proportion is tested and not its values. The cast to
    // double keeps the division from giving 0, and the tolerance leaves room for rounding in the
    // scaling.
    EXPECT_NEAR(static_cast<double>(bar->value()) / bar->maximum(), 0.5, 1e-6);
}

TEST_F(EditDialogTest, DupSearchWindowTurnsIntoTheModalSummary) {
    using T = DupSearchDlgTexts;
    CPcb pcb;
    CHoleSet* a = pcb.AddSet(1);
    // With a distance of 10, (8, 0) is a duplicate of (0, 0). (16, 0) is 8 from that duplicate but
    // 16 from (0, 0), and it is not counted. Together with (500, 500), which occurs again in T2,
    // this makes 2.
    AddPoints(*a, {{0, 0}, {8, 0}, {16, 0}, {500, 500}});
    AddPoints(*pcb.AddSet(2), {{500, 500}});

    bool summaryChecked = false;
    // This function takes the place of the modal run. It may refer to `dlg` inside the declaration
    // of `dlg` because it is called from ShowSummary, when the object is complete.
    CDupSearchDlg dlg(nullptr, [&](QDialog& d) {
        EXPECT_EQ(&d, &dlg);
        EXPECT_TRUE(d.isModal());
        d.show();
        QApplication::processEvents();
        EXPECT_FALSE(dlg.Bar(T::IDC_BAR)->isVisible());
        EXPECT_TRUE(dlg.OkButton()->isVisible());
        EXPECT_EQ(TextOf(dlg, T::IDC_TOTAL), "5");
        EXPECT_EQ(TextOf(dlg, T::IDC_CHECKED), "5");
        EXPECT_EQ(TextOf(dlg, T::IDC_FOUND), "2");
        // The expectations above would pass unnoticed if the function were never called; this flag
        // proves that it was.
        summaryChecked = true;
        Click(dlg.OkButton());
        return d.result();
    });
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.windowTitle(), Utf8(" Hledání duplicit"));
    EXPECT_FALSE(dlg.OkButton()->isVisible());
    EXPECT_TRUE(dlg.Bar(T::IDC_BAR)->isVisible());
    EXPECT_THAT(LabelTexts(dlg),
                ElementsAre("Celkový počet děr v souboru", "sum", "Počet zkontrolovaných děr",
                            "checked", "Počet nalezených duplicit", "dupcount"));

    const DupCounts counts = SearchDuplicates(pcb, 10, true, &dlg, &ui);
    EXPECT_EQ(counts.found, 2);
    EXPECT_EQ(dlg.Bar(T::IDC_BAR)->value(), 5);
    dlg.ShowSummary();
    EXPECT_TRUE(summaryChecked);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------------------
// The commands through the main window

// Each modal window the commands open takes the next step, which works it
// and returns its result; with the steps used up it is cancelled.
class ModalScript {
  public:
    using Step = std::function<int(QDialog&)>;
    // Steps still to come, the next one in front. A test can check that it is empty to prove that
    // each expected window was opened.
    std::deque<Step> steps;
    std::vector<std::string> captions;  // of every window shown

    int operator()(QDialog& dlg) {
        captions.push_back(dlg.windowTitle().toStdString());
        // The runner has to show the window itself, as exec() would, because the steps click on it
        // and check what is visible.
        dlg.show();
        QApplication::processEvents();
        if (steps.empty()) {
            return QDialog::Rejected;
        }
        // The step is taken off the queue before it runs, so a step that leads to another modal
        // window hands that window the next step and not itself again.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(dlg);
    }
};

// Message boxes recorded, with a look at the screen while one is up.
class WatchedMessages : public RecordingMessages {
  public:
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override {
        // The hook runs before the box is recorded, so while it looks at the screen the current
        // box is not yet in m_boxes. An unset hook is skipped.
        if (onShow) {
            onShow();
        }
        return RecordingMessages::Show(text, caption, icon, buttons);
    }
    std::function<void()> onShow;
};

// Finds a window the test did not create by its type among the top-level widgets. Null means that
// none is visible, which tests use to show that a window has not come up yet or is gone. The
// pointer is not owned and lasts as long as the window.
template <class D>
D* Visible() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = dynamic_cast<D*>(w); d != nullptr && d->isVisible()) {
            return d;
        }
    }
    return nullptr;
}

void PressOk(QDialog& dlg) {
    // If the dialog has no such button, findChild gives null and Click reports the failure.
    Click(dlg.findChild<QPushButton*>(ControlName("button", 1)));
}

class EditCommandTest : public ::testing::Test {
  protected:
    /// The editor on `board` with the drill table `dri`, the operations'
    /// windows the real ones, run through `modal`.
    void Start(const std::string& board, const std::string& dri) {
        WriteAll(dir.File("board.txt"), board);
        WriteAll(dir.File("board.dri"), dri);
        // std::ref makes the callback use the fixture's own `modal`. A copy would be taken with an
        // empty queue, and steps pushed after Start would never be reached.
        ui.m_runModal = std::ref(modal);
        app = std::make_unique<CPexApp>(PexAppOptions{&settings, &msgs, &dialogs, &ui});
        ASSERT_TRUE(app->InitInstance({dir.File("board.txt")}, false));
        Frame().resize(800, 600);
        Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        // The answer for the file dialog has to be queued before OnOpenDrills asks for a file.
        dialogs.openAnswers.push_back(dir.File("board.dri"));
        app->OnOpenDrills();
        QApplication::processEvents();
        // Boxes from loading are dropped, so the tests see just those of the command they run.
        msgs.m_boxes.clear();
    }
    bool Run(int id) {
        // The result tells whether the frame carried out the command; events are handled
        // afterwards so that the view and closed windows are up to date when the test looks.
        const bool ran = Frame().Execute(id);
        QApplication::processEvents();
        return ran;
    }
    CPexDoc& Doc() { return app->Doc(); }
    CMainFrame& Frame() { return app->Frame(); }
    CPexView& View() { return app->View(); }
    // The index is the position on the board, not the T number: Set(0) is T1. The position must
    // exist, as the pointer is dereferenced unchecked.
    CHoleSet& Set(std::size_t i) { return *Doc().m_pcb.GetAt(i); }

    // The order of the members matters. `settings` needs the path from `dir`, and `app`, which
    // holds pointers to the others, comes last so that it is destroyed first.
    WatchedMessages msgs;
    TempDir dir;
    QSettings settings{QString::fromStdString(dir.File("pex.ini")), QSettings::IniFormat};
    ScriptedDialogs dialogs;
    QtOperationUi ui{nullptr};
    ModalScript modal;
    std::unique_ptr<CPexApp> app;
};

TEST_F(EditCommandTest, PanelizationFromItsDialogToTheView) {
    Start("T1\r\nX01000Y01000\r\nX03000Y02000\r\n", "T1C40\r\n");
    const std::int64_t widthBefore = View().TotalWidth();
    modal.steps.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<CPanelDlg&>(d);
        using R = PanelDlgRules;
        EXPECT_EQ(dlg.Edit(R::IDC_STEP_X)->text(), "2000");  // the extent
        Type(dlg.Edit(R::IDC_STEP_X), "2500");
        // The second motif lies 2500 further in X, so 1000 and 3000 gain 3500 and 5500. The step
        // is 63.5 mm, well over 10 mm, so no question comes up and the list of boxes stays empty.
        Type(dlg.Edit(R::IDC_COUNT_X), "2");
        Type(dlg.Edit(R::IDC_STEP_Y), "0");
        PressOk(dlg);
        return dlg.result();
    });
    ASSERT_TRUE(Run(cmd::kPanelize));
    EXPECT_THAT(modal.captions, ElementsAre(" Panelizace"));
    EXPECT_THAT(Points(Set(0)),
                ElementsAre(XY{1000, 1000}, XY{3000, 2000}, XY{3500, 1000}, XY{5500, 2000}));
    ASSERT_EQ(Doc().m_undo.GetCount(), 1u);
    // The undo copy was taken before the command worked: it has the two original holes, while the
    // board now has four.
    EXPECT_EQ(Doc().m_undo.GetAt(0)->GetCount(), 2u);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().m_dataModified);
    EXPECT_FALSE(Doc().m_drillsModified);
    EXPECT_EQ(Doc().m_pcb.m_maxX, 5500);
    EXPECT_GT(View().TotalWidth(), widthBefore);  // the view follows the new extent
    EXPECT_TRUE(msgs.m_boxes.empty());
}

TEST_F(EditCommandTest, DuplicateSearchWithItsProgressWindowAndSummary) {
    Start("T1\r\nX01000Y01000\r\nX01003Y01004\r\nX02000Y01000\r\nT2\r\nX02000Y01000\r\n",
          "T1C40\r\nT2C50\r\n");
    // One hole is selected beforehand to show that the command clears the selection.
    Set(0).GetHead()->Select(true);  // the search starts with no selection
    modal.steps.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<CDuplicityDlg&>(d);
        EXPECT_EQ(Visible<CDupSearchDlg>(), nullptr);  // the search has not begun
        // The first two holes are 3 and 4 apart on the axes, so their distance is exactly 5, and
        // the limit itself counts as a duplicate. The other pair is (2000, 1000) in T1 and T2, of
        // which the one in T1 is kept.
        Type(dlg.Edit(DuplicityDlgRules::IDC_DISTANCE), "5");
        Click(dlg.Remove());
        PressOk(dlg);
        return dlg.result();
    });
    modal.steps.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<CDupSearchDlg&>(d);
        using T = DupSearchDlgTexts;
        EXPECT_TRUE(dlg.isModal());
        EXPECT_EQ(dlg.Value(T::IDC_TOTAL)->text(), "4");
        EXPECT_EQ(dlg.Value(T::IDC_CHECKED)->text(), "4");
        EXPECT_EQ(dlg.Value(T::IDC_FOUND)->text(), "2");
        EXPECT_TRUE(dlg.OkButton()->isVisible());
        Click(dlg.OkButton());
        return dlg.result();
    });
    ASSERT_TRUE(Run(cmd::kDuplicates));
    EXPECT_EQ(modal.captions.size(), 2u);
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_THAT(Points(Set(0)), ElementsAre(XY{1000, 1000}, XY{2000, 1000}));
    EXPECT_TRUE(Set(1).IsEmpty());
    EXPECT_FALSE(Doc().m_pcb.AnySelected());
    // The undo copy of T1 still has its three holes, including the one removed.
    EXPECT_EQ(Doc().m_undo.GetAt(0)->GetCount(), 3u);
    EXPECT_TRUE(Doc().m_dataModified);
    EXPECT_EQ(ui.m_beeps, 1);  // two marks in a row sound as one beep
    EXPECT_EQ(Visible<CDupSearchDlg>(), nullptr);
}

TEST_F(EditCommandTest, SuboptimizationWindowIsUpWhileTheSetsAreReordered) {
    Start("T1\r\nX00100Y00000\r\nX00000Y00100\r\nX00050Y00050\r\nT2\r\nT3\r\nX00005Y00005\r\n",
          "T1C40\r\nT2C50\r\nT3C60\r\n");
    std::vector<std::string> seen;
    // The hook looks at the window while the box for T2 is up, the one moment when the test gets
    // control during the run. It stores the texts for comparison afterwards.
    msgs.onShow = [&] {
        const CSuboptDlg* dlg = Visible<CSuboptDlg>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->isModal());
        using T = SuboptDlgTexts;
        for (int id :
             {T::IDC_TOTAL, T::IDC_RUN_DONE, T::IDC_SET_LABEL, T::IDC_SET_TOTAL, T::IDC_SET_DONE}) {
            seen.push_back(dlg->Value(id)->text().toStdString());
        }
    };
    ASSERT_TRUE(Run(cmd::kSuboptimize));
    // The box for the empty set T2 comes while the window shows that set.
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kEmptySetText});
    // The board has 3 + 0 + 1 = 4 holes. When T2 is reached, the three of T1 are done and T3 is
    // still to come.
    EXPECT_THAT(seen, ElementsAre("4", "3", "Počet děr v sadě T2", "0", "0"));
    EXPECT_EQ(Visible<CSuboptDlg>(), nullptr);
    // (50, 50) is nearest to the origin, 70.7 against 100. Both other holes are 70.7 from it, and
    // the one earlier in the file comes first.
    EXPECT_THAT(Points(Set(0)), ElementsAre(XY{50, 50}, XY{100, 0}, XY{0, 100}));
    EXPECT_EQ(Doc().m_undo.GetAt(0)->GetHead()->m_x, 100);
    EXPECT_TRUE(Doc().m_dataModified);
}

TEST_F(EditCommandTest, PathOptimisationFromItsDialogToTheShorterOrder) {
    Start("T1\r\nX00000Y00010\r\nX00300Y00000\r\nX00010Y00000\r\nX00300Y00010\r\n", "T1C40\r\n");
    modal.steps.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<CPathOptDlg&>(d);
        // The shortest time the dialog accepts, to keep the test quick.
        Type(dlg.Edit(PathOptDlgRules::IDC_SECONDS), "1");
        PressOk(dlg);
        return dlg.result();
    });
    ASSERT_TRUE(Run(cmd::kOptimizePath));
    EXPECT_TRUE(msgs.m_boxes.empty());
    EXPECT_EQ(Visible<CPathOptProgressDlg>(), nullptr);
    // The file's order has a path of about 300.2 + 290 + 290.2 = 880, the new one 14.1 + 290 + 10
    // = 314. The first and the last hole are the same in both.
    EXPECT_THAT(Points(Set(0)), ElementsAre(XY{0, 10}, XY{10, 0}, XY{300, 0}, XY{300, 10}));
    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_THAT(Points(Set(0)), ElementsAre(XY{0, 10}, XY{300, 0}, XY{10, 0}, XY{300, 10}));
}

// Every command with a dialog shows it; cancelled, the command still takes
// its steps: the undo copy (or, for the two that change drills, none and
// the drill table modified), and the document modified.
TEST_F(EditCommandTest, CancelledDialogsStillMarkTheDocument) {
    struct Case {
        int id;
        const char* caption;
        bool undo;
    } cases[] = {
        {cmd::kShift, " Posuv", true},
        {cmd::kCorrectSize, " Korekce rozměrů X a Y", true},
        {cmd::kPanelize, " Panelizace", true},
        {cmd::kDuplicates, " Kontrola a mazání duplicit ", true},
        {cmd::kOptimizePath, " Optimalizace trasy", true},
        {cmd::kControlHoles, " Kontrolní díry", true},
        {cmd::kOrderNumber, " Označení PCB", true},
        {cmd::kPredrill, " Předvrtání děr velkých průměrů", false},
    };
    // The two holes coincide on purpose. If a cancelled duplicate search still removed anything,
    // the count of 2 checked for each command would drop. No steps are queued, so each dialog is
    // cancelled.
    Start("T1\r\nX01000Y01000\r\nX01000Y01000\r\n", "T1C40\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The commands share one document, so undo copies and flags left by the previous one are
        // cleared; otherwise they would make the checks pass without this command's doing.
        Doc().m_undo.DeleteAll();
        Doc().SetModifiedFlag(false);
        Doc().m_dataModified = Doc().m_drillsModified = false;
        modal.captions.clear();
        ASSERT_TRUE(Frame().IsEnabled(c.id));
        ASSERT_TRUE(Run(c.id));
        EXPECT_THAT(modal.captions, ElementsAre(c.caption));
        EXPECT_EQ(Doc().m_undo.IsEmpty(), !c.undo);
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_TRUE(Doc().m_dataModified);
        EXPECT_EQ(Doc().m_drillsModified, !c.undo);
        EXPECT_EQ(Set(0).GetCount(), 2u);
    }
    EXPECT_TRUE(msgs.m_boxes.empty());
}

// The editor as it starts for the user binds every command of the edit
// menu to its windows, enabled by its rule.
TEST_F(EditCommandTest, EveryEditCommandIsBoundAndFollowsItsRule) {
    // No object for the operations' windows is passed here, so the commands are bound to what the
    // application sets up by itself.
    app = std::make_unique<CPexApp>(PexAppOptions{&settings, &msgs, &dialogs});
    ASSERT_TRUE(app->InitInstance({}, false));
    struct Case {
        int id;
        // The state expected once the board has a set, and once the drill table has an entry as
        // well. Four commands wait for the drill table; the others need just the board.
        bool board, drills;
    } cases[] = {
        {cmd::kSuboptimize, true, true},  {cmd::kShift, true, true},
        {cmd::kCorrectSize, true, true},  {cmd::kPanelize, true, true},
        {cmd::kDuplicates, true, true},   {cmd::kControlHoles, false, true},
        {cmd::kOrderNumber, false, true}, {cmd::kPredrill, false, true},
        {cmd::kUnifyDrills, false, true}, {cmd::kOptimizePath, true, true},
    };
    // With neither sets nor drills, no command of the table may be enabled.
    for (const Case& c : cases) {
        EXPECT_FALSE(Frame().IsEnabled(c.id)) << c.id;
    }
    // A set without holes is enough to enable the commands that need a board.
    Doc().m_pcb.AddSet(1);
    for (const Case& c : cases) {
        EXPECT_EQ(Frame().IsEnabled(c.id), c.board) << c.id;
    }
    Doc().m_drills.AddDrill(1, 100);
    for (const Case& c : cases) {
        EXPECT_EQ(Frame().IsEnabled(c.id), c.drills) << c.id;
    }
}

TEST(QtOperationUiTest, BeepsInQuickSuccessionSoundOnce) {
    QtOperationUi ui(nullptr);
    ui.Beep();
    ui.Beep();
    // m_beeps counts the beeps that sounded, not the calls: the second call falls within the gap
    // after the first and is dropped.
    EXPECT_EQ(ui.m_beeps, 1);
    // Waits a little longer than the gap, so that the next beep is clearly outside it and sounds
    // again.
    QTest::qWait(QtOperationUi::kBeepGapMs + 20);
    ui.Beep();
    EXPECT_EQ(ui.m_beeps, 2);
}

}  // namespace
