#pragma once
// Message boxes of the editor: the messages interface of the model shown as
// modal Qt message boxes over the main window, with the application title
// as caption when the core gives none.

#include <QPointer>
#include <QWidget>

#include "pex/model/messages.h"

class QtMessages : public IMessages {
  public:
    /// The caption of boxes that name none (the application title).
    static constexpr const char* kAppTitle = "pex";

    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override;
    /// The window the boxes are modal to (none: the active window).
    void SetParent(QWidget* parent) { m_parent = parent; }

  private:
    QPointer<QWidget> m_parent;
};
