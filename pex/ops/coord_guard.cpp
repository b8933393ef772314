/*
 * Sends the shared overflow warning to the user as a message.
 */
#include "coord_guard.h"

#include "pex/model/messages.h"

void ShowCoordinateOverflow() {
    ShowMessage(kCoordOverflowText, MsgIcon::Warning);
}
