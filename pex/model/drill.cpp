#include "drill.h"

#include <algorithm>

#include "app_context.h"
#include "pcb.h"

CDrill* CDrillSet::FindDrill(int t) const {
    for (const auto& d : Items()) {
        if (d->m_tNumber == t) {
            return d.get();
        }
    }
    return nullptr;
}

int CDrillSet::GetDiameter(int t) const {
    const CDrill* d = FindDrill(t);
    return d != nullptr ? d->m_diameter : -1;
}

void CPcb::UpdateDrillInfo(const CDrillSet* drills) {
    const CSettings& s = Settings();
    for (CHoleSet& set : *this) {
        COLORREF color = s.selColor;
        // undefSize is a diameter in mils; five times it is the radius in
        // tenths of a mil (computed wide so no setting can overflow it).
        auto radius = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{s.undefSize} * 5, INT32_MIN, INT32_MAX));
        if (drills != nullptr) {
            const int diameter = drills->GetDiameter(set.m_tNumber);
            if (diameter != -1) {
                color = s.holeColor;
                radius = diameter / 2;
            }
        }
        set.SetColor(color);
        set.m_radius = radius;
    }
}
