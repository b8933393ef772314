/*
 * Drives a real terminal through ncurses. A flush stores the wanted screen in pending_; doFlush
 * paints it by comparing it with shown_, the cells last sent, and waitEvent does so before it
 * blocks. Whatever alters the terminal behind shown_ must set repaintAll_, or stale cells stay.
 * gActive tells the signal handler and the destructor whether ncurses holds the screen, so suspend
 * and resume must keep it in step.
 */
#include "lomaxa/tv/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "lomaxa/tv/keymap.h"

namespace tv {

namespace {

// 1 while ncurses holds the screen, 0 before the start, while suspended and after the end. The
// signal handler reads it, hence the type.
volatile std::sig_atomic_t gActive = 0;
const int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                             SIGABRT, SIGBUS,  SIGFPE, SIGILL};
// The previous actions, at the same index as in kFatalSignals, put back by the destructor.
struct sigaction gOld[sizeof kFatalSignals / sizeof kFatalSignals[0]];

extern "C" void restoreOnSignal(int sig) {
    if (gActive) {
        // Cleared first, so another signal arriving during endwin does not call it again.
        gActive = 0;
        endwin();
    }
    // With the default action back in place, raising the signal again ends the process with the
    // status of that signal.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Classic colour index to the terminal library's colour numbers.
short cursesColor(int c) {
    // The classic order has blue in bit 0 and red in bit 2, curses the reverse; bit 3, bright,
    // adds 8. Classic 12, bright red, becomes COLOR_RED + 8 = 9.
    static const short map[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return static_cast<short>(map[c & 7] + (c & 8));
}

wchar_t asciiFallback(char32_t c) {
    switch (c) {
        case U'─':
        case U'═':
            return L'-';
        case U'│':
        case U'║':
            return L'|';
        case U'┌':
        case U'┐':
        case U'└':
        case U'┘':
        case U'╔':
        case U'╗':
        case U'╚':
        case U'╝':
        case U'├':
        case U'┤':
            return L'+';
        case U'░':
        case U'▄':
        case U'▀':
        case U'▌':
        case U'▐':
            return L' ';
        case U'■':
            return L'#';
        case U'▲':
            return L'^';
        case U'▼':
        case U'↓':
            return L'v';
        case U'◄':
            return L'<';
        case U'►':
            return L'>';
        case U'•':
            return L'*';
        case U'·':
            return L'.';
        default:
            // Plain ASCII passes unchanged; anything else without an entry above shows as a
            // question mark.
            return c < 0x7F ? static_cast<wchar_t>(c) : L'?';
    }
}

// Asks the terminal for its device attributes and waits a moment for the
// answer; a terminal that does not answer has no sixel graphics.
bool askForSixel() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        return false;
    }
    termios quiet = saved;
    // The answer ends in no newline, so line mode would hold it back, and echo would print it on
    // the screen.
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string reply;
    if (write(STDOUT_FILENO, "\x1b[c", 3) == 3) {
        // One deadline for the whole answer: a terminal that sends it in pieces gets 300 ms in
        // all, not per read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
            char buf[64];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            reply.append(buf, static_cast<std::size_t>(n));
            // The final c counts only after the start of the answer, since typed keys may precede
            // it.
            const std::size_t start = reply.find("\x1b[?");
            if (start != std::string::npos && reply.find('c', start) != std::string::npos) {
                break;
            }
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return deviceAttributesHaveSixel(reply);
}

}  // namespace

// Takes the text between ESC [ ? and the next c and compares it field by field. For 62;4;9;22 the
// second field matches. An answer without its start or its final c gives false.
bool deviceAttributesHaveSixel(std::string_view reply) {
    const std::size_t start = reply.find("\x1b[?");
    if (start == std::string_view::npos) {
        return false;
    }
    const std::size_t end = reply.find('c', start);
    if (end == std::string_view::npos) {
        return false;
    }
    std::string_view params = reply.substr(start + 3, end - start - 3);
    while (!params.empty()) {
        const std::size_t semi = params.find(';');
        // Whole fields are compared, so 14 or 44 does not pass for 4. In the last field semi is
        // npos and substr takes the rest.
        if (params.substr(0, semi) == "4") {
            return true;
        }
        if (semi == std::string_view::npos) {
            break;
        }
        params.remove_prefix(semi + 1);
    }
    return false;
}

TerminalDriver::TerminalDriver() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("lomaxa: the menu program needs a terminal");
    }
    const char* cs = nl_langinfo(CODESET);
    utf8_ = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    // Must come before newterm: the query reads the raw answer from standard input itself and puts
    // the terminal modes back, which ncurses then takes as its starting point.
    sixel_ = askForSixel();
    // newterm returns null for an unknown terminal, where initscr would end the process.
    if (!newterm(nullptr, stdout, stdin)) {
        throw std::runtime_error("lomaxa: the terminal type is unknown (TERM)");
    }
    gActive = 1;
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        struct sigaction sa {};
        sa.sa_handler = restoreOnSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(kFatalSignals[i], &sa, &gOld[i]);
    }
    // In raw mode Ctrl-C and its like arrive as characters instead of raising signals.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // How long, in milliseconds, ncurses waits after an Esc byte for the rest of a function key
    // sequence.
    set_escdelay(25);
    // Turns off click detection in ncurses, so press and release come at once and separately;
    // waitEvent finds double clicks itself.
    mouseinterval(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
    curs_set(0);
    if (has_colors()) {
        start_color();
        haveColors_ = true;
        colors16_ = COLORS >= 16;
    }
    int h = 0, w = 0;
    getmaxyx(stdscr, h, w);
    shown_.resize(w, h);
}

