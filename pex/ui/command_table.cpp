/*
 * Keeps the editor's commands, menu bar and toolbar as constant tables and hands out read-only
 * views of them. The tables are joined by command id: menu and toolbar rows carry bare ids, and
 * FindCommand turns an id into the row with its texts and accelerators. PromptOf and ToolTipOf
 * then split that row's prompt at its line break. The tables are compile-time constants with no
 * changing state, so the functions can be called in any order, and the spans and pointers into the
 * tables stay valid for the whole run.
 */
#include "command_table.h"

#include <array>

#include "pex/doc/doc_commands.h"

namespace {

using namespace std::string_view_literals;

// An '&' in the menu text marks the next letter as the mnemonic, and the part after '\t' is the
// key as the user reads it. That part and the last column are separate strings, so a changed key
// has to be changed in both: kZoomOut shows "PgDn" while its accelerator is spelled "PgDown".
// kEditUndo shows no key in its text yet has two accelerators. kFilePrint has an empty text and no
// line in kMenuBar. kHolesAndDrills has an empty prompt, so both its status prompt and its tool
// tip come out empty.
constexpr std::array kCommands = {
    // File
    CommandInfo{cmd::kFileOpen, "&Otevřít...\tCtrl+O", "Otevře soubor dat vrtačky\nOtevřít",
                "Ctrl+O"},
    CommandInfo{cmd::kFileSave, "&Uložit\tCtrl+S", "Uloží aktivní soubor dat\nUložit", "Ctrl+S"},
    CommandInfo{cmd::kFileSaveAs, "Uložit j&ako...",
                "Uloží soubor dat pod novým jménem\nUložit jako", ""},
    CommandInfo{cmd::kImport, "&Import", "Načte vrtací soubor Excellon z programu CAD\nImport", ""},
    CommandInfo{cmd::kExportLpkf, "LPK&F", "Export vrtacích dat do souborů pro vrtačku LPKF", ""},
    CommandInfo{cmd::kExportHpgl, "&HPGL", "Export souborů ve formátu HPGL pro vrtačku LPKF", ""},
    CommandInfo{cmd::kExportGcode, "&G-code", "Export vrtacích dat v G-kódu pro CNC vrtačku", ""},
    CommandInfo{cmd::kExportExcellon, "&Excellon", "Export vrtacích dat do souboru Excellon", ""},
    CommandInfo{cmd::kOpenDrills, "Otevřít &vrtáky...", "Otevře soubor dat vrtáků\nOtevřít vrtáky",
                ""},
    CommandInfo{cmd::kSaveDrills, "Uložit v&rtáky", "Uloží soubor dat vrtáků\nUložit vrtáky", ""},
    CommandInfo{cmd::kSaveDrillsAs, "Uložit vr&táky jako...",
                "Uloží soubor vrtáků pod novým jménem\nUložit vrtáky jako", ""},
    CommandInfo{cmd::kFileNew, "&Zrušit vše\tCtrl+N",
                "Zruší všechna data - díry i vrtáky\nZrušit vše", "Ctrl+N"},
    CommandInfo{cmd::kAppExit, "&Konec", "Ukončí program\nKonec", ""},
    CommandInfo{cmd::kFilePrint, "", "Vytiskne aktivní dokument\nTisk", ""},
    // Edit
    CommandInfo{cmd::kSortX, "&Seřazení souřadnic podle osy X",
                "Seřadí pořadí vrtání děr podle souřadnice X\n Seřazení souřadnic podle osy X", ""},
    CommandInfo{cmd::kSortY, "Se&razení souřadnic podle osy Y",
                "Seřadí pořadí vrtání děr podle souřadnice Y\n Seřazení souřadnic podle osy Y", ""},
    CommandInfo{cmd::kSuboptimize, "S&uboptimalizace",
                "Provede částečnou optimalizaci seřazení děr\nSuboptimalizace", ""},
    CommandInfo{cmd::kOptimizePath, "&Optimalizace trasy...",
                "Zkrátí dráhu vrtání každé sady děr v zadaném čase\nOptimalizace trasy", ""},
    CommandInfo{cmd::kSwapXY, "&Výměna souřadnic X a Y",
                "Zamění souřadnice X a Y každé díry\nVýměna souřadnic X a Y", ""},
    CommandInfo{cmd::kShift, "Posuv souřa&dnic X a Y",
                "Posune souřadnice všech děr o zadanou hodnotu\nPosuv souřadnic X a Y", ""},
    CommandInfo{cmd::kMirrorX, "Překlopení kolem osy &X",
                "Překlopí Y-ové souřadnice děr kolem osy X\nPřeklopení kolem osy X", ""},
    CommandInfo{cmd::kMirrorY, "Překlopení kolem osy &Y",
                "Překlopí X-ové souřadnice děr kolem osy Y\nPřeklopení kolem osy Y", ""},
    CommandInfo{cmd::kCorrectSize, "Korekce rozměrů X &a Y",
                "Natažení nebo zkrácení souřadnic v zadaném směru\nKorekce rozměrů X a Y", ""},
    CommandInfo{cmd::kPanelize, "Pa&nelizace",
                "Vícenásobné opakování motivu v ose X a/nebo Y\nPanelizace", ""},
    CommandInfo{cmd::kDuplicates, "Kontrola a mazání dupli&cit",
                "Vyhledání / smazání děr do zadané vzdálenosti\nKontrola a mazání duplicit", ""},
    CommandInfo{cmd::kControlHoles, "Kontro&lní díry",
                "Přidání kontrolních děr za okrajem desky\nKontrolní díry", ""},
    CommandInfo{cmd::kUnifyDrills, "Sj&ednocení vrtáků",
                "Sjednotí data vrtáků s podobným průměrem\nSjednocení vrtáků", ""},
    CommandInfo{cmd::kOrderNumber, "Číslo za&kázky", "Přidání označení zakázky\nČíslo zakázky", ""},
    CommandInfo{cmd::kPredrill, "&Předvrtání velkých průměrů",
                "Doplní díry na předvrtání velkých průměrů\nPředvrtání velkých průměrů", ""},
    CommandInfo{cmd::kClearSelection, "Zruši&t výběr", "Zruší výběr všech děr\nZrušit výběr", ""},
    CommandInfo{cmd::kDeleteSelected, "S&mazat vybrané",
                "Smaže všechny označené díry\nSmazat vybrané", ""},
    CommandInfo{cmd::kEditUndo, "&Zpět", "Zrušení poslední úpravy\nZpět", "Ctrl+Z;Alt+Backspace"},
    // Settings
    CommandInfo{cmd::kInformation, "Informace...\tCtrl+I", "Informace o vrtácích a dírách",
                "Ctrl+I"},
    CommandInfo{cmd::kHoleSets, "Zobrazení děr", "Nastavení zobrazení děr - barvy", ""},
    CommandInfo{cmd::kHolesAndDrills, "Díry a vrtáky", "", ""},
    CommandInfo{cmd::kParameters, "Parametry", "Nastavení parametrů programu", ""},
    // View
    CommandInfo{cmd::kZoomDialog, "&Zadat zoom", "Umožní zadat měřítko zobrazení\nZadat", ""},
    CommandInfo{cmd::kZoomIn, "Zvě&tšit\tPgUp", "Zvětší měřítko zobrazení o jeden krok\nZvětšit",
                "PgUp"},
    CommandInfo{cmd::kZoomOut, "Z&menšit\tPgDn", "Zmenší měřítko zobrazení o jeden krok\nZmenšit",
                "PgDown"},
    CommandInfo{cmd::kZoom100, "&100 %\tHome",
                "Upraví měřítko zobrazení na skutečnou velikost\n100%", "Home"},
    CommandInfo{cmd::kZoomAll, "&Vše\tEnd",
                "Upraví měřítko tak, aby se zabrazila všechna data\nVše", "End"},
    CommandInfo{cmd::kViewToolbar, "&Panel nástrojů",
                "Zobrazí nebo skryje panel nástrojů\nPanel nástrojů", ""},
    CommandInfo{cmd::kViewStatusBar, "&Stavový řádek",
                "Zobrazí nebo skryje stavový řádek\nStavový řádek", ""},
    // Help
    CommandInfo{cmd::kAppAbout, "O &aplikaci PEX", "Zobrazí informace o programu\nO aplikaci", ""},
};

// The nesting is written flat: kMenuBegin goes one level down and kMenuEnd one level up, so the
// two must balance. "&Soubor" opens level 1 and "&Export" inside it level 2; the kMenuEnd after
// kExportExcellon returns to level 1, and the one after kAppExit closes "&Soubor". A missing end
// would put the next pull-down inside the previous one. Command lines leave the title empty,
// because their text stands in kCommands under the same id.
constexpr std::array kMenuBar = {
    MenuItem{kMenuBegin, "&Soubor"},
    MenuItem{cmd::kFileOpen},
    MenuItem{cmd::kFileSave},
    MenuItem{cmd::kFileSaveAs},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kImport},
    MenuItem{kMenuBegin, "&Export"},
    MenuItem{cmd::kExportLpkf},
    MenuItem{cmd::kExportHpgl},
    MenuItem{cmd::kExportGcode},
    MenuItem{cmd::kExportExcellon},
    MenuItem{kMenuEnd},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kOpenDrills},
    MenuItem{cmd::kSaveDrills},
    MenuItem{cmd::kSaveDrillsAs},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kFileNew},
    MenuItem{kMenuSeparator},
    MenuItem{kMenuRecentFiles},
    MenuItem{cmd::kAppExit},
    MenuItem{kMenuEnd},

    MenuItem{kMenuBegin, "Úpr&avy"},
    MenuItem{cmd::kSortX},
    MenuItem{cmd::kSortY},
    MenuItem{cmd::kSuboptimize},
    MenuItem{cmd::kOptimizePath},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kSwapXY},
    MenuItem{cmd::kShift},
    MenuItem{cmd::kMirrorX},
    MenuItem{cmd::kMirrorY},
    MenuItem{cmd::kCorrectSize},
    MenuItem{cmd::kPanelize},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kDuplicates},
    MenuItem{cmd::kControlHoles},
    MenuItem{cmd::kOrderNumber},
    MenuItem{cmd::kUnifyDrills},
    MenuItem{cmd::kPredrill},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kClearSelection},
    MenuItem{cmd::kDeleteSelected},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kEditUndo},
    MenuItem{kMenuEnd},

    MenuItem{kMenuBegin, "Nas&tavení"},
    MenuItem{cmd::kInformation},
    MenuItem{cmd::kHoleSets},
    MenuItem{cmd::kHolesAndDrills},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kParameters},
    MenuItem{kMenuEnd},

    MenuItem{kMenuBegin, "&Zobrazit"},
    MenuItem{cmd::kZoomDialog},
    MenuItem{cmd::kZoomIn},
    MenuItem{cmd::kZoomOut},
    MenuItem{cmd::kZoom100},
    MenuItem{cmd::kZoomAll},
    MenuItem{kMenuSeparator},
    MenuItem{cmd::kViewToolbar},
    MenuItem{cmd::kViewStatusBar},
    MenuItem{kMenuEnd},

    MenuItem{kMenuBegin, "&Nápověda"},
    MenuItem{cmd::kAppAbout},
    MenuItem{kMenuEnd},
};

