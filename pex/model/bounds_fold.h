#pragma once
// Folds coordinates into bounds the way the model's CalcBounds does: start
// values that nothing replaced become 0 at the end.

#include <algorithm>
#include <cstdint>

struct BoundsFold {
    static constexpr std::int32_t kStartMin = INT32_MAX;
    static constexpr std::int32_t kStartMax = INT32_MIN;
    std::int32_t minX = kStartMin, maxX = kStartMax, minY = kStartMin, maxY = kStartMax;

    void Add(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    }
    void Store(std::int32_t& outMinX, std::int32_t& outMaxX, std::int32_t& outMinY,
               std::int32_t& outMaxY) const {
        outMinX = minX == kStartMin ? 0 : minX;
        outMaxX = maxX == kStartMax ? 0 : maxX;
        outMinY = minY == kStartMin ? 0 : minY;
        outMaxY = maxY == kStartMax ? 0 : maxY;
    }
};
