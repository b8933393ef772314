// Conversion of coordinate units: every X and Y times one coefficient,
// written in the number format of the target unit.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

namespace {

struct UnitItem {
    float koef;
    const char* forcis;
};

// By item index of the dialog; item 10 takes the typed coefficient.
constexpr UnitItem kUnits[] = {
    {0.3937f, "5.0"}, {3.937f, "5.0"}, {39.37f, "5.0"},  {393.7f, "5.0"},
    {1000.0f, "5.0"}, {0.1f, "5.0"},   {0.0254f, "7.2"}, {0.00254f, "7.3"},
    {0.001f, "7.3"},  {2.54f, "5.0"},  {0.0f, "5.0"},
};
constexpr unsigned kSvps = 9;
constexpr unsigned kFree = 10;

// The last X and Y this command read, in any run of it since the program
// started: a line giving one coordinate takes the other from them.
float prev_x = 0;
float prev_y = 0;

}  // namespace

Form unitsForm() {
    Form f("Prevod jednotek", {20, 2, 60, 21});
    f.radio({6, 2, 34, 13}, "rbdata")
        .input({20, 14, 31, 15}, "ildata")
        .label({8, 14, 19, 15}, "Koeficient", "ildata")
        .button({8, 16, 18, 18}, "~O~K", tv::cmOK, true)
        .button({22, 16, 32, 18}, "~C~ancel", tv::cmCancel);
    return f;
}

bool UnitConversion::valid() const {
    return koef != 0 && std::isfinite(koef);
}

UnitConversion unitConversion(const Record& rbdat) {
    unsigned item = std::min<unsigned>(rbdat.choice("rbdata"), kFree);
    UnitConversion u;
    u.koef = item == kFree ? static_cast<float>(leadingDecimal(rbdat.text("ildata")))
                           : kUnits[item].koef;
    u.forcis = kUnits[item].forcis;
    u.svps = item == kSvps;
    return u;
}

std::string unitFormat(std::string_view forcis) {
    std::string f(forcis);
    return "\nX%0" + f + "fY%0" + f + "f";
}

void LomaxCommands::prejed() {
    if (!get_io("")) {
        return;
    }
    Record rec = records::RBDAT();
    if (ui().dialog(unitsForm(), rec) != tv::cmOK) {
        return;
    }
    UnitConversion u = unitConversion(rec);
    const std::string format = unitFormat(u.forcis);
    radek = 0;
    if (!u.valid()) {
        ui().error(
            "\x03"
            "Chybne zadani koeficientu pro prevod, operace nebude provedena !");
        infile.close();
        outfile.close();
        std::remove(outname.c_str());
        return;
    }
    std::string line;
    while (infile.gets(line, 29)) {
        std::string_view l = cline(line);
        float X = prev_x, Y = prev_y;
        double v = 0;
        if (line[0] == 'X') {
            if (leadingDecimal(l.substr(1), v)) {
                X = static_cast<float>(v);
            }
            prev_x = X;
            if (std::size_t p = l.find('Y'); p != std::string_view::npos) {
                if (leadingDecimal(l.substr(p + 1), v)) {
                    Y = static_cast<float>(v);
                }
                prev_y = Y;
            }
        } else if (line[0] == 'Y') {
            if (leadingDecimal(l.substr(1), v)) {
                Y = static_cast<float>(v);
            }
            prev_y = Y;
        } else {
            if (line[0] == 'T' && !empty_T(line)) {
                tisk_t(line);
            }
            continue;
        }
        // The count has no limit here; past what it can hold it stays at
        // its largest value.
        if (radek < 65535) {
            ++radek;
        }
        outfile.printf(format.c_str(), double(X) * double(u.koef), double(Y) * double(u.koef));
    }
    if (u.svps) {
        outfile.puts("\n");
    }
    endmsg();
}

}  // namespace lomaxa
