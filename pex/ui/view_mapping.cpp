/*
 * Works out the pixel scale, total size, scroll position and origins with which ViewMapping
 * converts between mils and the window.
 */
#include "view_mapping.h"

ViewMapping PrepareMapping(const ViewExtent& extent, int ppi, int zoom, std::int64_t oldTotalW,
                           std::int64_t oldTotalH, ScrollPos& scroll) {
    ViewMapping m;
    m.scale = ScaleForZoom(ppi, zoom);
    m.totalW = extent.Width() * m.scale / 1000;
    m.totalH = extent.Height() * m.scale / 1000;
    if (m.totalW != oldTotalW || m.totalH != oldTotalH) {
        if (oldTotalW == 0) {
            scroll = {};
        } else {
            const float ratio = static_cast<float>(m.totalW) / static_cast<float>(oldTotalW);
            scroll.x = static_cast<std::int64_t>(static_cast<float>(scroll.x) * ratio);
            scroll.y = static_cast<std::int64_t>(static_cast<float>(scroll.y) * ratio);
        }
    }
    m.winOrgX = extent.minX * m.scale / 1000;
    m.winOrgY = -(extent.minY * m.scale / 1000);
    // The origins need the scroll position as rescaled above. At scroll.y 0, extent.minY lands on
    // device row totalH.
    m.vpOrgX = -scroll.x;
    m.vpOrgY = m.totalH - scroll.y;
    return m;
}
