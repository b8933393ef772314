#include "coord_guard.h"

#include "model/messages.h"

void ShowCoordinateOverflow() {
    ShowMessage(kCoordOverflowText, MsgIcon::Warning);
}
