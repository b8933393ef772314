#!/usr/bin/env bash
# End-to-end: starts the menu program in a private tmux server at 80x25,
# opens a menu with keys, reads the screen, quits, and checks the program
# left and the terminal was handed back. Exit 77 (skipped) without tmux.
set -u
lomaxa=$(realpath "${1:?usage: tmux_menu.sh path/to/lomaxa}")
command -v tmux >/dev/null 2>&1 || exit 77
server="lomaxa-e2e-$$-$RANDOM"
work=$(mktemp -d)
trap 'tmux -L "$server" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    echo "--- screen:"
    tmux -L "$server" capture-pane -p -t e2e 2>/dev/null
    exit 1
}

# Polls the pane until the text appears (or 15 s pass).
wait_for() {
    local text=$1
    for _ in $(seq 1 300); do
        if tmux -L "$server" capture-pane -p -t e2e 2>/dev/null | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
    done
    fail "timed out waiting for: $text"
}

printf 'T1\r\nX00100Y02000\r\n' >"$work/DESKA.DRL"
printf 'T1 C0.8\r\n' >"$work/DESKA.dri"

# The program runs in a shell that prints a marker once it has ended.
tmux -L "$server" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && LANG=C.UTF-8 '$lomaxa'; echo LOMAXA-ENDED rc=\$?; sleep 30" \; \
    set -s exit-empty off ||
    fail "tmux did not start"
wait_for "Alt-X Exit"
wait_for "Vrtaci data"

# F10 opens the System menu.
tmux -L "$server" send-keys -t e2e F10
wait_for "Dos Shell..."
tmux -L "$server" send-keys -t e2e Escape Escape
# Alt-V (Esc v), then the swap command with its file dialogs.
tmux -L "$server" send-keys -t e2e M-v
wait_for "Vymena souradnic  X a Y"
tmux -L "$server" send-keys -t e2e v
wait_for "Otevreni souboru"
tmux -L "$server" send-keys -t e2e -l "DESKA.DRL"
tmux -L "$server" send-keys -t e2e Enter
wait_for "Ulozeni souboru"
tmux -L "$server" send-keys -t e2e Enter
wait_for "Zpracovano 1 souradnic."
tmux -L "$server" send-keys -t e2e Enter
# Alt-X quits.
tmux -L "$server" send-keys -t e2e M-x
wait_for "LOMAXA-ENDED rc=0"
screen=$(tmux -L "$server" capture-pane -p -t e2e)
if echo "$screen" | grep -qF "Alt-X Exit"; then
    fail "the menu program's screen was left behind"
fi
[ "$(cat "$work/DESKA.001")" = "$(printf 'T1\r\nX02000Y00100')" ] || fail "wrong output file"

# Killed by a signal, the program still hands the terminal back: the menu
# screen goes and the shell's terminal echoes again.
tmux -L "$server" kill-session -t e2e
tmux -L "$server" -f /dev/null new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && LANG=C.UTF-8 '$lomaxa'; echo LOMAXA-ENDED rc=\$?; stty -a | tr ' ' '\n' | grep -x -- '-\?echo'; sleep 30" ||
    fail "tmux did not start again"
wait_for "Alt-X Exit"
shell_pid=$(tmux -L "$server" list-panes -t e2e -F '#{pane_pid}')
prog_pid=$(pgrep -P "$shell_pid" | head -n 1)
[ -n "$prog_pid" ] || fail "no program process"
kill -TERM "$prog_pid"
wait_for "LOMAXA-ENDED rc=143"
screen=$(tmux -L "$server" capture-pane -p -t e2e)
echo "$screen" | grep -qF "Alt-X Exit" && fail "the screen was left behind after SIGTERM"
echo "$screen" | grep -qx "echo" || fail "the terminal does not echo after SIGTERM"
echo "ok"
