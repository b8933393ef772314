#pragma once
// The About box: program icon, name and version, what the program is for.

#include <QDialog>

class AboutDialog : public QDialog {
  public:
    static constexpr int IDD = 100;
    explicit AboutDialog(QWidget* parent = nullptr);
};
