// Size correction (kor_xy): every hole moved about the file's smallest X
// and Y by a percentage per axis.
#include <cstdint>

#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

Form correctionForm() {
    Form f("Korekce rozmeru", {24, 4, 56, 14});
    f.input({18, 2, 28, 3}, "kx")
        .label({3, 2, 17, 3}, "Korekce X [%]", "kx")
        .input({18, 4, 28, 5}, "ky")
        .label({3, 4, 17, 5}, "Korekce Y [%]", "ky")
        .button({4, 7, 14, 9}, "~O~K", tv::cmOK, true)
        .button({17, 7, 27, 9}, "~C~ancel", tv::cmCancel);
    return f;
}

Correction correction(const Record& kf) {
    return {static_cast<float>(leadingDecimal(kf.text("kx"))),
            static_cast<float>(leadingDecimal(kf.text("ky")))};
}

float corrected(std::uint16_t v, std::uint16_t min, float k) {
    return static_cast<float>(min) + static_cast<float>(int(v) - int(min)) * k / 100.0f;
}

// Size correction in percent about the file's smallest X and Y.
void LomaxCommands::kor_xy() {
    if (!get_io("")) {
        return;
    }
    Record rec = records::KF();
    if (ui().dialog(correctionForm(), rec) != tv::cmOK) {
        return;
    }
    Correction k = correction(rec);
    std::uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (limits(xmin, ymin, xmax, ymax) == 0) {
        return;
    }
    bool done = forEachHole(*this, [&](std::uint16_t x, std::uint16_t y) {
        return writeHole(*this, corrected(x, xmin, k.kx1), corrected(y, ymin, k.ky1));
    });
    if (done) {
        endmsg();
    }
}

}  // namespace lomaxa
