// The export's shift dialog and the colour picker as windows: presets,
// typing, unit conversion, refusals, and where the picker's cells are.

#include <QLineEdit>
#include <QRadioButton>

#include "pex/ops/tests/scripted_ui.h"
#include "pex/ui/color_dialog.h"
#include "pex/ui/shift_dialog.h"
#include "ui_test_support.h"

namespace {

// `scope` makes `msgs` the receiver of the messages the dialogs show. It is declared after it, so
// it is built later and torn down first, and does not outlast the object it points to.
class ShiftDialogTest : public ::testing::Test {
  protected:
    RecordingMessages msgs;
    AppContextScope scope{&msgs};
    ScriptedUi ui;
};

TEST_F(ShiftDialogTest, PresetsTypingAndHundredthsOfAMillimetre) {
    // The dialog works on these rules by reference, so the accepted offsets are read from `rules`
    // and not from the dialog.
    ShiftDlgRules rules(-1000, -500);
    CShiftDlg dlg(rules, ui);
    EXPECT_EQ(dlg.windowTitle(), " Posuv");
    EXPECT_EQ(dlg.EditX()->text(), "-1000");  // a preset keeps its sign
    EXPECT_EQ(dlg.EditY()->text(), "-500");
    EXPECT_TRUE(dlg.Mils()->isChecked());
    EXPECT_EQ(dlg.Mils()->text(), "     miles");

    dlg.EditX()->clear();
    QTest::keyClicks(dlg.EditX(), "1-0a0");  // only digits can be typed
    EXPECT_EQ(dlg.EditX()->text(), "100");
    // setText() gets the minus in, which the keyboard cannot.
    dlg.EditY()->setText("-100");
    dlg.Hundredths()->setChecked(true);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // 100 hundredths of a millimetre are 39.37 mils, which gives 39, while -39.37 gives -38: the
    // rounding is not symmetric about zero.
    EXPECT_EQ(rules.m_x, 39);
    EXPECT_EQ(rules.m_y, -38);
    EXPECT_EQ(dlg.EditX()->text(), "39");  // the converted values are shown
    EXPECT_EQ(dlg.EditY()->text(), "-38");
    // The unit returns to mils along with the converted figures, so that they are not read as
    // hundredths again.
    EXPECT_TRUE(dlg.Mils()->isChecked());
    EXPECT_TRUE(msgs.m_boxes.empty());
}

TEST_F(ShiftDialogTest, AnOffsetThatIsNoIntegerIsRefused) {
    ShiftDlgRules rules(0, 0);
    CShiftDlg dlg(rules, ui);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.EditY()->clear();
    dlg.OnOK();
    // Rejected is also the result of a dialog not yet closed: it stays up with the focus in the
    // bad field.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>{"Zadejte celé číslo."});
    EXPECT_TRUE(dlg.EditY()->hasFocus());
}

TEST(ColorDialogTest, CellsWhereThePickerPutsThem) {
    CColorDlg dlg(MakeColor(10, 20, 30));
    EXPECT_EQ(dlg.Cell(147)->geometry(), QRect(150, 20, 58, 20));
    EXPECT_EQ(dlg.Cell(147)->Color(), MakeColor(10, 20, 30));
    EXPECT_EQ(dlg.Cell(180)->geometry(), QRect(30, 20, 20, 20));
    // The sixteen cells have the ids 180 to 195, in a grid 24 pixels apart: the last is at 30 + 3
    // * 24 = 102 and 20 + 3 * 24 = 92. Ids on either side give null.
    EXPECT_EQ(dlg.Cell(195)->geometry(), QRect(102, 92, 20, 20));
    EXPECT_EQ(dlg.Cell(195)->Color(), MakeColor(128, 128, 0));
    EXPECT_EQ(dlg.Cell(179), nullptr);
    EXPECT_EQ(dlg.Cell(196), nullptr);
}

}  // namespace