// The element type is deduced from the list, which works only if all entries have one type, so the
// ids must be plain int like the 0 between them. As 0 means a separator here, it cannot serve as a
// command id.
constexpr std::array kToolbar = {
    cmd::kFileOpen,
    cmd::kFileSave,
    0,
    cmd::kOpenDrills,
    cmd::kSaveDrills,
    0,
    cmd::kFileNew,
    0,
    cmd::kClearSelection,
    cmd::kDeleteSelected,
    cmd::kEditUndo,
    0,
    cmd::kSortX,
    cmd::kSortY,
    cmd::kSuboptimize,
    cmd::kMirrorX,
    cmd::kMirrorY,
    cmd::kOrderNumber,
    cmd::kUnifyDrills,
    cmd::kPredrill,
    cmd::kDuplicates,
    0,
    cmd::kFilePrint,
    0,
    cmd::kAppAbout,
};

}  // namespace

// The span refers to the static table itself, so nothing is copied and the caller has nothing to
// free.
std::span<const CommandInfo> Commands() {
    return kCommands;
}

// Searches from the top and returns the first row with the id; a second row with the same id would
// never be found. Callers have to test for nullptr, since ids can exist without a row: none is
// written for cmd::kFileMru1, for example.
const CommandInfo* FindCommand(int id) {
    // The loop must go by reference, because the address of the row is returned; the address of a
    // copy would dangle.
    for (const CommandInfo& c : kCommands) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// The lines have to be read in order from the first one, since the level of a line follows only
// from the begin and end marks before it.
std::span<const MenuItem> MenuBar() {
    return kMenuBar;
}

// The ids come without texts; FindCommand supplies the prompt that ToolTipOf takes a button's tip
// from.
std::span<const int> ToolbarButtons() {
    return kToolbar;
}

// Without a line break find gives npos, and substr then takes the whole text, so a prompt such as
// "Export vrtacích dat do souboru Excellon" needs no special case. The result points into the
// argument's characters and must not outlive them.
std::string_view PromptOf(std::string_view prompt) {
    return prompt.substr(0, prompt.find('\n'));
}

// "Ukončí program\nKonec" gives "Konec". Only the first line break divides the text, and what
// follows is kept as it is, including the leading space in the tips of kSortX and kSortY.
std::string_view ToolTipOf(std::string_view prompt) {
    const std::size_t nl = prompt.find('\n');
    // The test for npos is needed: npos + 1 wraps round to 0, and the whole prompt would come back
    // as the tool tip. A line break at the very end is fine, as substr at the text's length gives
    // an empty view.
    return nl == std::string_view::npos ? std::string_view{} : prompt.substr(nl + 1);
}
