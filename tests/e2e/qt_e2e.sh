#!/bin/bash
# SPDX-License-Identifier: MIT
# The Linux build end to end under Xvfb and openbox, driven with xdotool as a
# person would. Prints PASS/FAIL per step; fails if any step failed.
# usage: qt_e2e.sh PATH-TO-Tolvane OUTPUT-DIR TOLVANE-STAMP DEMO-DIGEST1..3
HERE=$(cd "$(dirname "$0")" && pwd)
APP=$1 OUT=$2 STAMPER=$3 DEMO_DIGESTS=("${@:4:3}")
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

# The author's words, stamped into a copy (without its debugging data, which
# repeats the blocks): the window's caption and the box's text are theirs.
objcopy --strip-debug "$APP" "$OUT/unstamped"
if "$STAMPER" --caption "Lantern 3" --message "Well done! Send your answer to the puzzle thread." \
  "${DEMO_DIGESTS[@]}" "$OUT/unstamped" "$OUT/Tolvane"; then
  chmod +x "$OUT/Tolvane"
  MAIN_TITLE='^Lantern 3$' launch_app "$OUT/Tolvane" && {
    check "the caption is the author's" test "$(xdotool getwindowname "$MAIN")" = "Lantern 3"
    if type_answer "$ANSWER"; then
      sleep 0.4
      import -window "$DLG" "$OUT/words-box.png"
      txt=$(convert "$OUT/words-box.png" -colorspace Gray -resize 300% png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
      info "OCR of the box: $txt"
      check "the box shows the author's message" grep -q "Send your answer to the puzzle thread" <<<"$txt"
      dismiss_box
    fi
    close_app
  }
else
  fail "a copy stamped with the author's words"
fi
# A message of two lines, with an emoji and a right-to-left word: the box
# keeps the line break (OCR reads the lines apart; the screenshot shows the rest).
rm -f "$OUT/Tolvane"
if "$STAMPER" --caption "Lantern 3" --message "$(printf 'Well done, you found it! \xf0\x9f\x8f\xae\nSay \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d (shalom) to the puzzle thread.')" \
  "${DEMO_DIGESTS[@]}" "$OUT/unstamped" "$OUT/Tolvane"; then
  chmod +x "$OUT/Tolvane"
  MAIN_TITLE='^Lantern 3$' launch_app "$OUT/Tolvane" && {
    if type_answer "$ANSWER"; then
      sleep 0.4
      import -window "$DLG" "$OUT/words-lines.png"
      txt=$(convert "$OUT/words-lines.png" -colorspace Gray -resize 300% png:- | tesseract - - 2>/dev/null)
      info "OCR of the box: $(tr '\n' '|' <<<"$txt")"
      check "the box keeps the message's line break" \
        awk '/found it/ { first = NR } /shalom/ && first && NR > first { ok = 1 } END { exit !ok }' <<<"$txt"
      dismiss_box
    fi
    close_app
  }
fi

# A sealed puzzle, stamped into a copy (of the program's name: the box's
# title comes from it).
mkdir -p "$OUT/sealed"
if "$STAMPER" --caption "$SEALED_CAPTION" sealed "$SEALED_SEAL" "$SEALED_UNITS" "$OUT/unstamped" "$OUT/sealed/Tolvane"; then
  chmod +x "$OUT/sealed/Tolvane"
  sealed_session "$OUT/sealed/Tolvane"
else
  fail "a copy stamped as a sealed puzzle"
fi

cp "$APP" "$OUT/TOLVANE.Final"
title_of_renamed_copy "$OUT/TOLVANE.Final"

echo "$PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
