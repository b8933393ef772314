// The editor's own dialogs and pieces of its framework: the zoom dialog
// opened on various zooms and read back, the coefficient dialog's OK, the
// file filters as Qt takes them, the settings storage on QSettings.

#include <QLineEdit>
#include <QListWidget>
#include <QSettings>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "pex/ui/coef_dialog.h"
#include "pex/ui/qt_messages.h"
#include "pex/ui/qt_settings_storage.h"
#include "pex/ui/qt_setup.h"
#include "pex/ui/zoom_dialog.h"
#include "ui_test_support.h"

namespace {

// The alignment is made with spaces: two for each absent digit and one for the absent thousands
// separator, after one leading space. So 1 000 has one space in front, 100 has 1 + 1 + 2 = 4, 10
// has 6 and 5 has 8.
TEST(ZoomDialogTest, ListsTheStepsRightAligned) {
    int zoom = 100;
    ZoomDialog dlg(&zoom);
    EXPECT_EQ(dlg.windowTitle(), " Zoom");
    ASSERT_EQ(dlg.List()->count(), 30);
    EXPECT_EQ(dlg.List()->item(0)->text(), "        5");
    EXPECT_EQ(dlg.List()->item(1)->text(), "      10");
    EXPECT_EQ(dlg.List()->item(12)->text(), "    100");
    EXPECT_EQ(dlg.List()->item(23)->text(), " 1 000");
    EXPECT_EQ(dlg.List()->item(29)->text(), " 5 000");
}

TEST(ZoomDialogTest, OpensOnTheCurrentZoom) {
    struct Case {
        int zoom;
        const char* edit;
        // `selected` is the current row, -1 for none, and `top` the first row in view. From row 2
        // on the list is scrolled by two less than the selection: 23 gives 21, and 2 gives 0. Rows
        // 0 and 1 are themselves on top.
        int selected, top;
    } cases[] = {
        {1000, " 1 000", 23, 21},  // the selected item is the third visible one
        {1050, " 1 050", -1, 10},  // no item: the text, and item 10 on top
        {5, "        5", 0, 0},    // among the first two: it is on top
        {10, "      10", 1, 1},   {15, "      15", 2, 0},
    };
    for (const Case& c : cases) {
        int zoom = c.zoom;
        ZoomDialog dlg(&zoom);
        // The list must be shown and laid out before its scroll position means anything.
        dlg.show();
        QApplication::processEvents();
        EXPECT_EQ(dlg.Edit()->text().toStdString(), c.edit) << c.zoom;
        EXPECT_EQ(dlg.List()->currentRow(), c.selected) << c.zoom;
        EXPECT_EQ(dlg.TopIndex(), c.top) << c.zoom;
    }
}

TEST(ZoomDialogTest, OkReadsTheEditFieldAndCancelKeepsTheZoom) {
    struct Case {
        const char* typed;
        // The zoom expected after OK. The space between the thousands is ignored, as are leading
        // ones. Text that is no number ends at the lowest step, 5, and too large a number at the
        // highest, 5000.
        int zoom;
    } cases[] = {{"1 234", 1234}, {"abc", 5}, {"99999", 5000}, {"  250", 250}};
    for (const Case& c : cases) {
        int zoom = 100;
        ZoomDialog dlg(&zoom);
        dlg.Edit()->setText(QString::fromUtf8(c.typed));
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The dialog writes through the pointer it was given, and does so at OK. After reject()
        // below, the variable still holds its 300.
        EXPECT_EQ(zoom, c.zoom) << c.typed;
    }
    int zoom = 300;
    ZoomDialog dlg(&zoom);
    dlg.Edit()->setText("1000");
    dlg.reject();
    EXPECT_EQ(zoom, 300);
    // Without a zoom to show, 100 is shown.
    ZoomDialog none(nullptr);
    EXPECT_EQ(none.Edit()->text(), "    100");
}

TEST(ZoomDialogTest, ChoosingAnItemPutsItIntoTheEditField) {
    int zoom = 100;
    ZoomDialog dlg(&zoom);
    dlg.List()->setFocus();
    dlg.List()->setCurrentRow(25);
    EXPECT_EQ(dlg.Edit()->text(), " 2 000");
    // OK reads the edit field and not the list, so the grouped text " 2 000" that the selection
    // put there has to be read back as 2000.
    dlg.OnOK();
    EXPECT_EQ(zoom, 2000);
}

// The refusals are collected through the application context. `msgs` comes before `scope` so that
// it outlives it.
class CoefDialogTest : public ::testing::Test {
  protected:
    RecordingMessages msgs;
    AppContextScope scope{&msgs};
};

TEST_F(CoefDialogTest, AcceptsANumberAndRefusesOtherText) {
    CCoefDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "  Zadání koeficientu");
    EXPECT_EQ(dlg.Edit()->text(), "1.0");
    dlg.Edit()->setText("2,5");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Coefficient(), 2.5);
    EXPECT_TRUE(msgs.m_boxes.empty());

    // Besides text that is no number, zero and negative values are refused, and so is a leading
    // space, which the zoom dialog would accept.
    for (const char* bad : {"1.0.0", "0", "-1", " 1", ""}) {
        CCoefDlg refused;
        refused.show();
        refused.Edit()->setText(QString::fromUtf8(bad));
        refused.OnOK();
        EXPECT_NE(refused.result(), QDialog::Accepted) << bad;
        EXPECT_TRUE(refused.isVisible()) << bad;
        // The whole text is selected after a refusal, so that the next key typed replaces it.
        EXPECT_EQ(refused.Edit()->selectedText(), refused.Edit()->text()) << bad;
    }
    // One message for each refused text; the accepted "2,5" added none.
    ASSERT_EQ(msgs.m_boxes.size(), 5u);
    EXPECT_EQ(msgs.m_boxes[0].text, "Chybný koeficient");
    EXPECT_EQ(msgs.m_boxes[0].caption, "Chyba");
    EXPECT_EQ(msgs.m_boxes[0].icon, MsgIcon::Warning);
}

