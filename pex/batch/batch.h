#pragma once
// `pex --batch`: the editor's work without a window, for scripts. Reads a
// drill data file as if named on the command line, optionally its drill
// table, and writes what it is asked to; message boxes are printed.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "batch_export.h"
#include "batch_import.h"
#include "batch_ops.h"

/// Everything the command line asks for, in the order the run does it.
struct BatchRequest {
    std::string dataFile;                    ///< FILE (empty with --import)
    BatchImport import;                      ///< --import and its options
    std::optional<std::string> coefficient;  ///< --coef, as typed
    std::optional<std::string> drillFile;    ///< --dri
    std::optional<std::string> saveData;     ///< --save
    std::optional<std::string> saveDrills;   ///< --save-dri
    BatchOperations operations;              ///< --do
    BatchOutputs outputs;                    ///< --info, --export and their options
};

/// One option of the batch command line.
struct BatchOption {
    const char* name;       ///< "--coef"
    const char* valueName;  ///< "K"; nullptr for a switch
    bool repeatable;
    const char* help;
    /// Stores the value (empty for a switch) in the request; false with
    /// `error` set when the value is unusable.
    bool (*apply)(BatchRequest& request, const std::string& value, std::string& error);
};

/// The options, in the order --help lists them.
const std::vector<BatchOption>& BatchOptions();

/// Exit statuses.
constexpr int kBatchOk = 0;
constexpr int kBatchFailed =
    1;  ///< a read stopped on an error, or a file could not be opened or written
constexpr int kBatchUsage = 2;

/// Parses the arguments after "--batch"; false with `error` for a usage error.
bool ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& request,
                    std::string& error);

/// Runs `pex --batch` with the arguments after "--batch". Errors and
/// warnings go to `err`, everything else to `out`, one line per text line.
int RunBatch(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

/// The text of `pex --help`.
std::string PexHelp();
