#pragma once
// The batch front end's board operations: `--do OPERATION` (repeatable,
// applied in order) runs an edit command of the editor with the values
// its dialog would be given. Values pass the dialog's own OK rules; a
// refused value, or a question not answered by `--yes`, ends the run with
// the dialog's message and status 1.

#include <cstdio>
#include <string>
#include <vector>

class CPexDoc;
struct BatchOption;

/// The --do values, as typed, in the order given.
struct BatchOperations {
    std::vector<std::string> steps;
};

/// Appends --do to the options.
void AddOperationOptions(std::vector<BatchOption>& options);

/// Checks the form of one --do value (a known operation, the number of its
/// values, the words among them); false with `error` set otherwise.
bool CheckOperation(const std::string& step, std::string& error);

/// Runs the operations on the document in order. `yes` answers the
/// questions (a panelization step under 10 mm, deleting the selected
/// holes). Returns the batch exit status: 0, or 1 at the first operation
/// that was refused, not available, or stopped with a warning.
int RunBatchOperations(CPexDoc& doc, const BatchOperations& operations, bool yes, std::FILE* out,
                       std::FILE* err);

/// How `pex --help` introduces the operations.
inline constexpr const char* kOperationsIntro =
    "Operations of --do: values are separated by commas; an empty value keeps the value the "
    "dialog starts with; a value the dialog refuses, or a question not answered by --yes, ends "
    "the run with the dialog's message and exit status 1.";

/// One operation as `pex --help` lists it: its form and what it does.
struct OperationHelp {
    const char* form;
    const char* help;
};
std::vector<OperationHelp> OperationsHelp();
