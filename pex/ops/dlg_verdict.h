#pragma once
// What pressing OK in one of the editor's dialogs decides, as plain data:
// close with OK, close as cancelled, refuse (a box, then the focus back in
// the offending field) or ask a question whose answer decides. The dialog
// rule classes return it; every front end resolves it with PressOK.

#include <cstdint>
#include <optional>
#include <string>

#include "pex/model/messages.h"

class IOperationUi;

enum class DlgOutcome {
    Accept,  ///< close with OK
    Cancel,  ///< close as if Cancel had been pressed
    Refuse,  ///< show `text`, put the focus into `focus`, stay open
    Ask,     ///< ask `text` (Yes/No, question icon): Yes accepts, No focuses `focus`
};

struct DlgVerdict {
    DlgOutcome outcome = DlgOutcome::Accept;
    std::string text;
    MsgIcon icon = MsgIcon::None;
    bool beep = false;  ///< the warning beep sounds before the box
    int focus = 0;      ///< control id that gets the focus, its whole text selected

    static DlgVerdict Accepted() { return {}; }
    static DlgVerdict Cancelled() { return {DlgOutcome::Cancel, {}, MsgIcon::None, false, 0}; }
    static DlgVerdict Refused(std::string text, MsgIcon icon, int focus, bool beep = false) {
        return {DlgOutcome::Refuse, std::move(text), icon, beep, focus};
    }
    static DlgVerdict Question(std::string text, int focusOnNo) {
        return {DlgOutcome::Ask, std::move(text), MsgIcon::Question, false, focusOnNo};
    }
};

/// How a dialog ends after OK was pressed.
enum class DlgEnd { Ok, Cancel, StayOpen };

struct OkPress {
    DlgEnd end = DlgEnd::Ok;
    int focus = 0;  ///< StayOpen: the control to focus and select
};

/// Carries out a verdict: the beep through `ui`, the box or question
/// through the messages sink (ShowMessage), and tells how the dialog ends.
OkPress PressOK(const DlgVerdict& verdict, IOperationUi& ui);

/// The framework's reading of an integer edit field: blanks, an optional
/// sign, digits, blanks; the value must fit 32 bits. None when it does not
/// hold an integer (the front end then shows kBadIntegerText).
std::optional<std::int32_t> ParseIntegerField(const std::string& text);
/// The same for an unsigned field: no sign, up to 4294967295.
std::optional<std::uint32_t> ParseUnsignedField(const std::string& text);

/// The framework's standard messages for a field that does not hold an
/// integer (or an unsigned integer); the dialog stays open on that field.
inline constexpr const char* kBadIntegerText = "Zadejte celé číslo.";
inline constexpr const char* kBadUnsignedText = "Zadejte kladné celé číslo.";

/// printf's "%W.Pf" independent of the process locale (a Qt program runs
/// with the user's, whose decimal separator may be a comma).
std::string FormatFixed(double value, int width, int precision);
