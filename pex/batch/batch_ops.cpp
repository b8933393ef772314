/*
 * Runs the editor's edit commands from text steps such as shift=100,50, without showing a window.
 * ParseStep matches a step against the kOps table and checks its form, once when the option is
 * read and again when the step runs. RunBatchOperations then hands the step to BatchUi and lets
 * CEditCommands run the command, which calls back into BatchUi to fill its dialog and into
 * OperationMessages for message boxes. Failure comes back through two flags, the refusal in
 * BatchUi and m_failed in OperationMessages, so both are read after each command. The steps share
 * one document, and the first failure ends the run.
 */
#include "batch_ops.h"

#include <cinttypes>
#include <memory>
#include <optional>

#include "batch.h"
#include "pex/doc/doc_commands.h"
#include "pex/doc/edit_commands.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"
#include "pex/ops/dlg_verdict.h"
#include "pex/ops/drill_lines.h"
#include "pex/ops/drill_ops.h"
#include "pex/ops/duplicates.h"
#include "pex/ops/marking.h"
#include "pex/ops/operation_ui.h"
#include "pex/ops/panel.h"
#include "pex/ops/path_optimizer.h"
#include "pex/ops/subopt.h"
#include "pex/ops/transforms.h"

namespace {

// One row of the operation table. minValues and maxValues bound the number of comma-separated
// values after the equals sign; form is quoted in the error when the count is wrong, and is also
// listed with help by OperationsHelp.
struct OpForm {
    const char* name;
    int command;
    std::size_t minValues;
    std::size_t maxValues;
    const char* form;
    const char* help;
};

// Names are compared exactly, and the help lists the rows in this order. A new operation that
// takes values also needs its checks in ParseStep and a way for BatchUi or RunBatchOperations to
// pass them on.
const OpForm kOps[] = {
    {"sort-x", ID_EDIT_SORT_X, 0, 0, "sort-x",
     "sort the drilling order of every hole set by X: columns of equal X from left to right, "
     "going up and down in turn"},
    {"sort-y", ID_EDIT_SORT_Y, 0, 0, "sort-y",
     "sort by Y: rows of equal Y from the bottom, going right and left in turn"},
    {"swap", ID_EDIT_SWAP_XY, 0, 0, "swap", "exchange X and Y of every hole"},
    {"shift", ID_EDIT_SHIFT, 2, 3, "shift=DX,DY[,UNITS]",
     "move every hole by DX and DY; UNITS is mils (the default) or 0.01mm; an empty DX or DY "
     "keeps the offset the dialog proposes, the one that moves the lower-left corner of the "
     "board to 0,0"},
    {"mirror-x", ID_EDIT_MIRROR_X, 0, 0, "mirror-x",
     "mirror the board about its horizontal axis (Y changes, the extent stays)"},
    {"mirror-y", ID_EDIT_MIRROR_Y, 0, 0, "mirror-y",
     "mirror the board about its vertical axis (X changes, the extent stays)"},
    {"correct", ID_EDIT_CORRECT_SIZE, 2, 2, "correct=PX,PY",
     "scale X by PX and Y by PY percent about 0,0 (digits and a decimal point)"},
    {"suboptimize", ID_EDIT_SUBOPTIMIZE, 0, 0, "suboptimize",
     "shorten the drilling path of every hole set: from 0,0 always the nearest hole next, "
     "distances on a 10-mil grid"},
    {"optimize", ID_EDIT_OPTIMIZE_PATH, 0, 1, "optimize[=SECONDS]",
     "shorten the drilling path of every hole set further than suboptimize, with 2-opt and "
     "Or-opt moves and local kicks, within SECONDS (1 to 600, default 2) for the whole board; "
     "the path length before and after is printed"},
    {"panelize", ID_EDIT_PANELIZE, 4, 5, "panelize=CX,CY,SX,SY[,UNITS]",
     "repeat the board CX times along X and CY times along Y, SX and SY apart (a step of 0 "
     "goes with one motif); UNITS as for shift; a step under 10 mm needs --yes"},
    {"duplicates", ID_EDIT_DUPLICATES, 1, 2, "duplicates=D[,remove]",
     "select every hole within D mils of an earlier hole that is not itself a duplicate; "
     "with remove, delete them"},
    {"control-holes", ID_EDIT_CONTROL_HOLES, 4, 4, "control-holes=X,Y,ORIENTATION,SPACING",
     "add one hole to every hole set, in a row from X,Y with SPACING mils between them; "
     "ORIENTATION is 0, 90, 180 or 270 (degrees, counter-clockwise from the X axis); needs a "
     "drill table"},
    {"order-number", ID_EDIT_ORDER_NUMBER, 5, 5, "order-number=TEXT,X,Y,ORIENTATION,T",
     "write TEXT (digits, blanks and the letters P M H F E L O V Z) as holes into the hole "
     "set T, its lower-left corner at X,Y, turned by ORIENTATION as for control-holes; needs a "
     "drill table"},
    {"unify", ID_EDIT_UNIFY_DRILLS, 0, 1, "unify[=0.05|0.10]",
     "round every drill to 0.05 mm (the default) or 0.10 mm, renumber the hole sets with the "
     "rounded diameter in hundredths of a millimetre, merge equal ones and rebuild the drill "
     "table; needs a drill table"},
    {"predrill", ID_EDIT_PREDRILL, 0, 1, "predrill[=[T][:T1+T2...]]",
     "copy the holes of every hole set numbered T1, T2, ... (by default those above 2.54 mm), "
     "each set once, into the hole set T (by default the smallest drill above 0.8 mm); needs a "
     "drill table"},
    {"clear-selection", ID_EDIT_CLEAR_SELECTION, 0, 0, "clear-selection",
     "unselect every hole; needs a drill table and a selected hole"},
    {"delete-selected", ID_EDIT_DELETE_SELECTED, 0, 0, "delete-selected",
     "delete the selected holes; the editor asks first, so it needs --yes; needs a drill "
     "table"},
    {"undo", ID_EDIT_UNDO, 0, 0, "undo", "undo the operation before"},
};

// A parsed step. op points into the static table kOps, so it stays valid for the whole run; text
// keeps the step as typed for use in messages.
struct Step {
    const OpForm* op = nullptr;
    std::string text;
    std::vector<std::string> values;