// A real message box: answered by clicking one of its buttons as soon as it
// is up.
TEST(QtMessagesTest, ShowsTheBoxAndReturnsTheButtonClicked) {
    struct Case {
        MsgIcon icon;
        MsgButtons buttons;
        QMessageBox::Icon qicon;
        // The button to press must be among those the row's `buttons` puts into the box, since it
        // is looked up there and clicked.
        QMessageBox::StandardButton click;
        MsgAnswer answer;
    } cases[] = {
        {MsgIcon::Question, MsgButtons::YesNoCancel, QMessageBox::Question, QMessageBox::No,
         MsgAnswer::No},
        {MsgIcon::Question, MsgButtons::YesNoCancel, QMessageBox::Question, QMessageBox::Cancel,
         MsgAnswer::Cancel},
        {MsgIcon::Warning, MsgButtons::Ok, QMessageBox::Warning, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgIcon::Error, MsgButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgIcon::Information, MsgButtons::YesNo, QMessageBox::Information, QMessageBox::Yes,
         MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        QtMessages messages;
        QString title, text;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        // Queued before Show(), which blocks in the message box's own event loop until a button is
        // pressed; the timer fires inside that loop. The captured locals are still alive then,
        // because Show() has not returned.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box is up";
                // Some other dialog is up. It is rejected so that its loop ends and the test fails
                // instead of hanging.
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    modal->reject();
                }
                return;
            }
            // Copied before the click, which closes the box.
            title = box->windowTitle();
            text = box->text();
            shown = box->icon();
            box->button(c.click)->click();
        });
        EXPECT_EQ(messages.Show("Uložit změněný soubor a.txt ?", "", c.icon, c.buttons), c.answer);
        EXPECT_EQ(title, "pex");
        EXPECT_EQ(text, "Uložit změněný soubor a.txt ?");
        EXPECT_EQ(shown, c.qicon);
    }
}

TEST(QtSetupTest, QtsOwnButtonsSpeakCzech) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // False means that Qt's translation files could not be found, which is a matter of the
    // installation, so the test is skipped and does not fail.
    if (!SetUpQtForEditor(*app)) {
        GTEST_SKIP() << "Qt's translations are not installed";
    }
    QMessageBox box(QMessageBox::Question, "pex", "?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ano");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Ne");
    // The translators act on the whole application, so they are taken out again for the tests that
    // follow in the same process. findChildren() returns a list of its own, which makes deleting
    // in the loop possible.
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QApplication::removeTranslator(t);
        delete t;
    }
    // A button gets its text when it is made, so a new box is needed to show that English is back.
    QMessageBox english(QMessageBox::Question, "pex", "?", QMessageBox::Yes);
    EXPECT_EQ(english.button(QMessageBox::Yes)->text(), "&Yes");
}

TEST(FileFilterTest, EveryFileMeansEveryFile) {
    // In Qt's syntax "*.*" would match just names with a dot in them, so the entry for all files
    // has to be written "*".
    EXPECT_EQ(QtFileFilter(kDrillFilesFilter), "Vrtáky (*.dri);;All Files (*)");
    EXPECT_EQ(QtFileFilter(kAllFilesFilter), "All Files (*)");
    // The input has a label and a pattern separated by bars, with semicolons between patterns. Qt
    // wants the patterns in the brackets, separated by spaces.
    EXPECT_EQ(QtFileFilter("Data (*.txt;*.drl)|*.txt;*.drl||"), "Data (*.txt *.drl)");
}

TEST(SettingsStorageTest, RoundTripThroughQSettings) {
    TempDir dir;
    const QString file = QString::fromStdString(dir.File("pex.ini"));
    {
        // The first QSettings lives in a block of its own: its destructor writes out pending
        // values, and the checks below read them through a new object.
        QSettings s(file, QSettings::IniFormat);
        s.setValue("Params/selColor", "300,-5,128");
        s.setValue("Params/autoDriLoad", 7);
        s.setValue("Params/undefSize", "not a number");
        QSettingsStorage storage(s);
        CSettings settings;
        settings.LoadSettings(storage);
        // Each colour part is brought into 0 to 255 on loading: 300 becomes 255 and -5 becomes 0.
        // In the same way the switch 7 becomes 1.
        EXPECT_EQ(settings.selColor, MakeColor(255, 0, 128));
        EXPECT_EQ(settings.autoDriLoad, 1);
        // Text that is no number gives the default, and so does a key that is absent, as backColor
        // is here.
        EXPECT_EQ(settings.undefSize, 50);
        EXPECT_EQ(settings.backColor, MakeColor(192, 192, 192));
        settings.SaveSettings(storage);
    }
    QSettings s(file, QSettings::IniFormat);
    // Saving writes the corrected values over the bad ones, and also keys the file did not have,
    // such as holeColor.
    EXPECT_EQ(s.value("Params/selColor").toString(), "255,0,128");
    EXPECT_EQ(s.value("Params/autoDriLoad").toInt(), 1);
    EXPECT_EQ(s.value("Params/undefSize").toInt(), 50);
    EXPECT_EQ(s.value("Params/runCount").toInt(), 1);
    EXPECT_EQ(s.value("Params/holeColor").toString(), "0,0,255");
}

}  // namespace
