/*
 * Turns a request of the model into one QMessageBox and the button pressed into a MsgAnswer. Show
 * blocks in the box's own event loop until it closes, so paints, timers and other events of the
 * application can run before the caller has its answer.
 */
#include "qt_messages.h"

#include <QApplication>
#include <QMessageBox>

MsgAnswer QtMessages::Show(const std::string& text, const std::string& caption, MsgIcon icon,
                           MsgButtons buttons) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
        case MsgIcon::None:
            break;
        case MsgIcon::Warning:
            qicon = QMessageBox::Warning;
            break;
        case MsgIcon::Error:
            qicon = QMessageBox::Critical;
            break;
        case MsgIcon::Question:
            qicon = QMessageBox::Question;
            break;
        case MsgIcon::Information:
            qicon = QMessageBox::Information;
            break;
    }
    QMessageBox::StandardButtons qbuttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (buttons) {
        case MsgButtons::Ok:
            break;
        case MsgButtons::OkCancel:
            qbuttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            qbuttons = QMessageBox::Yes | QMessageBox::No;
            // Enter presses the default button, so it answers Yes here; without this line the
            // default would be Ok, which this box does not have.
            defaultButton = QMessageBox::Yes;
            break;
        case MsgButtons::YesNoCancel:
            qbuttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            defaultButton = QMessageBox::Yes;
            break;
    }
    // The QPointer turns null when the window is destroyed, so a late message falls back to the
    // active window instead of using a dangling parent. With no active window either, the box has
    // no parent.
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QMessageBox box(qicon, QString::fromStdString(caption.empty() ? kAppTitle : caption),
                    QString::fromStdString(text), qbuttons, parent);
    box.setDefaultButton(defaultButton);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        default:
            // Closed with Esc or the window's close button.
            return DecliningButton(buttons);
    }
}
