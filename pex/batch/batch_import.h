#pragma once
// The batch front end's Excellon import: `--import FILE` reads FILE as
// Excellon in place of a drill data file, with `--units inch|mm`,
// `--digits I:D`, `--zeros LZ|TZ` against what the file says and
// `--slots skip|holes`; the report goes to standard output, its warnings
// to standard error.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pex/files/excellon.h"

class CPexDoc;
struct BatchOption;

/// What the command line asks of the import.
struct BatchImport {
    std::optional<std::string> file;  ///< --import
    ExcellonOverrides overrides;      ///< --units, --digits, --zeros, --slots
    bool formatGiven = false;         ///< one of those was given
};

/// Appends --import, --units, --digits, --zeros and --slots to the options.
void AddImportOptions(std::vector<BatchOption>& options);

/// Imports the file into `doc` and prints the report. Returns the batch
/// exit status: 0 when the file was imported, 1 when it could not be read
/// or was refused.
int RunBatchImport(CPexDoc& doc, const BatchImport& import, std::FILE* out, std::FILE* err);
