// The editor's executable: `pex --batch ...` and `pex --help` work without a
// window; everything else starts the editor (RunEditor).

#include <cstdio>
#include <string>
#include <vector>

#include "pex/batch/batch.h"

#ifdef PEX_WITH_GUI
#include "pex/ui/pex_app.h"

namespace {
constexpr bool kHasGui = true;
}  // namespace
#else
namespace {

// The editor window. A build without the Qt editor has nothing to start.
int RunEditor(int /*argc*/, char** /*argv*/) {
    std::fputs("pex: the editor window is not part of this build; see 'pex --help'\n", stderr);
    return kBatchUsage;
}

constexpr bool kHasGui = false;

}  // namespace
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--batch") {
        return RunBatch({args.begin() + 1, args.end()}, stdout, stderr);
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(PexHelp().c_str(), stdout);
        return kBatchOk;
    }
    if (!args.empty() && args[0] == "--has-gui") {
        return kHasGui ? 0 : 1;
    }
    return RunEditor(argc, argv);
}
