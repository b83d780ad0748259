# shellcheck shell=bash
# Sourced by the scripts that play the game in a real window. `start_virtual_display WORK` starts an X server of
# 1024 x 768 on a display that nobody uses, leaves its id in `xvfb`, and exports DISPLAY once it takes connections,
# so that the game never opens a window on someone else's display. With VIRTUAL_DISPLAY set (":N") it takes that
# display instead. The caller stops it: `kill "$xvfb"`.
#
# Typing into the game there: X turns a key into its letter when a program reads the key, by the keyboard map of that
# moment, and `xdotool type` sends a letter that the map lacks (é, ü, Cyrillic) through a spare key that it maps for an
# instant only. A game that reads its input once a frame then gets nothing for such a letter, so type with
# `xdotool type --delay 150`; capitals that the map lacks may still arrive in lower case.

start_virtual_display() {
    local work=$1
    if [ -n "${VIRTUAL_DISPLAY:-}" ]; then
        Xvfb "$VIRTUAL_DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        # shellcheck disable=SC2034  # for the caller
        xvfb=$!
        for _ in $(seq 100); do xdpyinfo -display "$VIRTUAL_DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
        xdpyinfo -display "$VIRTUAL_DISPLAY" >/dev/null 2>&1 || {
            echo "The virtual X server did not start on $VIRTUAL_DISPLAY:"
            cat "$work/xvfb.log"
            exit 1
        }
        export DISPLAY=$VIRTUAL_DISPLAY
        return
    fi
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034  # for the caller
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ ! -s "$work/display" ]; then
        echo "The virtual X server did not start:"
        cat "$work/xvfb.log"
        exit 1
    fi
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}
