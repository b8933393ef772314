#pragma once
// The zoom dialog (" Zoom"): an edit field over an always-open list of the
// zoom steps. It opens on the current zoom; OK reads the edit field with the
// blanks removed and keeps the value between 5 and 5000.

#include <QDialog>

class QLineEdit;
class QListWidget;

class ZoomDialog : public QDialog {
  public:
    static constexpr int IDD = 133;
    static constexpr int IDC_ZOOM = 1044;  ///< the combo box

    /// `zoom` receives the value on OK; none stands for 100.
    explicit ZoomDialog(int* zoom, QWidget* parent = nullptr);

    void OnOK();
    QLineEdit* Edit() const { return m_edit; }
    QListWidget* List() const { return m_list; }
    /// The list item at the top of the visible part of the list.
    int TopIndex() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SetTopIndex(int index);
    void TrackEdit(const QString& text);

    int* m_zoom;
    int m_fallbackZoom = 100;
    QLineEdit* m_edit;
    QListWidget* m_list;
    int m_topIndex = 0;
};
