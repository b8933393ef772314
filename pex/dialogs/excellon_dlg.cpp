/*
 * Presets editable fields from the format the reader reported, checks the digit counts on OK and
 * hands the fields back as overrides; Overrides checks nothing itself.
 */
#include "excellon_dlg.h"

#include "pex/model/messages.h"

// Each choice has two states, so units other than Metric preset inches and a zero mode other than
// LZ presets TZ.
ExcellonDlgRules::ExcellonDlgRules(const ExcellonReport& report, bool slotsAsHoles)
    : m_metric(report.units == ExcellonUnits::Metric),
      m_integers(report.integerDigits),
      m_decimals(report.decimalDigits),
      m_trailingZeros(report.zeros != ExcellonZeros::LZ),
      m_slotsAsHoles(slotsAsHoles) {}

bool ExcellonDlgRules::OnOK() {
    if (m_integers < 0 || m_integers > 9 || m_decimals < 0 || m_decimals > 9 ||
        m_integers + m_decimals == 0) {
        ShowMessage(kDigitsError, MsgIcon::Warning);
        return false;
    }
    return true;
}

ExcellonOverrides ExcellonDlgRules::Overrides() const {
    ExcellonOverrides o;
    o.units = m_metric ? ExcellonUnits::Metric : ExcellonUnits::Inch;
    o.integerDigits = m_integers;
    o.decimalDigits = m_decimals;
    o.zeros = m_trailingZeros ? ExcellonZeros::TZ : ExcellonZeros::LZ;
    o.slotsAsHoles = m_slotsAsHoles;
    return o;
}
