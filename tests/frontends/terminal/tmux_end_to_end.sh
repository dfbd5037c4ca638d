#!/usr/bin/env bash
# End-to-end tests of the terminal backend in a real terminal: a private
# tmux server at 80x25 runs a shell, the shell starts the program, and the
# test reads the pane back. Waits only by polling the pane, up to a
# generous time-out; never sleeps a fixed time before looking.
#
#   tmux_end_to_end.sh probe PATH-TO-terminal_probe
#   tmux_end_to_end.sh vitrano PATH-TO-vitrano
set -u

mode=$1
program=$(readlink -f "$2")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="vitrano-e2e-$$-$RANDOM"
t() { tmux -u -L "$socket" "$@"; }  # -u: UTF-8 whatever the locale
cleanup() { t kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
screen() { t capture-pane -p; }
flag() { t display -p "#{$1}"; }

# Polls the pane until it shows the text (a fixed string), up to 20 s.
wait_for() {
    local i
    for ((i = 0; i < 400; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    fail "the screen never showed '$1'"
    screen | sed 's/^/    | /'
    return 1
}
wait_gone() {
    local i
    for ((i = 0; i < 400; i++)); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.05
    done
    fail "the screen kept showing '$1'"
    return 1
}
expect_flag() {
    local i
    for ((i = 0; i < 400; i++)); do
        [[ $(flag "$1") == "$2" ]] && return 0
        sleep 0.05
    done
    fail "#{$1} is $(flag "$1"), not $2"
}
# An SGR mouse report sent as terminal input: button, column, row, M or m.
mouse() { t send-keys -l $'\e'"[<$1;$2;$3$4"; }

t -f /dev/null new-session -d -x 80 -y 25 -c "$work" "env -u TMUX PS1='$ ' ENV= SHELL=/bin/sh /bin/sh" || exit 1
t set -s escape-time 0
t set -g window-size manual
wait_for '$'

# Starts the program from the shell, with the terminal settings kept
# before and after, and the exit status shown when it ends.
run_program() {
    t send-keys "clear; stty -g > before.txt; $1; echo \"EXIT=\$?\"; stty -g > after.txt" Enter
}
program_pid() {  # the shell's child
    # The parent is the fourth field of /proc/PID/stat counted after the
    # command name, which may itself hold blanks ("tmux: server").
    local parent stat f
    parent=$(flag pane_pid)
    for f in /proc/[0-9]*/stat; do
        stat=$(<"$f") 2>/dev/null || continue
        stat=${stat##*) }
        set -- $stat
        [[ ${2:-} == "$parent" ]] && { f=${f#/proc/}; echo "${f%/stat}"; return; }
    done
}
expect_restored() {
    if [[ $1 == crash ]]; then  # 139, or the sanitizer's report and its status
        wait_for "EXIT="
        screen | grep -q "EXIT=0" && fail "a crash ended as a success"
    else
        wait_for "EXIT=$1"
    fi
    expect_flag alternate_on 0
    expect_flag mouse_any_flag 0
    expect_flag cursor_flag 1
    local i
    for ((i = 0; i < 400; i++)); do [[ -s "$work/after.txt" ]] && break; sleep 0.05; done
    cmp -s "$work/before.txt" "$work/after.txt" || fail "the terminal settings were not given back ($2)"
    rm -f "$work/after.txt"
}

if [[ $mode == probe ]]; then
    run_program "$program"
    wait_for "Terminal probe"
    expect_flag alternate_on 1
    expect_flag mouse_any_flag 1

    t send-keys "hi"
    wait_for "Text: hi"
    t send-keys M-f
    wait_for "Alt chord: F"
    wait_for "Alt: up  taps: 0"
    t send-keys F10
    wait_for "Alt: up  taps: 1"
    t send-keys IC
    wait_for "Insert: on"
    t send-keys C-x
    wait_for "Last key: 18"
    t send-keys BSpace
    wait_for "Last key: 08"
    t send-keys BTab
    wait_for "Last key: 00 0F"
    t send-keys C-End
    wait_for "Last key: 00 75"
    t send-keys "é"
    wait_for "Text: hié"

    # The kitty keyboard protocol, each burst in one read: a bare Alt is a
    # tap; Alt stays held while the key pressed under it is read, and its
    # release after that key is no tap; keypad keys type what they show.
    t send-keys -l $'\e[57443u\e[57443;3:3u'
    wait_for "Alt: up  taps: 2"
    t send-keys -l $'\e[57443u\e[103;3u\e[103;3:3u\e[57443;3:3u\e[57400;;49u\e[57413;;43u'
    wait_for "Text: hié1+"
    screen | grep -qF "Alt chord: G" || fail "Alt was not held while the kitty Alt chord was read"
    screen | grep -qF "Alt: up  taps: 2" || fail "the release of Alt after a chord counted as a tap"

    mouse 0 30 12 M
    wait_for "Mouse: 12,30 left -1 right 0"
    mouse 32 31 12 M
    wait_for "Mouse: 12,31 left -1 right 0"
    mouse 0 31 12 m
    wait_for "Mouse: 12,31 left 0 right 0"
    mouse 2 5 6 M
    wait_for "Mouse: 6,5 left 0 right -1"
    mouse 2 5 6 m
    wait_for "Mouse: 6,5 left 0 right 0"

    # Too small: a message and a wait; grown again: the screen whole. A key
    # or button let go meanwhile is not left held.
    t send-keys -l $'\e[57443u'
    wait_for "Alt: held"
    mouse 0 30 10 M
    wait_for "Mouse: 10,30 left -1 right 0"
    t resize-window -x 60 -y 20
    wait_for "needs a terminal of 80 x 25"
    t send-keys -l $'\e[57443;3:3u'
    mouse 0 30 10 m
    t resize-window -x 80 -y 25
    wait_for "Terminal probe"
    wait_for "Text: hié"
    wait_for "Alt: up  taps: 3"
    wait_for "Mouse: 10,30 left 0 right 0"

    # Larger: the screen at the top left; a press beside it is no press on
    # the edge cell, while a drag that leaves the screen keeps its button.
    t resize-window -x 100 -y 30
    wait_for "Terminal probe"
    mouse 0 90 10 M
    wait_for "Mouse: 10,80 left 0 right 0"
    mouse 0 90 10 m
    mouse 2 40 28 M
    wait_for "Mouse: 25,40 left 0 right 0"
    mouse 2 40 28 m
    mouse 0 70 10 M
    wait_for "Mouse: 10,70 left -1 right 0"
    mouse 32 95 10 M
    wait_for "Mouse: 10,80 left -1 right 0"
    mouse 0 95 10 m
    wait_for "Mouse: 10,80 left 0 right 0"
    t resize-window -x 80 -y 25
    wait_for "Terminal probe"

    # The shell on the terminal in normal mode, under what the program left.
    t send-keys F2
    wait_for "Type 'Exit' to return to Vitrano."
    expect_flag alternate_on 0
    t send-keys "echo in-the-shell" Enter
    wait_for "in-the-shell"
    screen | grep -A1 -F "Type 'Exit' to return to Vitrano." | tail -n 1 | grep -q '^\$' ||
        fail "the shell's prompt is not under the program's line"
    t send-keys "exit" Enter
    wait_for "Shell ended: 0"
    expect_flag alternate_on 1
    wait_for "Terminal probe"

    t send-keys Escape
    expect_restored 0 "Escape"

    # Signals: termination ends the program cleanly, a crash restores first.
    for case in "TERM 143" "INT 130" "HUP 129" "SEGV crash"; do
        set -- $case
        run_program "$program"
        wait_for "Terminal probe"
        pid=$(program_pid)
        [[ -n $pid ]] || { fail "no program process"; continue; }
        kill "-$1" "$pid"
        expect_restored "$2" "SIG$1"
    done

    # A fault of the program itself: the terminal is given back first.
    run_program "$program"
    wait_for "Terminal probe"
    t send-keys F9
    expect_restored crash "a fault"

    # A shell that cannot be started is reported, and the program goes on.
    run_program "SHELL=/nonexistent/shell $program"
    wait_for "Terminal probe"
    t send-keys F2
    wait_for "Shell ended: -1"
    expect_flag alternate_on 1
    t send-keys Escape
    expect_restored 0 "a shell that did not start"

    # Stopped from outside: the terminal goes back; continued: drawn whole.
    run_program "$program"
    wait_for "Terminal probe"
    t send-keys "stopped"
    wait_for "Text: stopped"
    kill -TSTP "$(program_pid)"
    wait_for "Stopped"
    expect_flag alternate_on 0
    t send-keys "clear; fg" Enter
    expect_flag alternate_on 1
    wait_for "Text: stopped"
    t send-keys Escape
    expect_flag alternate_on 0
    # The word waited for is made by the command, so the command's own echo
    # on the terminal does not stand for its having run.
    t send-keys "stty -g > after.txt; echo CHECKED-\$((6 * 7))" Enter
    wait_for "CHECKED-42"
    cmp -s "$work/before.txt" "$work/after.txt" || fail "the terminal settings were not given back (SIGTSTP)"
elif [[ $mode == vitrano ]]; then
    run_program "$program --terminal"
    # The designer asks for colour or monochrome first; the stand-in echo
    # program says how it ends.
    for ((i = 0; i < 400; i++)); do
        s=$(screen)
        if grep -qF "Monochrome" <<<"$s"; then kind=designer; break; fi
        if grep -qF "Escape ends" <<<"$s"; then kind=echo; break; fi
        sleep 0.05
    done
    expect_flag alternate_on 1
    echo "program: ${kind:-none}"
    case ${kind:-none} in
        designer)
            t send-keys Enter
            wait_gone "Monochrome"
            t send-keys M-f
            wait_for "Exit Vitrano"
            t send-keys Escape
            wait_gone "Exit Vitrano"
            mouse 0 4 1 M
            wait_for "Exit Vitrano"
            mouse 0 4 1 m
            t send-keys Escape
            wait_gone "Exit Vitrano"
            t send-keys F10
            t send-keys f
            wait_for "Exit Vitrano"
            t send-keys x
            expect_restored 0 "the Exit command"

            # The terminal's paste (tmux's buffer, bracketed) floats as a
            # block until Enter drops it, its blank kept (typed, a blank
            # would swap row 1); a block copied goes to the terminal's
            # clipboard by OSC 52, which tmux takes into its buffer.
            t set -g set-clipboard on
            run_program "$program --terminal"
            wait_for "Monochrome"
            t send-keys Enter
            wait_for "(UNTITLED)"
            t set-buffer "PASTED here"
            t paste-buffer -p
            wait_for "PASTED here"
            t send-keys Enter
            t send-keys M-m
            wait_for "Select Block Mode"
            t send-keys b
            wait_gone "Select Block Mode"
            mouse 0 1 2 M
            mouse 32 6 2 M
            mouse 0 6 2 m
            t send-keys C-c
            for ((i = 0; i < 100; i++)); do
                [[ $(t show-buffer 2>/dev/null) == "PASTED" ]] && break
                sleep 0.05
            done
            [[ $(t show-buffer 2>/dev/null) == "PASTED" ]] ||
                fail "the copied block is not on the terminal's clipboard: $(t show-buffer 2>&1)"
            t send-keys C-x
            wait_for "Save changes to UNTITLED?"
            t send-keys Tab Enter
            expect_restored 0 "Exit after a paste"

            # SIGTERM with a changed design: nobody is there to ask, so the
            # design is kept in VITRANO.SAV, and the program says so once the
            # terminal is back; the next start says that it is there.
            run_program "$program --terminal"
            wait_for "Monochrome"
            t send-keys Enter
            wait_for "(UNTITLED)"
            t send-keys "HELLO"
            wait_for "HELLO"
            # Shift with the arrows draws a line in a box mode.
            t send-keys M-m
            wait_for "Double Box Mode"
            t send-keys d Down Down S-Right S-Right S-Right S-Down
            wait_for "═══╗"
            kill -TERM "$(program_pid)"
            expect_restored 143 "SIGTERM with a changed design"
            wait_for "vitrano: ended by signal 15"
            wait_for "saved to VITRANO.SAV"
            [[ $(stat -c %s "$work/VITRANO.SAV" 2>/dev/null) == 4061 ]] ||
                fail "no design kept in VITRANO.SAV"
            run_program "$program --terminal"
            wait_for "Monochrome"
            t send-keys Enter
            wait_for "is kept in VITRANO.SAV"
            t send-keys Enter
            wait_gone "is kept in VITRANO.SAV"
            t send-keys C-x
            expect_restored 0 "Ctrl-X with nothing changed"

            # A rescue beside an earlier one: with that rescue there, the note
            # dismissed and the design changed, a hang-up keeps the new design
            # beside it in VITRANO.SA1; then a fault of the program (SIGSEGV)
            # writes the record kept ready to VITRANO.SA2, once the terminal
            # is back.
            cp "$work/VITRANO.SAV" "$work/earlier.sav"
            for case in "HUP VITRANO.SA1 129" "SEGV VITRANO.SA2 crash"; do
                set -- $case
                run_program "$program --terminal"
                wait_for "Monochrome"
                t send-keys Enter
                wait_for "kept in"
                t send-keys Enter
                wait_gone "kept in"
                t send-keys "AGAIN"
                wait_for "AGAIN"
                kill "-$1" "$(program_pid)"
                expect_restored "$3" "SIG$1 beside an earlier rescue"
                # A sanitizer's report of the fault may follow the note: it
                # is looked for in the pane's history too.
                t capture-pane -p -S -300 | grep -qF "saved to $2" || fail "SIG$1: no note of $2"
                [[ $(stat -c %s "$work/$2" 2>/dev/null) == 4061 ]] || fail "SIG$1: no design kept in $2"
                cmp -s "$work/VITRANO.SAV" "$work/earlier.sav" || fail "SIG$1: the earlier rescue was written over"
            done
            rm -f "$work"/VITRANO.SA? "$work/earlier.sav"

            # The end asked twice at once (a closed terminal's hang-up, passed
            # on by the shell as well): the design is still kept.
            run_program "$program --terminal"
            wait_for "Monochrome"
            t send-keys Enter
            wait_for "(UNTITLED)"
            t send-keys "TWICE"
            wait_for "TWICE"
            pid=$(program_pid)
            kill -HUP "$pid"
            kill -HUP "$pid"
            expect_restored 129 "SIGHUP twice with a changed design"
            [[ $(stat -c %s "$work/VITRANO.SAV" 2>/dev/null) == 4061 ]] ||
                fail "SIGHUP twice: no design kept in VITRANO.SAV"
            rm -f "$work/VITRANO.SAV"

            # The DOS prompt's way back: each of Exit, EXIT and exit leaves
            # the shell for the designer, in sh (the user's ENV file still
            # read, its name expanded) and in bash (the user's .bashrc still
            # read). Each visit starts on a cleared terminal.
            printf "PS1='shrc\$ '\n" > "$work/shrc"
            printf "PS1='bashrc\$ '\n" > "$work/.bashrc"
            for case in "/bin/sh shrc" "/bin/bash bashrc"; do
                set -- $case
                run_program "HOME=$work ENV='\$HOME/shrc' SHELL=$1 $program --terminal"
                wait_for "Monochrome"
                t send-keys Enter
                wait_for "(UNTITLED)"
                for word in Exit EXIT exit; do
                    t send-keys M-f
                    wait_for "Exit Vitrano"
                    t send-keys d
                    wait_for "$2\$"
                    screen | head -n 1 | grep -qxF "Type 'Exit' to return to Vitrano." ||
                        fail "the message is not alone on the cleared terminal ($1, before $word)"
                    screen | grep -qF "visit-" && fail "an earlier visit stands around the message ($1)"
                    t send-keys "echo visit-\$((6 * 7))" Enter
                    wait_for "visit-42"
                    t send-keys "$word" Enter
                    wait_for "(UNTITLED)" || break
                    expect_flag alternate_on 1
                done
                t send-keys M-f
                wait_for "Exit Vitrano"
                t send-keys x
                expect_restored 0 "the Exit command after the shell ($1)"
            done
            ;;
        echo)
            t send-keys "hello"
            wait_for "hello"
            t send-keys Escape
            expect_restored 0 "Escape"
            ;;
        *) fail "the program never showed its first screen" ;;
    esac
fi

[[ $failures -eq 0 ]] && echo "all end-to-end checks passed"
exit $((failures > 0))
