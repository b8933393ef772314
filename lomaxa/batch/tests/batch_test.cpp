// `lomaxa run`: arguments, exit statuses, where messages go, and how dialog
// values are given.
#include <gtest/gtest.h>

#include <sstream>

#include "lomaxa/batch/batch.h"
#include "lomaxa/ops/records.h"
#include "lomaxa/shell/command_table.h"
#include "lomaxa/tests/support/support.h"

namespace lomaxa::test {
namespace {

// The smallest complete input: one drill with one hole, and the table beside it under the same
// base name. X and Y differ, so a swap shows in the output.
struct Board {
    TempDir dir;
    Board() {
        dir.write("DESKA.DRL", "T1\r\nX00100Y02000\r\n");
        dir.write("DESKA.dri", "T1 C0.8\r\n");
    }
    std::string in() const { return dir.path("DESKA.DRL"); }
};

TEST(Batch, UsageErrorsExitWithTwo) {
    Board b;
    // The rows fail at different checks: too few words, an unknown command, too many words, an
    // OUTPUT for a command that writes none, an unknown option, a value for a command without that
    // name, a text over its length and a choice that matches no item.
    std::vector<std::vector<std::string>> bad = {
        {},
        {"zmenxy"},
        {"nosuch", b.in()},
        {"zmenxy", b.in(), "OUT", "EXTRA"},
        {"konsyn", b.in(), "OUT"},
        {"zmenxy", b.in(), "--force"},
        {"zmenxy", b.in(), "dv=40"},
        {"distan", b.in(), "nosuch=1"},
        {"distan", b.in(), "dv=123456"},
        {"deldup", b.in(), "mode=7"},
    };
    for (const auto& args : bad) {
        BatchResult r = batch(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage: lomaxa run"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    // A usage error must come before the command runs, so the default output is not created.
    EXPECT_FALSE(b.dir.exists("DESKA.001"));
}

TEST(Batch, ExistingOutputIsReplacedOnlyWithYes) {
    Board b;
    b.dir.write("DESKA.001", "keep");
    // Without --yes the overwrite is declined, the save question comes a second time, and the
    // interface turns that into the error.
    BatchResult r = batch({"zmenxy", b.in()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("DESKA.001 exists; give --yes"), std::string::npos);
    EXPECT_EQ(b.dir.read("DESKA.001"), "keep");
    // The option stands before INPUT here to show that its place is free. X00100Y02000 comes out
    // as X02000Y00100, with no line end after the last record.
    r = batch({"zmenxy", "--yes", b.in()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(b.dir.read("DESKA.001"), "T1\r\nX02000Y00100");
}

TEST(Batch, ErrorsGoToStderrAndExitOne) {
    TempDir dir;
    // There is no A.dri, so the data file opens and the table does not; the message differs from
    // that for a missing data file.
    dir.write("A.DRL", "T1\r\n");
    BatchResult r = batch({"zmenxy", dir.path("A.DRL")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Soubor *.dri nelze otevrit\n");
    EXPECT_EQ(r.out, "");
    r = batch({"zmenxy", dir.path("missing.DRL")});
    EXPECT_EQ(r.err, "Soubor nelze otevrit\n");
    // A directory given as INPUT must be refused like a missing file.
    r = batch({"zmenxy", dir.path()});
    EXPECT_EQ(r.err, "Soubor nelze otevrit\n");
}

TEST(Batch, RelativeInputAndOutputAreTakenFromTheWorkingDirectory) {
    Board b;
    WorkingDir wd(b.dir.path());
    BatchResult r = batch({"zmenxy", "DESKA.DRL", "SWAPPED.TXT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(b.dir.read("SWAPPED.TXT"), "T1\r\nX02000Y00100");
}

// The form is reused for a record it was not made for. That works because a record with fields is
// filled by name and the form's controls are not consulted.
TEST(Batch, ValuesFillTheRecordByNameOrAlias) {
    std::ostringstream out, err;
    BatchInterface ui("in", std::nullopt, false, {{"d_value", "25"}}, out, err);
    Record dv = records::DV();
    Form f("Nastaveni vzdalenosti", {15, 5, 65, 13});
    f.input({39, 2, 47, 3}, "dv");
    EXPECT_EQ(ui.dialog(f, dv), tv::cmOK);
    EXPECT_EQ(dv.text("dv"), "25");

    BatchInterface none("in", std::nullopt, false, {}, out, err);
    Record kv = records::KV();
    none.dialog(f, kv);
    EXPECT_EQ(kv.text("cdelta"), "400") << "a value not given keeps its initial value";
    EXPECT_EQ(kv.choice("rbdat"), 0u);

    Field choice = records::RBDAT().fields()[0];
    // Hot letters match in either case, so "G" and "s" both find their items, while digits are
    // taken as an index. "11" lies past the last item and "Q" is no item's letter.
    EXPECT_EQ(BatchInterface::assign(choice, "G"), "");
    EXPECT_EQ(choice.choice, 6u);
    EXPECT_EQ(BatchInterface::assign(choice, "s"), "");
    EXPECT_EQ(choice.choice, 9u);
    EXPECT_EQ(BatchInterface::assign(choice, "3"), "");
    EXPECT_EQ(choice.choice, 3u);
    EXPECT_NE(BatchInterface::assign(choice, "11"), "");
    EXPECT_NE(BatchInterface::assign(choice, "Q"), "");
}

TEST(Batch, OkRuleRefusalIsAnError) {
    std::ostringstream out, err;
    BatchInterface ui("in", std::nullopt, false, {{"dv", "0"}}, out, err);
    Record dv = records::DV();
    Form f("t", {0, 0, 40, 10});
    f.input({1, 1, 10, 2}, "dv");
    // The value 0 comes from the interface, so the refusal proves that the rule sees the record
    // after filling. The leading \x03 must not reach the printed line. A text starting with a hex
    // digit would be swallowed by that escape; 'N' is not one.
    f.okRule = [](const Record& r) {
        return r.text("dv") == "0" ? OkVerdict::refuse("\x03Nula nejde", "dv") : OkVerdict::yes();
    };
    EXPECT_EQ(ui.dialog(f, dv), tv::cmCancel);
    EXPECT_TRUE(ui.errorShown());
    EXPECT_EQ(err.str(), "Nula nejde\n");
}

TEST(Batch, ResultWindowsPrintTheirTextsLineByLine) {
    std::ostringstream out, err;
    BatchInterface ui("in", std::nullopt, false, {}, out, err);
    // Label and number are separate texts on the same row and must print as one line, while the
    // title and the button must not print. The count is set through its id, and "dup" keeps its
    // initial 0.
    Form f(" Kontrola duplicit ", {19, 4, 61, 15});
    f.staticText({3, 2, 27, 3}, "Zpracovano souradnic   : ")
        .staticText({28, 2, 40, 3}, "0", "count")
        .staticText({3, 4, 27, 5}, "Duplicitnich souradnic : ")
        .staticText({28, 4, 40, 5}, "0", "dup")
        .button({16, 8, 26, 10}, "~O~K", tv::cmOK, true);
    auto w = ui.window(f);
    w->setText("count", "12    100 %");
    EXPECT_EQ(out.str(), "") << "nothing while the command works";
    w->run();
    EXPECT_EQ(out.str(), "Zpracovano souradnic   : 12    100 %\nDuplicitnich souradnic : 0\n");
    EXPECT_TRUE(ui.closed());
}

TEST(Batch, CommandsNotBuiltYetReportAnError) {
    Board b;
    for (const CommandInfo& c : commandTable()) {
        if (c.name == "zmenxy") {
            continue;
        }
        // All commands share one directory, so --yes keeps an output left by an earlier one from
        // stopping the next. Only the "not available" message is judged; other results pass
        // unchecked.
        BatchResult r = batch({std::string(c.name), b.in(), "--yes"});
        if (r.err.find("neni zatim k dispozici") != std::string::npos) {
            EXPECT_EQ(r.status, 1) << c.name;
        }
    }
}

TEST(Batch, HelpListsEveryCommandAndItsValues) {
    std::ostringstream out;
    printHelp(out);
    for (const CommandInfo& c : commandTable()) {
        // The spaces on both sides keep a name from matching inside a longer one, and also require
        // the help column to leave a gap after it.
        EXPECT_NE(out.str().find("  " + std::string(c.name) + " "), std::string::npos) << c.name;
    }
    for (const char* name :
         {"rbdata", "ildata", "ccx", "cdy", "cdelta", "d_value", "kx1", "mode"}) {
        EXPECT_NE(out.str().find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace lomaxa::test
