/*
 * Turns the import options into a BatchImport held by the request, and later runs that import on a
 * document. The option handlers only check and store values: those for units, digits, zeros and
 * slots write into import.overrides and set formatGiven, which records that a format option was
 * given whether or not a file was. RunBatchImport passes the stored file name and overrides to
 * ImportExcellon in one call, then prints either the refusal or the report with its warnings. The
 * options must therefore be parsed before the import runs, and a file must have been given.
 */
#include "batch_import.h"

#include "batch.h"
#include "pex/doc/excellon_io.h"

namespace {

// "I:D" with I and D from 0 to 9, not both 0.
bool ParseDigits(const std::string& v, int& i, int& d) {
    // The length is tested first so that the three characters indexed after it exist. One digit is
    // allowed on each side: 2:4 gives i = 2 and d = 4, while 10:4 already fails on its length.
    if (v.size() != 3 || v[1] != ':' || v[0] < '0' || v[0] > '9' || v[2] < '0' || v[2] > '9') {
        return false;
    }
    i = v[0] - '0';
    d = v[2] - '0';
    // Both outputs are written by the time 0:0 is refused here. The caller parses into locals, so
    // a refused value never reaches the overrides.
    return i + d > 0;
}

}  // namespace

void AddImportOptions(std::vector<BatchOption>& options) {
    options.push_back({"--import", "FILE", false,
                       "read FILE as an Excellon drill file, as the editor's Import does, in "
                       "place of a drill data file; prints the report (units, digits, zeros with "
                       "what decided each: header, comment, side file, inferred or given; "
                       "holes, drills, slots), its warnings on standard error",
                       [](BatchRequest& r, const std::string& v, std::string&) {
                           // A second --import is turned down with the error text left as it was,
                           // and the file named first stays.
                           if (r.import.file) {
                               return false;
                           }
                           r.import.file = v;
                           return true;
                       }});
    options.push_back({"--units", "inch|mm", false,
                       "--import reads the coordinates and sizes in these units, whatever the "
                       "file says",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           if (r.import.overrides.units) {
                               return false;
                           }
                           if (v != "inch" && v != "mm") {
                               error = "--units takes inch or mm, not " + v;
                               return false;
                           }
                           // Only inch and mm get this far, so whatever is not inch is metric.
                           r.import.overrides.units =
                               v == "inch" ? ExcellonUnits::Inch : ExcellonUnits::Metric;
                           r.import.formatGiven = true;
                           return true;
                       }});
    options.push_back({"--digits", "I:D", false,
                       "--import reads numbers without a decimal point as I integer and D "
                       "decimal digits (for example 2:4)",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           if (r.import.overrides.integerDigits) {
                               return false;
                           }
                           int i = 0, d = 0;
                           if (!ParseDigits(v, i, d)) {
                               error = "--digits takes I:D, two digits such as 2:4, not " + v;
                               return false;
                           }
                           // The two counts are set together, which is why testing integerDigits
                           // alone is enough to notice a repeated option.
                           r.import.overrides.integerDigits = i;
                           r.import.overrides.decimalDigits = d;
                           r.import.formatGiven = true;
                           return true;
                       }});
    options.push_back({"--zeros", "LZ|TZ", false,
                       "--import reads numbers without a decimal point as keeping their leading "
                       "zeros (LZ) or their trailing zeros (TZ), as Excellon names them",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           if (r.import.overrides.zeros) {
                               return false;
                           }
                           if (v != "LZ" && v != "TZ") {
                               error = "--zeros takes LZ or TZ, not " + v;
                               return false;
                           }
                           r.import.overrides.zeros =
                               v == "LZ" ? ExcellonZeros::LZ : ExcellonZeros::TZ;
                           r.import.formatGiven = true;
                           return true;
                       }});
    options.push_back({"--slots", "skip|holes", false,
                       "--import leaves slots and routed paths out (skip, the default) or drills "
                       "each as a row of overlapping holes of its tool (holes)",
                       [](BatchRequest& r, const std::string& v, std::string& error) {
                           if (v != "skip" && v != "holes") {
                               error = "--slots takes skip or holes, not " + v;
                               return false;
                           }
                           // skip is stored as false and still sets formatGiven, although it
                           // equals the default.
                           r.import.overrides.slotsAsHoles = v == "holes";
                           r.import.formatGiven = true;
                           return true;
                       }});
}

// import.file must hold a value, because it is dereferenced without a test. Warnings are printed
// but do not change the status, which stays kBatchOk once the file is imported.
int RunBatchImport(CPexDoc& doc, const BatchImport& import, std::FILE* out, std::FILE* err) {
    ExcellonReport report;
    ExcellonRefusal refusal = ExcellonRefusal::None;
    switch (ImportExcellon(doc, *import.file, import.overrides, report, refusal)) {
        // This case prints nothing here; only a refusal comes with a reason that is turned into
        // text.
        case ImportStatus::CannotOpen:
            return kBatchFailed;
        case ImportStatus::Refused:
            std::fprintf(err, "pex: %s\n",
                         ExcellonRefusalText(refusal, *import.file, false).c_str());
            return kBatchFailed;
        case ImportStatus::Imported:
            break;
    }
    // Reached only after a successful import. Report lines and warnings go to different streams,
    // so redirecting the output captures the report alone.
    for (const std::string& line : ExcellonReportLines(report)) {
        std::fprintf(out, "%s\n", line.c_str());
    }
    for (const ExcellonWarning& w : report.warnings) {
        std::fprintf(err, "warning: %s\n", ExcellonWarningText(w, false).c_str());
    }
    return kBatchOk;
}
