#pragma once
// The one way the editor's core talks to the user: a message box with a
// text, a caption, an icon and a set of buttons, answered by the user. The
// Qt editor shows real boxes, the batch front end prints them, tests record
// them and answer from a script.

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

enum class MsgIcon { None, Warning, Error, Question, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

/// Shows a message box and returns the button chosen. Texts are UTF-8; an
/// empty caption stands for the application title.
class IMessages {
  public:
    virtual ~IMessages() = default;
    virtual MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

/// Shows a box through the program-wide messages sink (App().m_messages).
MsgAnswer ShowMessage(const std::string& text, MsgIcon icon = MsgIcon::Warning,
                      MsgButtons buttons = MsgButtons::Ok, const std::string& caption = {});

/// The answer a box gets when nobody is asked: the first button (OK or Yes).
MsgAnswer FirstButton(MsgButtons buttons);
/// The answer that declines: OK for a lone OK, otherwise Cancel or No.
MsgAnswer DecliningButton(MsgButtons buttons);

/// Prints every box, one line per text line: warnings and errors to `err`,
/// everything else to `out`. Questions get `questionAnswer` when it fits the
/// buttons, otherwise the declining button.
class StreamMessages : public IMessages {
  public:
    StreamMessages(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {}
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override;

    bool m_acceptQuestions = false;  ///< answer OK/Yes instead of declining

  private:
    std::FILE* m_out;
    std::FILE* m_err;
};

/// Records every box and answers from a script (tests): each box takes the
/// next scripted answer, or its first button when the script is used up.
class RecordingMessages : public IMessages {
  public:
    struct Box {
        std::string text;
        std::string caption;
        MsgIcon icon;
        MsgButtons buttons;
    };
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override;

    std::vector<Box> m_boxes;
    std::deque<MsgAnswer> m_answers;

    /// The texts of all boxes so far, in order.
    std::vector<std::string> Texts() const;
};

/// Makes bytes read from a file safe to show inside a UTF-8 message. Valid
/// UTF-8 stays as it is; otherwise every byte above 0x7F is read as code page
/// 1250 (the code page the editor's files were made with). Control bytes
/// other than tab, NUL included, become the visible Control Pictures
/// characters U+2400..U+241F (DEL becomes U+2421).
std::string PrintableText(std::string_view bytes);
