#pragma once
// Drills and the drill table: the diameter, in tenths of a mil, of each T
// number, in the order the table was read or built.

#include <cstdint>
#include <memory>

#include "owning_list.h"

class CDrill {
  public:
    CDrill() = default;
    CDrill(int tNumber, int diameter) : m_tNumber(tNumber), m_diameter(diameter) {}

    std::int32_t m_tNumber = 0;
    std::int32_t m_diameter = 0;  ///< tenths of a mil: 0.8 mm is 315, 32 mils is 320
};

class CDrillSet : public OwningList<CDrill> {
  public:
    /// Appends a new drill and returns it.
    CDrill* AddDrill(int tNumber, int diameter) {
        return AddTail(std::make_unique<CDrill>(tNumber, diameter));
    }
    using OwningList<CDrill>::AddTail;

    /// The first drill from the head with T number `t`, or none.
    CDrill* FindDrill(int t) const;
    /// The diameter of FindDrill(t), or -1 when there is none.
    int GetDiameter(int t) const;
};
