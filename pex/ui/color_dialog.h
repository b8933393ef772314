#pragma once
// The colour picker " Barva" and the bordered colour cells it and the
// settings sheet are made of: a cell fills itself with its colour; in the
// picker a click on a palette cell chooses its colour, on the settings
// sheet's colour page a double click on a swatch opens the picker.

#include <QDialog>
#include <QFrame>
#include <array>
#include <functional>
#include <optional>

#include "dialog_widgets.h"
#include "pex/dialogs/settings_sheet.h"
#include "pex/model/color.h"

/// A bordered, sunken cell filled with one colour. A click reports the
/// cell's id to `onClick`, a double click to `onDoubleClick`.
class CColorCell : public QFrame {
  public:
    CColorCell(int id, COLORREF color, QWidget* parent);

    int Id() const { return m_id; }
    COLORREF Color() const { return m_color; }
    void SetColor(COLORREF color);

    std::function<void(int id)> onClick;
    std::function<void(int id)> onDoubleClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int m_id;
    COLORREF m_color;
};

/// A swatch of the colour page: a double click opens the picker with the
/// swatch's colour; OK there gives the swatch the picked colour.
class CColorSwatch : public CColorCell {
  public:
    CColorSwatch(int id, COLORREF color, ModalRunner runModal, QWidget* parent);

  private:
    ModalRunner m_runModal;
};

/// The colour picker (IDD 147).
class CColorDlg : public QDialog {
  public:
    CColorDlg(COLORREF color, QWidget* parent = nullptr);

    COLORREF Color() const { return m_rules.m_color; }
    /// The cell with that id (147: the current colour, 180..195: the palette).
    CColorCell* Cell(int id) const;

  private:
    void OnCellClicked(int id);

    ColorDlgRules m_rules;
    CColorCell* m_current;
    std::array<CColorCell*, ColorDlgRules::kRows * ColorDlgRules::kColumns> m_cells{};
};

/// Opens the picker on `color`; the colour chosen on OK, none on Cancel.
std::optional<COLORREF> PickColor(COLORREF color, const ModalRunner& runModal, QWidget* parent);

/// A colour reference as Qt shows it.
QColor ToQColor(COLORREF color);
