/*
 * Checks the typed text character by character, parses it once and stores it as the coefficient
 * only when accepted, so a refusal leaves the previous value.
 */
#include "coef_dlg.h"

#include "pex/model/messages.h"
#include "pex/model/text_number.h"

std::optional<double> CoefficientFromText(const std::string& text) {
    std::string work = text;
    double coefficient = 1.0;
    int points = 0;
    for (char& c : work) {
        if (c == ',') {
            c = '.';
        }
        if (c == '.') {
            ++points;
        } else if (c < '0' || c > '9') {
            coefficient = 0;
        }
    }
    if (coefficient != 0) {
        // The 1.0 only marked the characters as acceptable; clearing it keeps that marker from
        // being returned if the scan stores nothing.
        coefficient = 0;
        ScanDouble(work.c_str(), coefficient);
    }
    if (coefficient != 0 && points < 2) {
        return coefficient;
    }
    return std::nullopt;
}

bool CoefDlgRules::OnOK() {
    if (std::optional<double> k = CoefficientFromText(m_text)) {
        m_coefficient = *k;
        return true;
    }
    ShowMessage("Chybný koeficient", MsgIcon::Warning, MsgButtons::Ok, "Chyba");
    return false;
}
