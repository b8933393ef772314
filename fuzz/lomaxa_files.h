// The files a harness of a terminal tool command works on, made from one
// fuzz input: the drill data file DESKA.DRL, then, after a line "%%DRI", its
// drill table DESKA.dri (a small table of T1 to T13 when the input has no
// such line). The output is DESKA.001.
#pragma once

#include <string>
#include <string_view>

#include "fuzz_support.h"

namespace fuzzsupport {

struct ToolFiles {
    std::string input;
    std::string table;
    std::string output;
};

inline constexpr std::string_view kTableSeparator = "%%DRI\n";

inline ToolFiles WriteToolFiles(std::string_view data) {
    static const std::string kDefaultTable = [] {
        std::string t;
        for (int i = 1; i <= 13; ++i) {
            t += "T" + std::to_string(i) + " C0." + std::to_string(i + 2) + "\r\n";
        }
        return t;
    }();
    const ScratchDir& dir = ScratchDir::Get();
    dir.Clear();
    const std::size_t at = data.find(kTableSeparator);
    ToolFiles f;
    f.input = dir.Write("DESKA.DRL", data.substr(0, at));
    f.table = dir.Write("DESKA.dri", at == std::string_view::npos
                                         ? std::string_view(kDefaultTable)
                                         : data.substr(at + kTableSeparator.size()));
    f.output = dir.File("DESKA.001");
    return f;
}

}  // namespace fuzzsupport
