/*
 * Connects the menus, keys and status line of the terminal program to the command methods. An
 * event goes first through the framework's application class; if it still holds a command,
 * dispatch looks the code up in a constant table and calls the matching method on the same object.
 * Messages and forms go through ui(), which is either the interface handed to the constructor or
 * one the object makes and owns. A handler that runs out of memory ends in an error box.
 */
#include "lomaxa/shell/lomax.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "lomaxa/shell/command_interpreter.h"
#include "lomaxa/shell/tv_interface.h"
#include "lomaxa/tv/dialog.h"
#include "lomaxa/tv/filedialog.h"

namespace lomaxa {

namespace {

constexpr int kChDirHistory = 1005;

using Handler = void (*)(TLomax&);

// The handlers are lambdas without captures, which convert to plain function pointers; the object
// comes in as the argument. Two codes can share a method this way: cmvS and cmvR both reach
// sortby, with 'x' and 'y'.
struct Dispatch {
    tv::Command command;
    Handler handler;
};

// cmvI (218) has no entry: it is defined but runs nothing.
const Dispatch kDispatch[] = {
    {cmDosShell, [](TLomax& t) { t.dosShell(); }},
    {cmInfo, [](TLomax& t) { t.infoPane(); }},
    {cmLimity, [](TLomax& t) { t.limitBox(); }},
    {tv::cmChangeDir, [](TLomax& t) { t.changeDir(); }},
    {cmvE, [](TLomax& t) { t.excell(); }},
    {cmvK, [](TLomax& t) { t.konsyn(); }},
    {cmvZ, [](TLomax& t) { t.prejed(); }},
    {cmvS, [](TLomax& t) { t.sortby('x'); }},
    {cmvR, [](TLomax& t) { t.sortby('y'); }},
    {cmvU, [](TLomax& t) { t.soptim(); }},
    {cmvV, [](TLomax& t) { t.zmenxy(); }},
    {cmvD, [](TLomax& t) { t.posuv(); }},
    {cmvX, [](TLomax& t) { t.xy_rot('x'); }},
    {cmvY, [](TLomax& t) { t.xy_rot('y'); }},
    {cmvA, [](TLomax& t) { t.kor_xy(); }},
    {cmvN, [](TLomax& t) { t.m_copy(); }},
    {cmvT, [](TLomax& t) { t.prnpcb(); }},
    {cmvC, [](TLomax& t) { t.duplic(); }},
    {cmvM, [](TLomax& t) { t.deldup(); }},
    {cmvO, [](TLomax& t) { t.distan(); }},
    {cmvL, [](TLomax& t) { t.konvrt(); }},
    {cmvP, [](TLomax& t) { t.drawit(); }},
};

}  // namespace

TLomax::TLomax(tv::Driver& driver, UserInterface* ui)
    : tv::Application(driver, &TLomax::initMenuBar, &TLomax::initStatusLine), LomaxCommands(ui) {
    // The interface needs the application object, so it is made here, once both bases exist.
    // ownUi_ owns it; setUi gets only the raw pointer.
    if (!ui) {
        ownUi_ = std::make_unique<TvInterface>(*this);
        setUi(ownUi_.get());
    }
}

TLomax::~TLomax() = default;

std::unique_ptr<tv::MenuBar> TLomax::initMenuBar(tv::Rect r) {
    r.b.y = r.a.y + 1;
    using tv::menuItem;
    // A letter between tildes is the item's hot key and has to be unique within its menu:
    // Se~r~azeni uses R because S belongs to the item above.
    tv::Menu m{{
        tv::subMenu("~S~ystem", {menuItem("~I~nfo...", cmInfo), menuItem("~L~imity...", cmLimity),
                                 menuItem("~C~hange dir...", tv::cmChangeDir),
                                 menuItem("~D~os Shell...", cmDosShell), tv::separatorLine(),
                                 menuItem("E~x~it", tv::cmQuit, tv::kbAltX, "Alt-X")}),
        tv::subMenu(
            "~V~rtaci data",
            {menuItem("~E~XCELLON - transformace z ORBAu", cmvE),
             menuItem("~K~ontrola syntaxe souboru", cmvK), menuItem("~Z~meny jednotek", cmvZ),
             menuItem("~S~erazeni podle souradnic osy X", cmvS),
             menuItem("Se~r~azeni podle souradnic osy Y", cmvR),
             menuItem("S~u~boptimalizace", cmvU), menuItem("~V~ymena souradnic  X a Y", cmvV),
             menuItem("Posuv soura~d~nic X a Y", cmvD), menuItem("Preklopeni kolem osy ~X~", cmvX),
             menuItem("Preklopeni kolem osy ~Y~", cmvY), menuItem("Korekce rozmeru X ~a~ Y", cmvA),
             menuItem("~N~asobna kopie", cmvN), menuItem("~T~isk do soboru ORBA", cmvT),
             menuItem("Kontrola dupli~c~it", cmvC), menuItem("~M~azani duplicit", cmvM),
             menuItem("K~o~ntrola vzdalenosti der", cmvO), menuItem("Vrtani kontro~l~", cmvL),
             menuItem("~P~review", cmvP)}),
    }};
    return std::make_unique<tv::MenuBar>(r, std::move(m));
}

std::unique_ptr<tv::StatusLine> TLomax::initStatusLine(tv::Rect r) {
    // The lower edge is exclusive: on 25 rows b.y is 25, which puts the line on row 24.
    r.a.y = r.b.y - 1;
    return std::make_unique<tv::StatusLine>(
        r, std::vector<tv::StatusItem>{{"", tv::kbF10, tv::cmMenu},
                                       {"~Alt-X~ Exit", tv::kbAltX, tv::cmQuit}});
}

void TLomax::handleEvent(tv::Event& e) {
    tv::Application::handleEvent(e);
    if (e.what != tv::EventType::Command) {
        return;
    }
    dispatch(e.command);
    // Cleared even when dispatch found no handler, so an unknown code ends here.
    e.clear();
}

bool TLomax::dispatch(tv::Command cmd) {
    for (const Dispatch& d : kDispatch) {
        if (d.command == cmd) {
            // A handler that ran out of memory still counts as found and gives true. Exceptions
            // other than these two types pass on to the caller.
            try {
                d.handler(*this);
            } catch (const std::bad_alloc&) {
                outOfMemory();
            } catch (const std::length_error&) {
                outOfMemory();
            }
            return true;
        }
    }
    return false;
}

void TLomax::outOfMemory() {
    ui().error("\x03Nedostatek pameti pro provedeni operace.");
}

void TLomax::infoPane() {
    ui().info("\x03Lomaxa - Version 3.00");
}

void TLomax::limitBox() {
    Form f(" Limity programu ", {20, 4, 60, 15});
    f.staticText({5, 2, 35, 3}, "Hodnoty souradnic X a Y musi")
        .staticText({5, 3, 35, 4}, " byt v rozsahu < 0, 30000 >")
        .staticText({5, 5, 35, 6}, "Maximalni vysledny pocet der")
        .staticText({5, 6, 35, 7}, "  na desce muze byt 30000")
        .button({15, 8, 25, 10}, "~O~K", tv::cmOK, true);
    // The form has no input fields, so an empty record is enough.
    Record none;
    ui().dialog(f, none);
}

void TLomax::changeDir() {
    std::unique_ptr<tv::ChDirDialog> d;
    try {
        d = std::make_unique<tv::ChDirDialog>(kChDirHistory);
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return;
    }
    execDialog(std::move(d));
}

// The first variable that is set and not empty wins: with COMSPEC unset and SHELL=/bin/bash, bash
// is started.
void TLomax::dosShell() {
    const char* program = std::getenv("COMSPEC");
    if (!program || !*program) {
        program = std::getenv("SHELL");
    }
    if (!program || !*program) {
        program = "/bin/sh";
    }
    // The screen is given up before anything is written to the console and taken back only when
    // the interpreter has ended.
    suspend();
    driver().clearConsole();
    driver().writeConsole("Pro navrat do programu napis EXIT ...\n");
    // The result is not looked at: an interpreter that cannot be started leads straight back to
    // the menus.
    runInterpreter(program);
    resume();
}

}  // namespace lomaxa
