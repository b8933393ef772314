// LinuxCNC's own interpreter runs the linuxcnc and grbl programs of the
// sample board: no error, and the plunges to the full depth are exactly at
// the board's holes in board order. rs274 is found through DRILL_RS274 or
// as build/tools/rs274 of the source tree (scripts/setup-linuxcnc puts it
// there); the test is skipped without it.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pex/doc/doc_files.h"
#include "pex/files/drill_bits.h"
#include "pex/files/gcode.h"
#include "pex/model/app_context.h"

namespace {

namespace fs = std::filesystem;

// Without the variable, paths start at the working directory, so the test then has to be run from
// the root of the source tree.
std::string SourceDir() {
    const char* dir = std::getenv("DRILL_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

std::string Rs274() {
    // A variable set to an empty value counts as unset.
    if (const char* path = std::getenv("DRILL_RS274"); path != nullptr && *path != '\0') {
        return path;
    }
    return (fs::path(SourceDir()) / "build/tools/rs274").string();
}

struct Rs274Run {
    // Stays -1 when the process could not be started or did not exit normally, so 0 means a
    // completed run that reported success.
    int status = -1;
    std::string output;
};

// Runs rs274 on a program with a tool table; stdout and stderr together.
Rs274Run Interpret(const fs::path& program, const fs::path& tools) {
    std::ostringstream command;
    // The quotes keep paths with spaces in one piece. Input from /dev/null gives an interpreter
    // that asks for something an end of file instead of a wait without end.
    command << "'" << Rs274() << "' -t '" << tools.string() << "' -g '" << program.string()
            << "' 2>&1 </dev/null";
    Rs274Run run;
    std::FILE* pipe = popen(command.str().c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buf[4096];
    // The output is drained before pclose; otherwise a full pipe could block the child while
    // pclose waits for it.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        run.output.append(buf, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Coordinates are kept as the printed text, so comparing them needs no tolerance.
struct Point {
    std::string x;
    std::string y;
    friend bool operator==(const Point&, const Point&) = default;
};

// Lets gtest print readable points when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

std::string Fixed4(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Loads the sample board and its drill table, and has the interpreter run the programs generated
// from them. SetUp skips the test if rs274 is absent or cannot run. The test writes a program and
// a tool table, passes both to Interpret, and compares the plunges found in the output with
// BoardHoles.
class Rs274Test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(Rs274().c_str(), X_OK) != 0) {
            GTEST_SKIP() << "rs274 not found at " << Rs274()
                         << " (scripts/setup-linuxcnc unpacks it, or set DRILL_RS274)";
        }
        std::ostringstream name;
        // The process number keeps test processes running at the same time out of each other's
        // folder.
        name << "pex_rs274_" << getpid();
        m_dir = fs::temp_directory_path() / name.str();
        fs::create_directories(m_dir);
        // A program that merely ends is the trial run: it tells a binary that cannot start here
        // from an error in a generated program.
        std::ofstream(m_dir / "empty.ngc") << "M2\n";
        std::ofstream(m_dir / "empty.tbl") << "";
        if (Interpret(m_dir / "empty.ngc", m_dir / "empty.tbl").status != 0) {
            GTEST_SKIP() << Rs274() << " does not run here (missing libraries?)";
        }
        App().m_fileMode = FM_NONE;
        // The board is read first, in FM_NONE; the later read in FM_OPEN_DRILLS adds the table and
        // leaves the board in place.
        ASSERT_EQ(OpenDocumentFile(m_doc, (fs::path(SourceDir()) / "samples/board.txt").string()),
                  OpenStatus::Read);
        App().m_fileMode = FM_OPEN_DRILLS;
        ASSERT_EQ(OpenDocumentFile(m_doc, (fs::path(SourceDir()) / "samples/board.dri").string()),
                  OpenStatus::Read);
        App().m_fileMode = FM_NONE;
    }

    void TearDown() override {
        // gtest calls TearDown after a skip too, when m_dir may still be empty. The error code
        // keeps a failed removal from throwing.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The board's holes in board order as rs274 prints them: millimetres or
    // inches with four decimals, X mirrored about the board's vertical axis.
    std::vector<Point> BoardHoles(const GcodeParams& params) const {
        // Both limits start at the opposite extreme so that the first hole replaces them. They
        // span the whole board, not one set, because the mirror axis is common to the sets.
        long minX = 0x7fffffff;
        long maxX = -0x7fffffff;
        for (const CHoleSet& set : m_doc.m_pcb) {
            for (const CHole& h : set) {
                minX = std::min<long>(minX, h.m_x);
                maxX = std::max<long>(maxX, h.m_x);
            }
        }
        // Hole coordinates are in mils: 1000 becomes 25.4000 mm or 1.0000 inch.
        const double unit = params.m_inch ? 0.001 : 0.0254;
        std::vector<Point> holes;
        for (const CHoleSet& set : m_doc.m_pcb) {
            for (const CHole& h : set) {
                // Reflection within the same limits: with X from 100 to 300, a hole at 150 moves
                // to 100 + 300 - 150 = 250.
                const long x = params.m_mirror ? minX + maxX - h.m_x : h.m_x;
                holes.push_back({Fixed4(x * unit), Fixed4(h.m_y * unit)});
            }
        }
        return holes;
    }

    // Declared before m_doc, so it is constructed earlier and destroyed later than the document.
    AppContextScope m_scope;
    fs::path m_dir;
    CPexDoc m_doc;
};

TEST_F(Rs274Test, PlungesAtTheBoardsHolesInBoardOrder) {
    struct Case {
        const char* name;
        GcodeProfile profile;
        double peck;
        bool inch;
        bool mirror;
    };
    // Pecking, inches and mirroring are each covered by at least one case, and both profiles run
    // with and without pecking.
    const Case cases[] = {
        {"linuxcnc", GcodeProfile::kLinuxCnc, 0, false, false},
        {"grbl", GcodeProfile::kGrbl, 0, false, false},
        {"linuxcnc_peck_mirror", GcodeProfile::kLinuxCnc, 0.7, false, true},
        {"grbl_peck_inch", GcodeProfile::kGrbl, 0.7, true, false},
    };
    // Captures X, Y and Z of a feed move; the remaining axes are left unread.
    const std::regex feed(R"(STRAIGHT_FEED\((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+),)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GcodeParams params;
        params.m_profile = c.profile;
        params.m_peck = c.peck;
        params.m_inch = c.inch;
        params.m_mirror = c.mirror;
        // Without stock bits, drills are not grouped under a shared bit. Grouping could drill T1
        // and T3 before T2, and the plunges would no longer follow board order.
        const ToolPlan plan = PlanTools(m_doc.m_pcb, m_doc.m_drills, {});
        ASSERT_TRUE(plan.m_misses.empty());
        {
            // The scope ends the writer's life, after its Commit, before rs274 opens the file.
            SafeFileWriter out((m_dir / "board.ngc").string());
            WriteGcode(m_doc.m_pcb, plan, params, out);
            ASSERT_TRUE(out.Commit());
        }
        {
            // Gives the interpreter an entry for each tool in the plan, so that the program's tool
            // changes can find their numbers. The stream closes with the block, which flushes the
            // table.
            std::ofstream tools(m_dir / "tool.tbl");
            for (const GcodeTool& t : plan.m_tools) {
                tools << "T" << t.m_number << " P" << t.m_number << " D" << t.m_diameter << " ;\n";
            }
        }
        const Rs274Run run = Interpret(m_dir / "board.ngc", m_dir / "tool.tbl");
        ASSERT_EQ(run.status, 0) << run.output;
        // The exit status alone would not show that the program was run through to its end.
        ASSERT_NE(run.output.find("PROGRAM_END()"), std::string::npos) << run.output;

        // Every feed move goes down at a hole; the one that reaches the
        // depth is its plunge.
        const std::string depth = Fixed4(c.inch ? std::round(-1.8 / 25.4 * 1e4) / 1e4 : -1.8);
        std::vector<Point> plunges;
        // Feeds seen since the last full plunge. With pecking, one hole can take several feeds
        // before the depth is reached.
        std::vector<Point> pending;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, feed)) {
                continue;
            }
            const Point p{m[1], m[2]};
            pending.push_back(p);
            // Compared as printed text: -1.8000 in millimetres, or -0.0709 in inches, since -1.8 /
            // 25.4 = -0.07087 rounded to four decimals.
            if (m[3] == depth) {
                for (const Point& q : pending) {
                    // A sideways feed, or a feed at another hole that stopped short of the depth,
                    // would leave a different point in the list.
                    ASSERT_EQ(q, p) << "a feed away from the hole: " << line;
                }
                pending.clear();
                plunges.push_back(p);
            }
        }
        // Anything left over is a feed that never reached the full depth.
        EXPECT_TRUE(pending.empty());
        // Comparing the whole lists covers the number of holes, their positions and their order at
        // once.
        EXPECT_EQ(plunges, BoardHoles(params));
    }
}

}  // namespace