    // The value at `i`, empty when not given.
    std::string Value(std::size_t i) const { return i < values.size() ? values[i] : std::string(); }
};

// Returns at least one part and keeps empty ones: an empty text gives one empty part, and ",50"
// gives an empty part and "50". That is how shift=,50 can leave DX to the dialog, and why
// "sort-x=" counts as having one value and is refused.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator the count is npos, which makes substr take the rest of the
        // text.
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Gives the index used by the dialogs' units field: 0 for mils, also when the word is empty, and 1
// for 0.01mm. No value means an unknown word, which ParseStep reports.
std::optional<int> UnitsOf(const std::string& word) {
    if (word.empty() || word == "mils") {
        return 0;
    }
    if (word == "0.01mm") {
        return 1;
    }
    return std::nullopt;
}

// Gives the number of quarter turns, so 180 becomes 2. An empty word means no turn.
std::optional<int> OrientationOf(const std::string& word) {
    const char* degrees[] = {"0", "90", "180", "270"};
    if (word.empty()) {
        return 0;
    }
    for (int i = 0; i < 4; ++i) {
        if (word == degrees[i]) {
            return i;
        }
    }
    return std::nullopt;
}

bool IsNumberList(const std::string& text, char separator) {
    for (const std::string& part : Split(text, separator)) {
        if (!ParseIntegerField(part)) {
            return false;
        }
    }
    return true;
}

// Checks the form of a step, not whether it fits the board: a missing hole set or a bad DX is
// found only when the dialog is filled. BatchUi dereferences some parsed numbers without a test,
// relying on the checks made here, so loosening one of them would break the matching dialog
// method. On failure, error holds the whole message without the program name.
std::optional<Step> ParseStep(const std::string& text, std::string& error) {
    Step step;
    step.text = text;
    const std::size_t eq = text.find('=');
    // Without an equals sign eq is npos, and substr then takes the whole text as the name.
    const std::string name = text.substr(0, eq);
    for (const OpForm& entry : kOps) {
        if (name == entry.name) {
            step.op = &entry;
        }
    }
    if (step.op == nullptr) {
        error = "--do: unknown operation " + name + " (see pex --help)";
        return std::nullopt;
    }
    // Values are split only when an equals sign is present, so "optimize" has none while
    // "optimize=" has a single empty one. Both pass, as the operation allows up to one value and
    // an empty one keeps the default.
    if (eq != std::string::npos) {
        step.values = Split(text.substr(eq + 1), ',');
    }
    const OpForm& op = *step.op;
    if (step.values.size() < op.minValues || step.values.size() > op.maxValues) {
        error = "--do " + text + ": the form is " + op.form;
        return std::nullopt;
    }
    // Prefixes the reason with the step and returns nullopt, so a case can report and leave in one
    // statement.
    auto wrong = [&](const std::string& what) {
        error = "--do " + text + ": " + what;
        return std::nullopt;
    };
    switch (op.command) {
        case ID_EDIT_SHIFT:
            if (!UnitsOf(step.Value(2))) {
                return wrong("UNITS is mils or 0.01mm");
            }
            break;
        case ID_EDIT_PANELIZE:
            if (!UnitsOf(step.Value(4))) {
                return wrong("UNITS is mils or 0.01mm");
            }
            break;
        case ID_EDIT_DUPLICATES:
            if (!step.Value(1).empty() && step.Value(1) != "remove") {
                return wrong("the second value can only be remove");
            }
            break;
        case ID_EDIT_CONTROL_HOLES:
            if (!OrientationOf(step.Value(2))) {
                return wrong("ORIENTATION is 0, 90, 180 or 270");
            }
            break;
        case ID_EDIT_ORDER_NUMBER:
            if (!OrientationOf(step.Value(3))) {
                return wrong("ORIENTATION is 0, 90, 180 or 270");
            }
            // RunOrderNumberDlg dereferences this number without testing it again.
            if (!ParseIntegerField(step.Value(4))) {
                return wrong("T is the T number of a hole set");
            }
            break;
        case ID_EDIT_UNIFY_DRILLS:
            if (!step.Value(0).empty() && step.Value(0) != "0.05" && step.Value(0) != "0.10") {
                return wrong("the rounding step is 0.05 or 0.10");
            }
            break;
        case ID_EDIT_OPTIMIZE_PATH:
            if (!step.Value(0).empty() && !ParseUnsignedField(step.Value(0))) {
                return wrong("SECONDS is a whole number of seconds");
            }
            break;
        // The value is split at its first colon: 5:1+2 gives the target 5 and the list 1+2. Either
        // side may be empty, and an empty list is accepted before IsNumberList is asked. With no
        // value at all, v is empty and both tests pass.
        case ID_EDIT_PREDRILL: {
            const std::string v = step.Value(0);
            const std::size_t colon = v.find(':');
            const std::string t = v.substr(0, colon);
            const bool listOk = colon == std::string::npos || colon + 1 == v.size() ||
                                IsNumberList(v.substr(colon + 1), '+');
            if ((!t.empty() && !ParseIntegerField(t)) || !listOk) {
                return wrong("the form is predrill=T:T1+T2... with T numbers of hole sets");
            }
            break;
        }
        default:
            break;
    }
    return step;
}

// Why a command the document disables cannot run now.
std::string WhyUnavailable(const CPexDoc& doc, int command) {
    // The tests run from the most basic need to the most specific, so the first one missing is
    // named. The last line is reached by elimination, and is right only for a command that is
    // disabled although hole sets and drills exist. A new command with another precondition needs
    // its own test here.
    if (command == ID_EDIT_UNDO) {
        return "there is nothing to undo";
    }
    if (!HasHoleSets(doc)) {
        return "the board has no hole set";
    }
    if (!HasDrills(doc)) {
        return "the drill table has no drill (give one with --dri)";
    }
    return "no hole is selected";
}

// Every box of an operation is printed; questions get Yes with --yes and
// are refused otherwise, warnings and errors make the operation fail.
class OperationMessages : public IMessages {
  public:
    OperationMessages(bool yes, std::FILE* out, std::FILE* err)
        : m_yes(yes), m_out(out), m_err(err) {}

