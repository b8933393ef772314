// The line counter with its limit, the closing message of a command and the
// box of a command that is not built yet.
#include <algorithm>
#include <cctype>

#include "lomaxa/core/lomax_state.h"

namespace lomaxa {

bool LomaxState::inc(std::uint16_t& counter) {
    ++counter;
    if (counter > maxLines) {
        ui().error("\x03Soubor obsahuje prilis mnoho radku\n\x03maximum je 30000");
        return true;
    }
    return false;
}

void LomaxState::endmsg(std::optional<std::string_view> extra) {
    infile.close();
    if (!outfile.close()) {
        ui().error(centred("Chyba pri zapisu souboru\n" + outname));
        return;
    }
    // The distance report (extension DIS) is never proposed as an input.
    std::string file = outname.substr(outname.find_last_of('/') + 1);
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("dis") == std::string::npos) {
        inname = outname;
    }
    std::string text = "Zpracovano " + std::to_string(radek) + " souradnic.";
    if (extra) {
        text += '\n';
        text.append(extra->substr(0, 50));
    }
    ui().info(centred(text));
}

void LomaxState::notAvailable(std::string_view what) {
    ui().error(centred(std::string(what) + "\nTento prikaz neni zatim k dispozici."));
}

}  // namespace lomaxa
