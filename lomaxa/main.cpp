// lomaxa: the menu program in the terminal, or `lomaxa run ...` without one.
#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "lomaxa/batch/batch.h"
#include "lomaxa/shell/lomax.h"
#include "lomaxa/tv/terminal.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::string a = argv[1];
        if (a == "--help" || a == "-h") {
            lomaxa::printHelp(std::cout);
            return lomaxa::kExitDone;
        }
        if (a == "run") {
            return lomaxa::runBatch(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                    std::cerr);
        }
        std::cerr << "lomaxa: unknown argument " << a << " (lomaxa --help)\n";
        return lomaxa::kExitUsage;
    }
    std::setlocale(LC_ALL, "");
    // Drill files carry numbers with a decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    try {
        tv::TerminalDriver driver;
        lomaxa::TLomax app(driver);
        app.run();
    } catch (const std::runtime_error& e) {
        std::cerr << e.what() << '\n';
        return lomaxa::kExitError;
    }
    return 0;
}
