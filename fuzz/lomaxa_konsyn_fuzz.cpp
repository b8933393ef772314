// The terminal tool's syntax check (Kontrola syntaxe souboru), run as the
// menu command on the files of the input. It reads only: besides crashes it
// checks that it wrote nothing and showed at most one error.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "lomaxa_files.h"
#include "lomaxa_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::ToolFiles files =
        fuzzsupport::WriteToolFiles(fuzzsupport::AsText(data, size));
    fuzzsupport::QuietTool tool(files.input);
    tool.app.dispatch(lomaxa::cmvK);
    if (tool.ui.errors > 1 || std::filesystem::exists(files.output)) {
        std::abort();
    }
    return 0;
}
