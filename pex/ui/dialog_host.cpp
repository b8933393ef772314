/*
 * Shows the dialogs of IDialogHost with Qt and turns their outcome into plain values: a cancelled
 * dialog gives nullopt or false. For the file dialogs, StartPath works out the starting place,
 * QtFileFilter translates the filter, and Chosen converts the answer.
 */
#include "dialog_host.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "about_dialog.h"
#include "coef_dialog.h"
#include "excellon_dialog.h"
#include "zoom_dialog.h"

// Splits at '|' and takes the parts in pairs of name and patterns; the "||" at the end leaves an
// empty name, which stops the loop. "Vrtáky (*.dri)|*.dri|All Files (*.*)|*.*||" becomes "Vrtáky
// (*.dri);;All Files (*)".
std::string QtFileFilter(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        if (name.isEmpty()) {
            break;
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            if (p == QLatin1String("*.*")) {
                p = QStringLiteral("*");
            }
        }
        // Qt reads the patterns from the last parentheses of each entry.
        QString shown = name;
        const qsizetype open = shown.lastIndexOf(QLatin1Char('('));
        if (open >= 0) {
            shown.truncate(open);
        }
        out << shown.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;")).toStdString();
}

namespace {

// An absolute preset wins over the folder. Otherwise the two are joined, so folder "/data" and
// preset "a.dri" give "/data/a.dri"; if either is empty, the other is used alone.
QString StartPath(const FileDialogRequest& request) {
    const QString preset = QString::fromStdString(request.preset);
    if (!preset.isEmpty() && QFileInfo(preset).isAbsolute()) {
        return preset;
    }
    QString folder = QString::fromStdString(request.folder);
    if (preset.isEmpty()) {
        return folder;
    }
    return folder.isEmpty() ? preset : folder + QLatin1Char('/') + preset;
}

// Qt's file dialogs return an empty string on Cancel.
std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

std::optional<std::string> QtDialogHost::GetOpenFileName(const FileDialogRequest& request) {
    return Chosen(
        QFileDialog::getOpenFileName(m_parent, QStringLiteral("Otevřít"), StartPath(request),
                                     QString::fromStdString(QtFileFilter(request.filter))));
}

std::optional<std::string> QtDialogHost::GetSaveFileName(const FileDialogRequest& request) {
    return Chosen(
        QFileDialog::getSaveFileName(m_parent, QStringLiteral("Uložit jako"), StartPath(request),
                                     QString::fromStdString(QtFileFilter(request.filter))));
}

std::optional<double> QtDialogHost::CoefficientDialog() {
    CCoefDlg dlg(m_parent);
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.Coefficient();
}

// The leading "::" picks the dialog class, because inside this method the plain name means the
// method itself. The dialog gets the address of the caller's zoom and works on it directly.
bool QtDialogHost::ZoomDialog(int& zoom) {
    ::ZoomDialog dlg(&zoom, m_parent);
    return dlg.exec() == QDialog::Accepted;
}

void QtDialogHost::AboutDialog() {
    ::AboutDialog dlg(m_parent);
    dlg.exec();
}

std::optional<ExcellonOverrides> QtDialogHost::ExcellonDialog(const ExcellonReport& report,
                                                              bool slotsAsHoles) {
    CExcellonDlg dlg(report, slotsAsHoles, m_parent);
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.Overrides();
}