TerminalDriver::~TerminalDriver() {
    // Zero here means suspend has already called endwin.
    if (gActive) {
        gActive = 0;
        endwin();
    }
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        sigaction(kFatalSignals[i], &gOld[i], nullptr);
    }
}

Point TerminalDriver::size() const {
    int h = 0, w = 0;
    getmaxyx(stdscr, h, w);
    return {w, h};
}

// Allocates colour pairs on first use and remembers them in pairs_, where 0 means not yet made.
// The key holds background and foreground in four bits each: white 15 on blue 1 is 31, or 7 on 1,
// key 23, when there are only 8 colours. Once the pairs run out, new combinations get pair 0, the
// default colours.
short TerminalDriver::pairFor(int fg, int bg) {
    if (!haveColors_) {
        return 0;
    }
    if (!colors16_) {
        fg &= 7;
        bg &= 7;
    }
    int key = (bg & 15) << 4 | (fg & 15);
    if (pairs_[key] == 0) {
        if (nextPair_ >= COLOR_PAIRS) {
            return 0;
        }
        init_pair(nextPair_, cursesColor(fg), cursesColor(bg));
        pairs_[key] = nextPair_++;
    }
    return pairs_[key];
}

void TerminalDriver::paint(const CellGrid& grid, bool all) {
    int h = 0, w = 0;
    getmaxyx(stdscr, h, w);
    // After a size change the remembered cells no longer match the screen, so everything is
    // painted.
    if (shown_.width() != w || shown_.height() != h) {
        shown_.resize(w, h);
        all = true;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A grid smaller than the terminal is filled up with blank cells.
            Cell c = grid.inside(x, y) ? grid.at(x, y) : Cell{};
            if (!all && shown_.at(x, y) == c) {
                continue;
            }
            shown_.at(x, y) = c;
            wchar_t wc[2] = {utf8_ ? static_cast<wchar_t>(c.ch) : asciiFallback(c.ch), 0};
            attr_t a = A_NORMAL;
            // With 8 colours the bright bit is lost in pairFor, so bold stands in for it.
            if (haveColors_ && !colors16_ && (c.fg & 8)) {
                a |= A_BOLD;
            }
            // Without colours, reverse video sets a cell with a non-black background apart.
            if (!haveColors_ && c.bg != 0) {
                a |= A_REVERSE;
            }
            cchar_t cc;
            setcchar(&cc, wc, a, pairFor(c.fg, c.bg), nullptr);
            mvadd_wch(y, x, &cc);
        }
    }
}

