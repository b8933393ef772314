#pragma once
// The toolbar's 16x15 button pictures, drawn by the program itself.

#include <QIcon>

/// The picture of a toolbar command; a null icon for an id without one.
QIcon ToolbarIcon(int id);
/// The program icon (About box, window).
QIcon ProgramIcon();
