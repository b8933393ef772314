#pragma once
// The coefficient dialog of File Open without its window: the text of its
// edit field and the rules of its OK button.

#include <optional>
#include <string>

/// The coefficient a text gives, as the dialog's OK accepts it: only digits,
/// '.' and ',' (read as '.'), at most one decimal point, and a value that is
/// not 0. None when the dialog refuses the text.
std::optional<double> CoefficientFromText(const std::string& text);

class CoefDlgRules {
  public:
    static constexpr int IDD = 171;
    static constexpr int IDC_COEFFICIENT = 1149;  ///< the edit field
    static constexpr const char* kCaption = "  Zadání koeficientu";
    static constexpr const char* kPrompt = "Koeficient pro načítání souřadnic X a Y";

    double m_coefficient = 1.0;
    std::string m_text = "1.0";  ///< the edit field

    /// OK: true closes the dialog with m_coefficient set. False shows the
    /// box "Chybný koeficient" (caption "Chyba"); the dialog stays open with
    /// the focus in IDC_COEFFICIENT, its whole text selected.
    bool OnOK();
};
