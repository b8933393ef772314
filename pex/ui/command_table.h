#pragma once
// The editor's commands as its menus, toolbar and status bar show them: the
// id, the menu text, the status prompt ("prompt\ntooltip": the first part
// goes to the status bar, the second is the tool tip) and the accelerators.

#include <span>
#include <string_view>

namespace cmd {
// Ids of the commands that pex/files does not name.
constexpr int kSortX = 32777;
constexpr int kSortY = 32778;
constexpr int kSuboptimize = 32779;
constexpr int kSwapXY = 32780;
constexpr int kShift = 32781;
constexpr int kMirrorX = 32782;
constexpr int kMirrorY = 32783;
constexpr int kCorrectSize = 32784;
constexpr int kPanelize = 32785;
constexpr int kDuplicates = 32786;
constexpr int kControlHoles = 32788;
constexpr int kUnifyDrills = 32789;
constexpr int kOrderNumber = 32811;
constexpr int kPredrill = 32812;
constexpr int kZoomDialog = 32790;
constexpr int kZoomIn = 32791;
constexpr int kZoomOut = 32792;
constexpr int kZoom100 = 32793;
constexpr int kZoomAll = 32794;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kFilePrint = 57607;
constexpr int kFileMru1 = 57616;  ///< the recent-file entries: 57616 .. 57619
constexpr int kRecentFiles = 4;
constexpr int kPaneCursor = 59142;
constexpr int kPaneZoom = 59143;
}  // namespace cmd

struct CommandInfo {
    int id;
    std::string_view text;       ///< menu text ("" for toolbar-only commands)
    std::string_view prompt;     ///< "status prompt\ntool tip", or only the prompt
    std::string_view shortcuts;  ///< accelerators separated by ';' ("Ctrl+Z;Alt+Backspace")
};

/// Every command of the editor, in no particular order.
std::span<const CommandInfo> Commands();
/// The entry of a command id, or nullptr.
const CommandInfo* FindCommand(int id);

/// One line of a menu: a command (id > 0), a separator (id 0), the start of
/// a pull-down or submenu (id -1, with its title in `title`), its end
/// (id -2), or the place of the recent-file list (id -3).
struct MenuItem {
    int id;
    std::string_view title = {};
};
inline constexpr int kMenuSeparator = 0;
inline constexpr int kMenuBegin = -1;
inline constexpr int kMenuEnd = -2;
inline constexpr int kMenuRecentFiles = -3;

/// The menu bar, top to bottom and left to right.
std::span<const MenuItem> MenuBar();
/// The toolbar: command ids, 0 for a separator.
std::span<const int> ToolbarButtons();

/// The status prompt part of "prompt\ntooltip".
std::string_view PromptOf(std::string_view prompt);
/// The tool tip part, empty when there is none.
std::string_view ToolTipOf(std::string_view prompt);
