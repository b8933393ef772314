#pragma once
// Small pieces the editor's inspection, hole editing and settings dialogs
// share: how a modal dialog is run, edit fields that take only digits from
// the keyboard, and list boxes whose lines use tab stops, with a header of
// column titles over them.

#include <QDialog>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;

/// Runs a modal dialog and returns its result: exec() in the editor; tests
/// work the dialog's controls instead and close it.
using ModalRunner = std::function<int(QDialog&)>;
/// QDialog::exec.
int ExecModal(QDialog& dlg);

/// Typing puts only digits into `edit`; text set by the program (a preset
/// negative value, for example) is shown and kept as it is.
void AcceptDigitsOnly(QLineEdit* edit);

/// A list box whose lines are texts with tabs: each tab moves to the next
/// of the given stops (in average character widths of the list's font).
class TabbedList : public QListWidget {
  public:
    TabbedList(std::vector<int> tabStops, QWidget* parent = nullptr);

    /// Replaces the lines.
    void SetLines(const std::vector<std::string>& lines);
    /// The tab stops in pixels.
    std::vector<int> TabStopsPixels() const;
    /// A widget with the column titles over the list, each at its tab stop.
    QWidget* MakeHeader(const std::vector<const char*>& titles, QWidget* parent);

  private:
    std::vector<int> m_tabStops;
};

/// The object name tests find a control by: `kind` and the control id, as
/// "edit1094" or "list1018".
QString ControlName(const char* kind, int id);
