#pragma once
// The document's zoom commands: the five commands of the "&Zobrazit" menu
// and ApplyZoom, which keeps the drawing within 30000 pixels and brings the
// zoom pane up to date. Each command sets the zoom, applies it and updates
// the views.

#include <functional>

#include "zoom.h"

class CPexDoc;

/// The board's bounds grown by 200 mils on every side.
ViewExtent GetViewExtent(const CPexDoc& doc);

/// Refuses a zoom that makes the larger side of the extent more than 30000
/// pixels with the warning "Příliš velké zvětšení pro tento dokument" and
/// falls back to the largest step that fits; then the zoom pane.
void ApplyZoom(CPexDoc& doc);

void OnZoomIn(CPexDoc& doc);
void OnZoomOut(CPexDoc& doc);
void OnZoom100(CPexDoc& doc);
/// Fit all into the first view's client area of clientW x clientH pixels.
void OnZoomAll(CPexDoc& doc, int clientW, int clientH);
/// The zoom dialog: `dialog` gets the current zoom and returns true with
/// the zoom entered (OK) or false (Cancel). ApplyZoom runs either way.
void OnZoomDialog(CPexDoc& doc, const std::function<bool(int& zoom)>& dialog);
