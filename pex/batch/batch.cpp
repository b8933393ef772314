/*
 * Carries out `pex --batch` from the raw arguments to an exit status, and writes the help text.
 * The arguments are matched against one option table, whose entries store their values in a
 * BatchRequest; PexHelp prints the same table. RunBatch then works through the request on one
 * document: coefficient, board, drill table, summary, operations, exports, saves. The first step
 * that fails ends the run, so nothing after it is done. The file mode and the message sink live in
 * the application context, so they are set around the calls that depend on them.
 */
#include "batch.h"

#include <cinttypes>

#include "pex/dialogs/coef_dlg.h"
#include "pex/doc/doc_files.h"
#include "pex/doc/pex_doc.h"
#include "pex/model/app_context.h"

namespace {

// An engaged field means the option was already given, even with an empty value. The refusal sets
// no error text, which ParseBatchArgs reads as a duplicate: `--coef 2 --coef 3` keeps 2 and ends
// with "--coef given twice".
bool SetOnce(std::optional<std::string>& field, const std::string& value) {
    if (field) {
        return false;
    }
    field = value;
    return true;
}

// The application's file mode for the duration of one framework call.
class FileModeScope {
  public:
    // Scopes must not be nested: the destructor sets FM_NONE, not the mode found on entry, so the
    // end of an inner scope would also end the outer one's mode.
    explicit FileModeScope(int mode) { App().m_fileMode = mode; }
    ~FileModeScope() { App().m_fileMode = FM_NONE; }
    FileModeScope(const FileModeScope&) = delete;
    FileModeScope& operator=(const FileModeScope&) = delete;
};

void PrintSummary(const CPexDoc& doc, const BatchRequest& request, std::FILE* out) {
    const CPcb& pcb = doc.m_pcb;
    std::fprintf(out, "%s: %zu hole sets, %zu holes", request.dataFile.c_str(), pcb.GetCount(),
                 pcb.HoleCount());
    // The extent is printed only when there is at least one hole to measure; a board without holes
    // gets just the two counts.
    if (pcb.HoleCount() > 0) {
        std::fprintf(out, ", X %" PRId32 "..%" PRId32 ", Y %" PRId32 "..%" PRId32 " mils",
                     pcb.m_minX, pcb.m_maxX, pcb.m_minY, pcb.m_maxY);
    }
    std::fputc('\n', out);
    if (request.drillFile) {
        std::fprintf(out, "%s: %zu drills\n", request.drillFile->c_str(), doc.m_drills.GetCount());
    }
}

// The words of `text` in lines of at most `width` columns, each indented.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width) {
    std::string result, line;
    std::size_t start = 0;
    // Each pass takes the word up to the next space, or to the end of the text for the last one;
    // `start` then lands past the end and stops the loop.
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // Counts the indent, the line so far, the joining space and the new word. With indent 6
        // and width 78, a line of 60 characters still takes a word of 11 (6 + 60 + 1 + 11 = 78),
        // but one of 12 starts a new line. An empty line takes a word of whatever length, so an
        // overlong word stands alone, unbroken.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            result += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) {
        result += std::string(indent, ' ') + line + "\n";
    }
    return result;
}

}  // namespace

