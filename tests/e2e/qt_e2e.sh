#!/bin/bash
# SPDX-License-Identifier: MIT
# The Linux build end to end under Xvfb and openbox, driven with xdotool as a
# person would. Prints PASS/FAIL per step; fails if any step failed.
# usage: qt_e2e.sh PATH-TO-Tolvane OUTPUT-DIR
HERE=$(cd "$(dirname "$0")" && pwd)
APP=$1 OUT=$2
ANSWER=Tolvane-Demo-15
MAIN_TITLE='^Quendral$' DLG_TITLE='^Tolvane$'
rm -rf "$OUT"; mkdir -p "$OUT"
. "$HERE/lib-x.sh"
. "$HERE/person.sh"
export XDG_RUNTIME_DIR=$OUT/runtime QT_QPA_PLATFORM=xcb
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
APP_PID= XCLIP_PID=
cleanup() {
  monitor_stop
  [ -n "$XCLIP_PID" ] && kill "$XCLIP_PID" 2>/dev/null
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  stop_x
}
trap cleanup EXIT

start_x "$(free_display)" openbox || exit 1

launch_app "$APP" || exit 1
check_main_window 265 39
is_modal() { xprop -id "$DLG" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL; }
answer_session "box is modal (_NET_WM_STATE_MODAL)" is_modal
pasted_line_breaks
close_app

# At 144 DPI the window scales with the screen.
printf 'Xft.dpi:\t144\n' | xrdb -nocpp -merge
launch_app "$APP" && check_main_window 398 59 && close_app
xrdb -nocpp -remove <<<'Xft.dpi'

cp "$APP" "$OUT/TOLVANE.Final"
title_of_renamed_copy "$OUT/TOLVANE.Final"

echo "$PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
