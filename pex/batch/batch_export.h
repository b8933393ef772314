#pragma once
// The batch front end's exports and reports: `--export lpkf|hpgl` writes
// the per-drill files of the LPKF export (with `--offset DX,DY` for the
// shift dialog and `--yes` to overwrite existing files), `--export excellon`
// the board as NAME.drl (`--inch` for inches), `--info` prints the
// information dialog's figures (`--metric` in millimetres).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class CPexDoc;
struct BatchOption;
struct BatchRequest;

/// What the command line asks of the exports and reports.
struct BatchOutputs {
    std::vector<std::string> exports;         ///< "lpkf", "hpgl", "gcode" or "excellon"
    std::optional<std::string> offset;        ///< --offset, as typed
    std::optional<std::string> profile;       ///< --profile of --export gcode
    std::optional<std::string> bits;          ///< --bits, as typed
    std::optional<std::string> bitTolerance;  ///< --bit-tolerance, as typed
    bool mirror = false;                      ///< --mirror
    bool overwrite = false;                   ///< --yes
    bool inch = false;                        ///< --inch of --export excellon
    bool info = false;                        ///< --info
    bool metric = false;                      ///< --metric
};

/// Appends --info, --metric, --export, --offset, the G-code export's
/// --profile, --bits, --bit-tolerance and --mirror, and --yes to the options.
void AddOutputOptions(std::vector<BatchOption>& options);

/// The report, then the exports, on the board as it is now. Returns the
/// batch exit status (0 when everything asked for was done).
int RunBatchOutputs(CPexDoc& doc, const BatchOutputs& outputs, std::FILE* out, std::FILE* err);

/// "DX,DY": two integers in mils; none when the text is not of that form.
std::optional<std::pair<int, int>> ParseOffset(const std::string& text);