    // The text goes to the error stream when the box counts as a failure and to the output
    // otherwise. The answer is given at once, so the command carries on after a declined question
    // or a warning; the failure is noticed only when the command has returned.
    MsgAnswer Show(const std::string& text, const std::string&, MsgIcon icon,
                   MsgButtons buttons) override {
        const bool question = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
        const bool bad = (question && !m_yes) || icon == MsgIcon::Warning || icon == MsgIcon::Error;
        std::FILE* to = bad ? m_err : m_out;
        std::fwrite(text.data(), 1, text.size(), to);
        std::fputc('\n', to);
        std::fflush(to);
        // Once set, the flag is never cleared, so a later harmless box in the same command cannot
        // hide an earlier failure.
        m_failed = m_failed || bad;
        if (question) {
            return m_yes ? MsgAnswer::Yes : DecliningButton(buttons);
        }
        return FirstButton(buttons);
    }

    bool m_failed = false;

  private:
    bool m_yes;
    std::FILE* m_out;
    std::FILE* m_err;
};

// Strips blanks at both ends: "  A B " has b = 2 and e = 4, which gives the three characters "A
// B".
std::string Trimmed(const char* caption) {
    std::string s = caption;
    const std::size_t b = s.find_first_not_of(' ');
    const std::size_t e = s.find_last_not_of(' ');
    // A caption of blanks only has no first character to start from, and substr would throw when
    // given npos as its start.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The progress windows print their last figures when they close.
class PrintedSubopt : public ISuboptProgress {
  public:
    explicit PrintedSubopt(std::FILE* out) : m_out(out) {}
    // The line is printed on destruction, so it appears when the owner of the progress object lets
    // it go. A run that reported nothing prints zeros.
    ~PrintedSubopt() override {
        std::fprintf(m_out, "%s: %s %" PRId64 ", %s %" PRId64 "\n",
                     Trimmed(SuboptDlgTexts::kCaption).c_str(), SuboptDlgTexts::kTotalLabel,
                     m_total, SuboptDlgTexts::kDoneLabel, m_done);
    }
    // Only the totals of the whole run are kept, each call replacing the value before; the figures
    // for single hole sets are dropped.
    void SetTotal(std::int64_t v) override { m_total = v; }
    void SetRunDone(std::int64_t v) override { m_done = v; }
    void SetSetTotal(std::int64_t) override {}
    void SetSetDone(std::int64_t) override {}
    void SetTNumber(int) override {}

  private:
    std::FILE* m_out;
    std::int64_t m_total = 0;
    std::int64_t m_done = 0;
};

// The path lengths when the run closes the window.
class PrintedPathOpt : public IPathOptProgress {
  public:
    explicit PrintedPathOpt(std::FILE* out) : m_out(out) {}
    ~PrintedPathOpt() override {
        std::fprintf(m_out,
                     "Path optimisation: path length before %" PRId64 ", after %" PRId64 "\n",
                     m_start, m_current);
    }
    // Each report replaces the one before, so the destructor prints the last pair received.
    bool Report(std::int64_t start, std::int64_t current) override {
        m_start = start;
        m_current = current;
        return true;
    }

  private:
    std::FILE* m_out;
    std::int64_t m_start = 0;
    std::int64_t m_current = 0;
};

// Unlike the two progress classes above, this one prints from ShowSummary and not from its
// destructor, so a search that never calls it leaves no line.
class PrintedDupSearch : public IDupSearchProgress {
  public:
    explicit PrintedDupSearch(std::FILE* out) : m_out(out) {}
    void ShowTotal(std::int64_t v) override { m_total = v; }
    void ShowChecked(std::int64_t v) override { m_checked = v; }
    void ShowFound(std::int64_t v) override { m_found = v; }
    void ShowSummary() override {
        std::fprintf(m_out, "%s: %s %" PRId64 ", %s %" PRId64 ", %s %" PRId64 "\n",
                     Trimmed(DupSearchDlgTexts::kCaption).c_str(), DupSearchDlgTexts::kTotalLabel,
                     m_total, DupSearchDlgTexts::kCheckedLabel, m_checked,
                     DupSearchDlgTexts::kFoundLabel, m_found);
    }

  private:
    std::FILE* m_out;
    std::int64_t m_total = 0;
    std::int64_t m_checked = 0;
    std::int64_t m_found = 0;
};

// Fills each dialog from the values of the current step and presses OK
// once; a dialog that stays open is a refusal.
class BatchUi : public IOperationUi {
  public:
    BatchUi(bool yes, std::FILE* out, std::FILE* err) : m_yes(yes), m_out(out), m_err(err) {}

    // Must be called before a command runs, because the dialog methods read m_step without a null
    // test. Only the address is kept, so the step must outlive the command. The refusal of an
    // earlier step is cleared here.
    void Begin(const Step& step) {
        m_step = &step;
        m_refused = false;
    }
    bool Refused() const { return m_refused; }

    // The chain stops at the first field that fails, so OK is pressed only when all values were
    // taken. For shift=,50 the proposed m_x stays and m_y becomes 50.
    bool RunShiftDlg(ShiftDlgRules& d) override {
        return Int(0, d.m_x) && Int(1, d.m_y) && Units(2, d.m_units) && Press(d.OnOK());
    }
    // The percentages are passed on as text; judging them is left to the verdict of OnOK.
    bool RunCorrectionDlg(CorrectionDlgRules& d) override {
        Text(0, d.m_textX);
        Text(1, d.m_textY);
        return Press(d.OnOK());
    }
    bool RunPanelDlg(PanelDlgRules& d) override {
        return Int(0, d.m_countX) && Int(1, d.m_countY) && Int(2, d.m_stepX) && Int(3, d.m_stepY) &&
               Units(4, d.m_units) && Press(d.OnOK());
    }
    // The distance is parsed here and not in ParseStep, so a malformed one passes the option check
    // and is refused only when the step runs.
    bool RunDuplicityDlg(DuplicityDlgRules& d) override {
        const std::string distance = m_step->Value(0);
        if (!distance.empty()) {
            const std::optional<std::uint32_t> v = ParseUnsignedField(distance);
            if (!v) {
                return Refuse(kBadUnsignedText);
            }
            d.m_distance = *v;
        }
        d.m_remove = m_step->Value(1) == "remove" ? 1 : 0;
        return Press(d.OnOK());
    }
    // ParseStep has already refused unknown orientations, so the fallback to 0 is not used for bad
    // input. The spacing is value 3, after the orientation.
    bool RunControlHolesDlg(ControlHolesDlgRules& d) override {
        d.m_orientation = OrientationOf(m_step->Value(2)).value_or(0);
        return Int(0, d.m_x) && Int(1, d.m_y) && Int(3, d.m_spacing) && Press(d.OnOK());
    }
    bool RunOrderNumberDlg(OrderNumberDlgRules& d) override {
        d.m_text = OrderNumberDlgRules::Typed(m_step->Value(0));
        d.m_orientation = OrientationOf(m_step->Value(3)).value_or(0);
        if (!Int(1, d.m_x) || !Int(2, d.m_y)) {
            return false;
        }
        const int t = *ParseIntegerField(m_step->Value(4));
        // The lookup takes the first line with this T number, and an unknown number is refused
        // before OK is pressed.
        d.m_selected = LineOf(d.m_lines, t);
        if (d.m_selected < 0) {
            return Refuse("pex: --do " + m_step->text + ": no hole set T" + std::to_string(t));
        }
        // OnOK is called once and its verdict kept, because a cancel needs a message of its own:
        // Press would return false for it without marking a refusal, and the step would pass as
        // done.
        const DlgVerdict v = d.OnOK();
        if (v.outcome == DlgOutcome::Cancel) {
            return Refuse("pex: --do " + m_step->text +
                          ": the dialog closes without holes (empty text or a negative corner)");
        }
        return Press(v);
    }
    bool RunPredrillDlg(PredrillDlgRules& d) override {
        const std::string v = m_step->Value(0);
        const std::size_t colon = v.find(':');
        const std::string t = v.substr(0, colon);
        // The selection made by Choose is what OnSetPredrill works on, so the two calls must stay
        // in this order. An empty T skips both and leaves the dialog's own target.
        if (!t.empty() && !Choose(d.m_used, *ParseIntegerField(t), d.m_usedSelected)) {
            return false;
        }
        if (!t.empty()) {
            d.OnSetPredrill();
        }
        // The colon itself replaces the proposed list. "5:" therefore runs with an empty list, "5"
        // keeps the proposed one, and "5:1+2" clears it and then adds the hole sets numbered 1 and
        // 2.
        if (colon != std::string::npos) {
            d.ClearToPredrill();
            const std::string list = v.substr(colon + 1);
            if (!list.empty()) {
                for (const std::string& ti : Split(list, '+')) {
                    const int number = *ParseIntegerField(ti);
                    // Run first to refuse a number that no line carries; the loop below would
                    // otherwise pass over it silently.
                    if (!Choose(d.m_used, number, d.m_usedSelected)) {
                        return false;
                    }
                    // Every hole set of the number, each once.
                    for (std::size_t i = 0; i < d.m_used.size(); ++i) {
                        // Several lines may share a T number, so the loop does not stop at the
                        // first match as LineOf does. OnAdd takes its line from m_usedSelected,
                        // which is set just before.
                        if (ScanTNumber(d.m_used[i]) == number) {
                            d.m_usedSelected = static_cast<int>(i);
                            d.OnAdd();
                        }
                    }
                }
            }
        }
        return Press(d.OnOK());
    }

    // Without a value the dialog's own number of seconds stays. A given one was parsed
    // successfully by ParseStep, so the dereference is covered.
    bool RunPathOptDlg(PathOptDlgRules& d) override {
        const std::string seconds = m_step->Value(0);
        if (!seconds.empty()) {
            d.m_seconds = *ParseUnsignedField(seconds);
        }
        return Press(d.OnOK());
    }

    std::unique_ptr<ISuboptProgress> OpenSuboptProgress() override {
        return std::make_unique<PrintedSubopt>(m_out);
    }
    std::unique_ptr<IPathOptProgress> OpenPathOptProgress() override {
        return std::make_unique<PrintedPathOpt>(m_out);
    }
    std::unique_ptr<IDupSearchProgress> OpenDupSearchProgress() override {
        return std::make_unique<PrintedDupSearch>(m_out);
    }
    void Beep() override {}

  private:
    // Returns false in every case, so a dialog method can print the reason, mark the refusal and
    // leave in one return statement.
    bool Refuse(const std::string& text) {
        std::fprintf(m_err, "%s\n", text.c_str());
        std::fflush(m_err);
        m_refused = true;
        return false;
    }

    // What pressing OK once decides; a question is answered by --yes.
    bool Press(const DlgVerdict& v) {
        switch (v.outcome) {
            case DlgOutcome::Accept:
                return true;
            // A cancel is not a refusal: m_refused stays false, and unless a message box failed,
            // RunBatchOperations goes on to the next step.
            case DlgOutcome::Cancel:
                return false;
            case DlgOutcome::Refuse:
                return Refuse(v.text);
            case DlgOutcome::Ask:
                // With --yes the question is printed and taken as accepted, without pressing OK a
                // second time. Otherwise its text becomes the reason for the refusal.
                if (m_yes) {
                    std::fprintf(m_out, "%s\n", v.text.c_str());
                    return true;
                }
                return Refuse(v.text);
        }
        return false;
    }

    // An integer field: an empty value keeps the dialog's initial one.
    bool Int(std::size_t i, std::int32_t& field) {
        const std::string value = m_step->Value(i);
        if (value.empty()) {
            return true;
        }
        const std::optional<std::int32_t> v = ParseIntegerField(value);
        if (!v) {
            return Refuse(kBadIntegerText);
        }
        field = *v;
        return true;
    }
    // Returns true in every case so that it fits the chains of the dialog methods; bad words were
    // refused by ParseStep. An empty value selects mils, whatever the dialog held before.
    bool Units(std::size_t i, int& field) {
        field = UnitsOf(m_step->Value(i)).value_or(0);
        return true;
    }
    void Text(std::size_t i, std::string& field) {
        const std::string value = m_step->Value(i);
        if (!value.empty()) {
            field = value;
        }
    }

    // Gives the index of the first line whose T number is t, or -1 when there is none.
    static int LineOf(const std::vector<std::string>& lines, int t) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (ScanTNumber(lines[i]) == t) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Selects the line of hole set T in a list of the dialog.
    bool Choose(const std::vector<std::string>& lines, int t, int& selected) {
        // On failure the selection is left at -1, so the caller must return without using the
        // dialog further.
        selected = LineOf(lines, t);
        if (selected < 0) {
            return Refuse("pex: --do " + m_step->text + ": no hole set T" + std::to_string(t));
        }
        return true;
    }

    bool m_yes;
    std::FILE* m_out;
    std::FILE* m_err;
    // Not owned; it points at the step passed to Begin.
    const Step* m_step = nullptr;
    bool m_refused = false;
};

// The messages sink of the batch for the duration of the operations.
class MessagesScope {
  public:
    // Swaps the application's message sink and puts the old one back on destruction, also on an
    // early return. Copying is disabled because a second copy would restore the sink a second
    // time, possibly over a newer one.
    explicit MessagesScope(IMessages* sink) : m_saved(App().m_messages) { App().m_messages = sink; }
    ~MessagesScope() { App().m_messages = m_saved; }
    MessagesScope(const MessagesScope&) = delete;
    MessagesScope& operator=(const MessagesScope&) = delete;

  private:
    IMessages* m_saved;
};

}  // namespace

// Parses the step only to learn whether its form is right and drops the result; the board plays no
// part in it.
bool CheckOperation(const std::string& step, std::string& error) {
    return ParseStep(step, error).has_value();
}

void AddOperationOptions(std::vector<BatchOption>& options) {
    options.push_back({"--do", "OPERATION", true,
                       "apply an edit command of the editor to the board, with the values its "
                       "dialog would be given; the operations are listed below and run in the "
                       "order given, after the files are read and before anything is written",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           if (!CheckOperation(v, error)) {
                               return false;
                           }
                           // The text is stored, not the parsed step, so RunBatchOperations parses
                           // it again. A step that fails the check is not added.
                           r.operations.steps.push_back(v);
                           return true;
                       }});
}