void TerminalDriver::doFlush() {
    paint(pending_, repaintAll_);
    repaintAll_ = false;
    // Painting moves the cursor, so it is placed only afterwards.
    if (cursor_.visible) {
        move(cursor_.pos.y, cursor_.pos.x);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
    dirty_ = false;
    lastFlush_ = std::chrono::steady_clock::now();
}

void TerminalDriver::flush(const CellGrid& screen, const Cursor& cursor) {
    pending_ = screen;
    cursor_ = cursor;
    dirty_ = true;
    // A command that redraws its window thousands of times a second is
    // shown at most every 20 ms; waiting for a key always shows the latest.
    if (std::chrono::steady_clock::now() - lastFlush_ >= std::chrono::milliseconds(20)) {
        // Otherwise the screen stays in pending_ with dirty_ set, until a later flush or waitEvent
        // shows it.
        doFlush();
    }
}

void TerminalDriver::showCells(const CellGrid& cells) {
    paint(cells, true);
    curs_set(0);
    refresh();
    repaintAll_ = true;
    // Clearing dirty_ keeps waitEvent from painting the pending screen over this one; the next
    // flush brings the normal screen back.
    dirty_ = false;
}

bool TerminalDriver::canShowSixel(int width, int height) const {
    if (!sixel_) {
        return false;
    }
    // A terminal that does not tell its size in pixels is trusted to have room.
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_xpixel == 0 || ws.ws_ypixel == 0) {
        return true;
    }
    return ws.ws_xpixel >= width && ws.ws_ypixel >= height;
}

void TerminalDriver::showSixel(std::string_view sixel) {
    erase();
    curs_set(0);
    refresh();
    // The picture bypasses ncurses, so the erased screen has to be out before its bytes are
    // written at the top left corner.
    std::fflush(stdout);
    std::fputs("\x1b[H", stdout);
    std::fwrite(sixel.data(), 1, sixel.size(), stdout);
    std::fflush(stdout);
    // The library does not know the picture: the next flush clears the
    // screen and paints every cell.
    clearok(curscr, TRUE);
    // An empty shown_ can't match the screen size, so paint resizes it and draws all cells.
    shown_.resize(0, 0);
    repaintAll_ = true;
    dirty_ = false;
}

// Blocks until input gives an event; input that maps to nothing goes round the loop again.
Event TerminalDriver::waitEvent() {
    if (dirty_) {
        doFlush();
    }
    int errors = 0;
    for (;;) {
        wint_t ch = 0;
        int r = get_wch(&ch);
        if (r == ERR) {
            // Input gone (the terminal closed): leave the program.
            if (++errors > 100) {
                return Event::makeCommand(cmQuit);
            }
            continue;
        }
        errors = 0;
        if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
            repaintAll_ = true;
            Event e;
            e.what = EventType::Resize;
            return e;
        }
        if (r == KEY_CODE_YES && ch == KEY_MOUSE) {
            MEVENT m;
            if (getmouse(&m) != OK) {
                continue;
            }
            Point p{m.x, m.y};
            if (m.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) {
                auto now = std::chrono::steady_clock::now();
                // A second press in the same cell within 400 ms is a double click. The position is
                // then set to -1, so a third quick press counts as single.
                bool dbl = p == lastClickPos_ && now - lastClick_ < std::chrono::milliseconds(400);
                lastClick_ = now;
                lastClickPos_ = dbl ? Point{-1, -1} : p;
                return Event::mouseDown(p, dbl);
            }
            if (m.bstate & BUTTON1_RELEASED) {
                return Event::mouseUp(p);
            }
            continue;
        }
        bool alt = false;
        if (r == OK && ch == 27) {
            // An Esc followed within 30 ms by a character is Alt plus that character. A function
            // key replaces the Esc, a second Esc is put back to be read next, and silence leaves a
            // plain Esc. timeout(-1) makes reads block again.
            timeout(30);
            wint_t next = 0;
            int r2 = get_wch(&next);
            timeout(-1);
            if (r2 == OK && next != 27) {
                ch = next;
                alt = true;
            } else if (r2 == KEY_CODE_YES) {
                r = r2;
                ch = next;
            } else if (r2 == OK) {
                unget_wch(next);
            }
        }
        Key k = mapTerminalKey(r == KEY_CODE_YES, static_cast<std::uint32_t>(ch), alt);
        if (k != kbNoKey) {
            return Event::keyDown(k);
        }
    }
}

void TerminalDriver::suspend() {
    // Saves the ncurses modes for reset_prog_mode in resume, so it must precede endwin.
    def_prog_mode();
    endwin();
    gActive = 0;
}

void TerminalDriver::resume() {
    reset_prog_mode();
    gActive = 1;
    // Other output may have overwritten the screen, so shown_ can no longer be relied on.
    repaintAll_ = true;
    clear();
    refresh();
}

void TerminalDriver::clearConsole() {
    const char* cl = tigetstr(const_cast<char*>("clear"));
    // tigetstr gives null for a missing capability and -1 for a name that is no string capability.
    if (cl && cl != reinterpret_cast<const char*>(-1)) {
        putp(cl);
    }
    std::fflush(stdout);
}

void TerminalDriver::writeConsole(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace tv