// The table is built on the first call and not changed afterwards, so pointers to its entries,
// such as the one ParseBatchArgs holds, stay valid.
const std::vector<BatchOption>& BatchOptions() {
    static std::vector<BatchOption> options = {
        {"--coef", "K", false,
         "multiply every X and Y read by K, a coefficient as the File Open dialog takes it "
         "(digits and one decimal point or comma, not 0); default 1.0",
         [](BatchRequest& r, const std::string& v, std::string&) {
             // The text is stored unchecked; RunBatch converts it and refuses a bad coefficient.
             return SetOnce(r.coefficient, v);
         }},
        {"--dri", "FILE", false, "read the drill table FILE after the drill data file",
         [](BatchRequest& r, const std::string& v, std::string&) {
             return SetOnce(r.drillFile, v);
         }},
        {"--save", "FILE", false, "write the board to FILE as a drill data file",
         [](BatchRequest& r, const std::string& v, std::string&) {
             return SetOnce(r.saveData, v);
         }},
        {"--save-dri", "FILE", false, "write the drill table to FILE",
         [](BatchRequest& r, const std::string& v, std::string&) {
             return SetOnce(r.saveDrills, v);
         }},
    };
    // The comma expression turns the call into an initializer, and `static` makes it run once.
    // Without that, every call of BatchOptions would append the same options again. The order of
    // these three lines is the order in the help.
    [[maybe_unused]] static const bool withOperations = (AddOperationOptions(options), true);
    [[maybe_unused]] static const bool withOutputs = (AddOutputOptions(options), true);
    [[maybe_unused]] static const bool withImport = (AddImportOptions(options), true);
    return options;
}

// Reads the arguments from left to right and stops at the first error, so after a false return the
// request may be partly filled and must not be run.
bool ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& request,
                    std::string& error) {
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as a file name. A value that begins with a dash, as in `--offset
        // -5,3`, does not get here because its option has already consumed it.
        if (arg.size() > 1 && arg[0] == '-') {
            const BatchOption* option = nullptr;
            for (const BatchOption& o : BatchOptions()) {
                if (arg == o.name) {
                    option = &o;
                }
            }
            if (option == nullptr) {
                error = "unknown option " + arg;
                return false;
            }
            std::string value;
            if (option->valueName != nullptr) {
                if (i + 1 >= args.size()) {
                    error = arg + " needs " + option->valueName;
                    return false;
                }
                // The next argument is taken whatever it looks like: `--dri --save` makes "--save"
                // the name of the drill table.
                value = args[++i];
            }
            std::string why;
            if (!option->apply(request, value, why)) {
                // An entry that refuses without a reason has met a duplicate; one that dislikes
                // the value supplies its own text.
                error = why.empty() ? arg + " given twice" : why;
                return false;
            }
            continue;
        }
        if (haveFile) {
            error = "only one drill data file, not also " + arg;
            return false;
        }
        request.dataFile = arg;
        haveFile = true;
    }
    // These checks wait until all arguments are read, so the options may come in any order.
    if (haveFile && request.import.file) {
        error = "either a drill data file or --import, not both";
        return false;
    }
    if (!haveFile && !request.import.file) {
        error = "no drill data file given";
        return false;
    }
    if (request.import.formatGiven && !request.import.file) {
        error = "--units, --digits, --zeros and --slots go with --import";
        return false;
    }
    return true;
}

