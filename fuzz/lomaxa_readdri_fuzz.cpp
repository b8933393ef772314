// The terminal tool's drill table loader (readDri) on a file of the input's
// bytes. Besides crashes it checks the table it leaves: on success at most
// 31 drills with T numbers of 0 and more in the first slots, empty slots
// after them; on failure an error box was shown.
#include <cstdint>

#include "fuzz_support.h"
#include "lomaxa_harness.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzzsupport::ScratchDir::Get().Write("DESKA.dri", fuzzsupport::AsText(data, size));
    fuzzsupport::QuietTool tool;
    Check(tool.app.drifile.open(path, "rt"));
    if (!tool.app.readDri()) {
        Check(tool.ui.errors == 1);
        return 0;
    }
    Check(tool.ui.errors == 0);
    int count = 0;
    while (count < lomaxa::MAXVRT && tool.app.m_vrtak[count].cislo >= 0) {
        Check(tool.app.m_vrtak[count].prumer >= 0);
        ++count;
    }
    Check(count < lomaxa::MAXVRT);
    for (int i = count; i < lomaxa::MAXVRT; ++i) {
        Check(tool.app.m_vrtak[i].cislo == -1 && tool.app.m_vrtak[i].prumer == -1);
    }
    return 0;
}
