/*
 * Builds the whole About box in its constructor: a grid with the icon on the left, two lines of
 * text in the middle and the OK button on the right. The child widgets belong to the dialog, which
 * deletes them.
 */
#include "about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "toolbar_icons.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("O aplikaci Pex"));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("PEX- verze 1.5"), this);
    auto* what = new QLabel(QStringLiteral("Úpravy dat pro CNC vrtačku"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(what, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
    // Spare width goes to the text column and spare height to the empty row 2, so enlarging the
    // window keeps the contents at the top.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    // 182 x 81 dialog units at the usual dialog font.
    setMinimumSize(273, 132);
}
