// Control holes: one per drill section, beyond the board's outermost hole.
#include "lomaxa/ops/file_commands.h"
#include "lomaxa/ops/records.h"

namespace lomaxa {

Form controlForm() {
    Form f(" Kontrolni diry ", {20, 4, 60, 15});
    f.radio({6, 2, 34, 5}, "rbdat")
        .input({30, 6, 38, 7}, "cdelta")
        .label({2, 6, 30, 7}, "Vzdalenost od krajni diry", "cdelta")
        .button({7, 8, 17, 10}, "~O~K", tv::cmOK, true)
        .button({23, 8, 33, 10}, "~C~ancel", tv::cmCancel);
    return f;
}

ControlParams controlParams(const Record& kv) {
    return {static_cast<long>(atoiText(kv.text("cdelta"))), kv.choice("rbdat")};
}

std::optional<HolePos> controlHole(const ControlParams& p, const Extent& e, long posuv) {
    switch (p.placement) {
        case 0:
            return HolePos{e.xmax + p.delta, e.ymin + 300 * posuv};
        case 1:
            return HolePos{e.xmin + 300 * posuv, e.ymax + p.delta};
        default:
            return std::nullopt;
    }
}

// Copies the file and closes every drill section with a control hole, so
// that the row of control holes shows each drill was used.
void LomaxCommands::konvrt() {
    Record rec = records::KV();
    if (!get_io("")) {
        return;
    }
    if (ui().dialog(controlForm(), rec) != tv::cmOK) {
        return;
    }
    ControlParams p = controlParams(rec);
    Extent e;
    if (limits(e.xmin, e.ymin, e.xmax, e.ymax) == 0) {
        return;
    }
    long posuv = 0;
    auto controlHoleOfSection = [&] {
        std::optional<HolePos> h = controlHole(p, e, posuv);
        if (!h) {
            return true;
        }
        ++posuv;
        return writeHole(*this, double(h->x), double(h->y));
    };
    bool done = forEachHole(
        *this,
        [this](std::uint16_t x, std::uint16_t y) {
            outfile.printf("\nX%05uY%05u", unsigned(x), unsigned(y));
            return true;
        },
        // A drill line closes the section before it, if there was one.
        [&] { return radek == 0 || controlHoleOfSection(); });
    if (done && controlHoleOfSection()) {
        endmsg();
    }
}

}  // namespace lomaxa
