/*
 * Builds a fresh record by value on each call and keeps no state between calls. Field names are
 * unique only within one record: cdx is a step between copies in one and a shift in another.
 */
#include "lomaxa/ops/records.h"

namespace lomaxa::records {

// The choice is a position in the list, so inserting or moving an item renumbers those after it: S
// is 9 and Z is 10. The initial 10 selects Z, the one item that goes with ildata, which starts
// empty.
Record RBDAT() {
    return Record({
        choiceField(
            "rbdata",
            {"~A~ - 0.01mm   ->  miles", "~B~ - 0.1mm    ->  miles", "~C~ - 1mm      ->  miles",
             "~D~ - 1cm      ->  miles", "~E~ - inch     ->  miles", "~F~ - 0.1miles ->  miles",
             "~G~ - miles    ->  mm   ", "~H~ - miles    ->  cm   ", "~I~ - miles    ->  inch ",
             "~S~ - miles    ->  SVPS ", "~Z~adanim koeficientu   "},
            10, {"item"}, "conversion: 0..10 or the item's letter A-I, S, Z"),
        textField("ildata", 9, "", {"koef"}, "coefficient of item Z"),
    });
}

// Counts and steps alternate between the axes, so fields are best told apart by name, not
// position.
Record KD() {
    return Record({
        textField("ccx", 4, "", {"cx"}, "copies along X"),
        textField("cdy", 6, "", {"dy"}, "step along Y in mils"),
        textField("ccy", 4, "", {"cy"}, "copies along Y"),
        textField("cdx", 6, "", {"dx"}, "step along X in mils"),
    });
}

Record DD() {
    return Record({
        textField("cdx", 10, "", {"dx"}, "shift along X (proposed: -Xmin)"),
        textField("cdy", 10, "", {"dy"}, "shift along Y (proposed: -Ymin)"),
    });
}

// Y stands before X here, unlike in the shift record.
Record KF() {
    return Record({
        textField("ky", 8, "", {"ky1"}, "new Y size in percent"),
        textField("kx", 8, "", {"kx1"}, "new X size in percent"),
    });
}

// Initially 400 mils with item 0, the end of X.
Record KV() {
    return Record({
        textField("cdelta", 6, "400", {"delta"}, "distance from the outermost hole in mils"),
        choiceField("rbdat",
                    {"Diry na konci osy ~X~", "Diry na konci osy ~Y~", "~N~evrtat kontrolni diry"},
                    0, {"placement"}, "0 end of X, 1 end of Y, 2 none (or X, Y, N)"),
    });
}

Record DV() {
    return Record({
        textField("dv", 6, "40", {"d_value"}, "distance in mils"),
    });
}

Record DLGDAT() {
    return Record({
        choiceField("data", {"~J~en v ramci jednoho vrtaku", "~V~ datech vsech vrtaku"}, 0,
                    {"mode"}, "0 within one drill, 1 across all drills (or J, V)"),
    });
}

}  // namespace lomaxa::records
