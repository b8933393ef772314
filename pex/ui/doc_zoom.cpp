/*
 * Each zoom command sets the document's zoom, has ApplyZoom limit it and show it in the zoom pane,
 * and then updates the views.
 */
#include "doc_zoom.h"

#include "pex/doc/pex_doc.h"
#include "pex/model/messages.h"

ViewExtent GetViewExtent(const CPexDoc& doc) {
    const CPcb& pcb = doc.m_pcb;
    return ExtentOfBounds(pcb.m_minX, pcb.m_minY, pcb.m_maxX, pcb.m_maxY);
}

void ApplyZoom(CPexDoc& doc) {
    const ZoomLimit limit = LimitZoom(doc.m_zoom, GetViewExtent(doc), doc.m_pixelsPerInch);
    if (limit.tooLarge) {
        ShowMessage("Příliš velké zvětšení pro tento dokument", MsgIcon::Warning);
        doc.m_zoom = limit.zoom;
    }
    // Comes after the limit, so the pane shows the zoom really in use.
    if (doc.m_observer != nullptr) {
        doc.m_observer->SetZoomPane(doc.m_zoom);
    }
}

namespace {

void SetZoom(CPexDoc& doc, int zoom) {
    doc.m_zoom = zoom;
    ApplyZoom(doc);
    doc.UpdateAllViews();
}

}  // namespace

void OnZoomIn(CPexDoc& doc) {
    SetZoom(doc, ZoomInStep(doc.m_zoom));
}

void OnZoomOut(CPexDoc& doc) {
    SetZoom(doc, ZoomOutStep(doc.m_zoom));
}

void OnZoom100(CPexDoc& doc) {
    SetZoom(doc, 100);
}

void OnZoomAll(CPexDoc& doc, int clientW, int clientH) {
    SetZoom(doc, FitAllZoom(GetViewExtent(doc), clientW, clientH, doc.m_pixelsPerInch));
}

void OnZoomDialog(CPexDoc& doc, const std::function<bool(int& zoom)>& dialog) {
    // The dialog works on a copy, so a cancelled one leaves the document's zoom unchanged even if
    // it altered its argument.
    int zoom = doc.m_zoom;
    if (dialog && dialog(zoom)) {
        doc.m_zoom = zoom;
    }
    ApplyZoom(doc);
    doc.UpdateAllViews();
}
