/*
 * Keeps one fixed table that ties each command name to its menu command, menu text, output flag
 * and optional record function, and looks names up in it. Both functions refer callers to that
 * static table, so the results need no freeing and stay valid while the program runs.
 */
#include "lomaxa/shell/command_table.h"

#include <array>

#include "lomaxa/ops/records.h"
#include "lomaxa/shell/lomax.h"

namespace lomaxa {

namespace {
// The size is spelled out: a new row needs the count raised, or it does not compile. The letter
// between tildes is also the last letter of the cmv constant, and no two rows share one.
const std::array<CommandInfo, 18> kCommands{{
    {"excell", cmvE, "~E~XCELLON - transformace z ORBAu", true, nullptr},
    {"konsyn", cmvK, "~K~ontrola syntaxe souboru", false, nullptr},
    {"prejed", cmvZ, "~Z~meny jednotek", true, &records::RBDAT},
    {"sortx", cmvS, "~S~erazeni podle souradnic osy X", true, nullptr},
    {"sorty", cmvR, "Se~r~azeni podle souradnic osy Y", true, nullptr},
    {"soptim", cmvU, "S~u~boptimalizace", true, nullptr},
    {"zmenxy", cmvV, "~V~ymena souradnic  X a Y", true, nullptr},
    {"posuv", cmvD, "Posuv soura~d~nic X a Y", true, &records::DD},
    {"xrot", cmvX, "Preklopeni kolem osy ~X~", true, nullptr},
    {"yrot", cmvY, "Preklopeni kolem osy ~Y~", true, nullptr},
    {"kor_xy", cmvA, "Korekce rozmeru X ~a~ Y", true, &records::KF},
    {"m_copy", cmvN, "~N~asobna kopie", true, &records::KD},
    {"prnpcb", cmvT, "~T~isk do soboru ORBA", true, nullptr},
    {"duplic", cmvC, "Kontrola dupli~c~it", true, nullptr},
    {"deldup", cmvM, "~M~azani duplicit", true, &records::DLGDAT},
    {"distan", cmvO, "K~o~ntrola vzdalenosti der", true, &records::DV},
    {"konvrt", cmvL, "Vrtani kontro~l~", true, &records::KV},
    {"drawit", cmvP, "~P~review", true, nullptr},
}};
}  // namespace

std::span<const CommandInfo> commandTable() {
    return kCommands;
}

// The match is exact and case-sensitive, so "SortX" gives nullptr.
const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& c : kCommands) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace lomaxa