int RunBatch(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    BatchRequest request;
    std::string error;
    // The message sink is not set up yet, so a usage error is printed straight to `err`.
    if (!ParseBatchArgs(args, request, error)) {
        std::fprintf(err, "pex: %s\nTry 'pex --help'.\n", error.c_str());
        return kBatchUsage;
    }
    // Declared before the scope that points to it, and so destroyed after it.
    StreamMessages messages(out, err);
    AppContextScope scope(&messages);
    ReaderLastPoint() = {};  // as when the program starts
    CPexDoc doc;

    // The coefficient as the File Open dialog would take it; the file is then
    // opened as one named on the command line, which reads with it.
    if (request.coefficient) {
        // Converted before any file is opened, so a bad coefficient ends the run with nothing read
        // or written. It has to be in the document before the board is read.
        std::optional<double> k = CoefficientFromText(*request.coefficient);
        if (!k) {
            ShowMessage("Chybný koeficient", MsgIcon::Warning, MsgButtons::Ok, "Chyba");
            return kBatchUsage;
        }
        doc.m_coefficient = *k;
    }
    if (request.import.file) {
        if (const int status = RunBatchImport(doc, request.import, out, err); status != kBatchOk) {
            return status;
        }
        // The summary prints this name, and the parser leaves it empty with --import.
        request.dataFile = *request.import.file;
    } else {
        // The mode ends with this block, before the drill table is opened under its own.
        FileModeScope mode(FM_NONE);
        const OpenStatus status = OpenDocumentFile(doc, request.dataFile);
        // Only these two results stop the run; with any other status it goes on with what the
        // document holds.
        if (status == OpenStatus::CannotOpen || status == OpenStatus::ReadFailed) {
            return kBatchFailed;
        }
    }
    if (request.drillFile) {
        // The same call as for the board, into the same document; only the file mode tells it that
        // this is a drill table.
        FileModeScope mode(FM_OPEN_DRILLS);
        const OpenStatus status = OpenDocumentFile(doc, *request.drillFile);
        if (status == OpenStatus::CannotOpen || status == OpenStatus::ReadFailed) {
            return kBatchFailed;
        }
    }
    // Printed before the operations, so the figures describe the board as read, not as changed.
    PrintSummary(doc, request, out);

    // Operations on the board and exports come here, before the files are written.
    if (const int status =
            RunBatchOperations(doc, request.operations, request.outputs.overwrite, out, err);
        status != kBatchOk) {
        return status;
    }
    // Comes after the operations, so --info and the exports see the changed board.
    if (const int status = RunBatchOutputs(doc, request.outputs, out, err); status != kBatchOk) {
        return status;
    }

    // The saves come last: a refused operation or a failed export leaves both files unwritten. If
    // the second save fails, the first file is already on disk.
    if (request.saveData) {
        FileModeScope mode(FM_SAVE_DATA);
        if (!SaveDocumentFile(doc, *request.saveData)) {
            return kBatchFailed;
        }
    }
    if (request.saveDrills) {
        FileModeScope mode(FM_SAVE_DRILLS);
        if (!SaveDocumentFile(doc, *request.saveDrills)) {
            return kBatchFailed;
        }
    }
    return kBatchOk;
}

// The option and operation parts come from the tables that the parser and the operations supply,
// so a new option shows up here by itself; the text around them is kept by hand.
std::string PexHelp() {
    std::string text =
        "Usage: pex [FILE]\n"
        "       pex --batch FILE [OPTION...]\n"
        "       pex --batch --import FILE [OPTION...]\n"
        "       pex --help\n"
        "\n"
        "pex edits the drilling data of a printed-circuit board: a drill data file\n"
        "(T lines naming the drills, X...Y... lines with the holes in mils) and its\n"
        "drill table (.dri, the diameter of each drill).\n"
        "\n"
        "pex [FILE] opens the editor window, with FILE loaded when given.\n"
        "\n"
        "pex --batch FILE reads FILE as a drill data file without a window, as if it\n"
        "had been named on the command line of the editor, prints a summary of the\n"
        "board and writes what the options ask for. Messages go to standard error\n"
        "(errors and warnings) or standard output (notices), one line per text line.\n"
        "\n"
        "pex --batch --import FILE reads FILE as an Excellon drill file instead, as the\n"
        "editor's Import does, and prints its report before the summary.\n"
        "\n"
        "Options of --batch:\n";
    for (const BatchOption& o : BatchOptions()) {
        std::string head = std::string("  ") + o.name;
        if (o.valueName != nullptr) {
            head += std::string(" ") + o.valueName;
        }
        text += head + "\n" +
                Wrapped(std::string(o.help) + (o.repeatable ? " (may be repeated)" : ""), 6, 78);
    }
    text += "\n" + Wrapped(kOperationsIntro, 0, 78);
    for (const OperationHelp& o : OperationsHelp()) {
        text += std::string("  ") + o.form + "\n" + Wrapped(o.help, 6, 78);
    }
    // These numbers repeat kBatchOk, kBatchFailed and kBatchUsage and must be changed together
    // with them.
    text +=
        "\n"
        "Exit status: 0 success, 1 a file could not be opened, read or written, a\n"
        "read stopped on an error in the file, or an operation was refused, not\n"
        "available or stopped with a warning, 2 wrong usage.\n";
    return text;
}
