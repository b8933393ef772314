#pragma once
// The dialog of Import that corrects what the Excellon reader worked out:
// units, digits and zero mode, and whether slots are drilled as rows of
// holes; without its window.

#include <optional>
#include <string>

#include "pex/files/excellon.h"

class ExcellonDlgRules {
  public:
    static constexpr const char* kCaption = "Formát souboru Excellon";
    static constexpr const char* kUnitsLabel = "Jednotky:";
    static constexpr const char* kDigitsLabel = "Číslice celé : desetinné:";
    static constexpr const char* kZerosLabel = "Nuly ponechány:";
    static constexpr const char* kSlotsLabel = "Vrtat drážky jako řady děr";
    static constexpr const char* kDigitsError = "Chybný počet číslic";

    /// Preset with what the report says the file was read with.
    ExcellonDlgRules(const ExcellonReport& report, bool slotsAsHoles);

    bool m_metric;
    int m_integers;
    int m_decimals;
    bool m_trailingZeros;  ///< TZ; LZ otherwise
    bool m_slotsAsHoles;

    /// OK: true closes the dialog. False shows "Chybný počet číslic": each
    /// count from 0 to 9, not both 0.
    bool OnOK();
    /// The format as given by the user.
    ExcellonOverrides Overrides() const;
};