// Runs the steps in order on the same document and stops at the first that fails. Nothing here
// takes back what earlier steps did, so on a nonzero status the document may be partly changed.
int RunBatchOperations(CPexDoc& doc, const BatchOperations& operations, bool yes, std::FILE* out,
                       std::FILE* err) {
    // The sink is declared before the scope so that it is destroyed after it. In the other order
    // the application would briefly hold a pointer to a dead object.
    OperationMessages messages(yes, out, err);
    MessagesScope scope(&messages);
    BatchUi ui(yes, out, err);
    CEditCommands commands(doc, ui);
    for (const std::string& text : operations.steps) {
        std::string error;
        const std::optional<Step> step = ParseStep(text, error);
        if (!step) {
            std::fprintf(err, "pex: %s\n", error.c_str());
            return kBatchUsage;
        }
        const int command = step->op->command;
        // Asked right before each step and not once for all, because earlier steps change the
        // answer: undo as the first step may have nothing to undo, but can run after a shift.
        if (!commands.IsEnabled(command)) {
            std::fprintf(err, "pex: --do %s: not available: %s\n", text.c_str(),
                         WhyUnavailable(doc, command).c_str());
            return kBatchFailed;
        }
        // BatchUi has no dialog method for this operation, so the rounding step travels through
        // the settings and must be set before Run: 1 for 0.10 and 0 for 0.05 or no value.
        if (command == ID_EDIT_UNIFY_DRILLS) {
            Settings().unifround = step->Value(0) == "0.10" ? 1 : 0;
        }
        ui.Begin(*step);
        commands.Run(command);
        // Both flags are needed: a value refused in a dialog shows up only in ui, a warning or
        // declined question only in messages.
        if (ui.Refused() || messages.m_failed) {
            return kBatchFailed;
        }
    }
    return kBatchOk;
}

// The returned entries follow the table, so a row added to kOps appears in the help without
// further work.
std::vector<OperationHelp> OperationsHelp() {
    std::vector<OperationHelp> help;
    for (const OpForm& entry : kOps) {
        help.push_back({entry.form, entry.help});
    }
    return help;
}
