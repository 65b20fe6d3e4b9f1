#!/bin/bash
# SPDX-License-Identifier: MIT
# Tolvane.exe end to end under Wine in Xvfb with openbox, driven with xdotool
# as a person would. Prints PASS/FAIL per step; fails if any step failed.
# usage: wine_e2e.sh Tolvane.exe OUTPUT-DIR error_report_app.exe startup_error_app.exe
#                    outside_program.exe STAMPED.exe ITS-ANSWER dpi_message_app.exe
#                    TOLVANE-STAMP DEMO-DIGEST1 DEMO-DIGEST2 DEMO-DIGEST3
HERE=$(cd "$(dirname "$0")" && pwd)
EXE=$1 OUT=$2 ERROR_APP=$3 STARTUP_APP=$4 OUTSIDE=$5 STAMPED=$6 STAMPED_ANSWER=$7 DPI_APP=$8
STAMPER=$9 DEMO_DIGESTS=("${@:10:3}")
ANSWER=Tolvane-Demo-15
MAIN_TITLE='^Quendral$' DLG_TITLE='^Tolvane$'
NO_RESIZE_HINT=1
rm -rf "$OUT"; mkdir -p "$OUT"
. "$HERE/lib-x.sh"
. "$HERE/person.sh"
export WINEPREFIX=$OUT/prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
APP_PID= XCLIP_PID=
cleanup() {
  monitor_stop
  [ -n "$XCLIP_PID" ] && kill "$XCLIP_PID" 2>/dev/null
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null; timeout 20 wineserver -w 2>/dev/null
  rm -rf "$WINEPREFIX"
  stop_x
}
trap cleanup EXIT

# settings DPI: the screen's DPI, and a CJK font where Wine looks for one
settings() {
  cat >"$OUT/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf %08x "$1")

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"SimSun"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"MS UI Gothic"="WenQuanYi Micro Hei"
REG
  wine regedit /S "$OUT/settings.reg"
  # A fresh Wine session, so that every program starts with these settings.
  wineserver -k; wineserver -w
}

start_x "$(free_display)" openbox || exit 1
# With DISPLAY set, so that the session's windows reach this X server.
t=$(now)
wine wineboot --init >"$OUT/wineboot.log" 2>&1
check "Wine prefix made ($(since "$t")s)" test -d "$WINEPREFIX/drive_c/windows/system32"
settings 96

WINEDEBUG=-all,trace+taskdialog launch_app wine "$EXE" || exit 1
check_main_window 265 39
answer_session "the box is a task dialog" grep -q 'trace:taskdialog:TaskDialog' "$OUT/app.log"
close_app

# A million characters pasted, the answer at their end: no box, and nothing
# cut off, for deleting all but the last 15 brings the box. Then
# odd characters: no box, and the field still takes the answer afterwards.
launch_app wine "$EXE" && {
  focus_win "$MAIN"
  { head -c 999985 /dev/zero | tr '\0' x; printf %s "$ANSWER"; } |
    xclip -quiet -selection clipboard >/dev/null 2>&1 & XCLIP_PID=$!
  sleep 0.5
  xdotool key ctrl+v
  sleep 3
  check "a pasted million characters show no box" test "$(count_win "$DLG_TITLE")" -eq 0
  kill "$XCLIP_PID" 2>/dev/null; XCLIP_PID=
  xdotool key End $(printf 'Left %.0s' $(seq 15)) shift+Home Delete
  DLG=$(wait_win "$DLG_TITLE" 60)
  check "the million arrived whole: its last 15 characters are the answer" test -n "$DLG"
  [ -n "$DLG" ] && dismiss_box
  # Select all with End, shift+Home: Wine's EDIT raises a change on ctrl+a.
  odd=$(printf '\u200f\U0001F600\x01\t\u200e\U0001F600-Demo-15')
  printf %s "$odd" | xclip -quiet -selection clipboard >/dev/null 2>&1 & XCLIP_PID=$!
  sleep 0.5
  focus_win "$MAIN"
  xdotool key End shift+Home ctrl+v
  sleep 1
  check "marks, emoji and control characters show no box" test "$(count_win "$DLG_TITLE")" -eq 0
  kill "$XCLIP_PID" 2>/dev/null; XCLIP_PID=
  check "the program is still running" kill -0 "$APP_PID"
  xdotool key End shift+Home BackSpace
  type_answer "$ANSWER" && dismiss_box
  close_app
}

has_icon() { ! no_icon "$1"; }

# error_box TITLE TIMEOUT MESSAGE: the default error report comes, titled
# TITLE, with an error icon and MESSAGE (OCR); Enter dismisses it
error_box() {
  DLG=$(wait_win "^$1\$" "$2")
  check "an error shows a box titled $1" test -n "$DLG"
  [ -n "$DLG" ] || return
  import -window root "$OUT/screen-$1.png"
  check "the error box has an icon" has_icon "$DLG"
  local txt
  txt=$(import -window "$DLG" png:- | convert - -colorspace Gray -resize 300% png:- | tesseract - - 2>/dev/null | tr '\n' ' ')
  info "OCR of the error box: $txt"
  check "it shows the error's message" grep -q "$3" <<<"$txt"
  focus_win "$DLG"; xdotool key Return
  check "Enter dismisses it" wait_gone "^$1\$" 5
}

# An error in the change handler: reported in a box titled with the program's
# title, with an error icon; the program goes on and still takes the answer.
launch_app wine "$ERROR_APP" && {
  focus_win "$MAIN"
  type_text "Tolvane-Demo-16"
  error_box error_report_app 10 "Access is denied"
  focus_win "$MAIN"
  xdotool key BackSpace
  xdotool type --delay 40 5
  check "the program goes on: the answer still brings its box" test -n "$(wait_win '^error_report_app$' 10)"
  DLG=$(wait_win '^error_report_app$' 1) && { focus_win "$DLG"; xdotool key Return; }
  close_app
}

launch_app wine "$EXE" && {
  pasted_line_breaks
  close_app
}

# Another program's window is active when the field's text changes (as with
# accessibility software): the box still belongs to the main window, which
# takes no input while it is open. Its button is ours, captioned OK, on a
# Chinese display language too, where the system's own OK reads 确定.
# Wine cannot show the owner fault itself: its GetActiveWindow() still gives
# the main window when another program's window is active, where Windows
# gives none.
mkdir -p "$OUT/locale" && localedef -i zh_CN -f UTF-8 "$OUT/locale/zh_CN.UTF-8"
LOCPATH=$OUT/locale LANG=zh_CN.UTF-8 launch_app wine "$EXE" && {
  wine "$OUTSIDE" set-text "$ANSWER" 2>&1 | tr -d '\r' >"$OUT/outside-set-text.log"
  info "$(tr '\n' ';' <"$OUT/outside-set-text.log")"
  for line in "outside window active: yes" "box shown: yes" "box owned by the main window: yes" \
    "main window takes input: no" "buttons: 1" "button: OK (id 1)"; do
    check "set from outside: $line" grep -qx "$line" "$OUT/outside-set-text.log"
  done
  DLG=$(wait_win "$DLG_TITLE" 10) && dismiss_box
  # Handles that are not the form's fields, and the user data of its windows
  # overwritten from outside: nothing is called through them. (A change
  # notification with the field's own handle runs the check, on an empty text.)
  focus_win "$MAIN"
  xdotool key End shift+Home BackSpace
  wine "$OUTSIDE" foreign-command 2>&1 | tr -d '\r' >"$OUT/outside-foreign.log"
  check "foreign WM_COMMAND: Tolvane still running" kill -0 "$APP_PID"
  check "foreign WM_COMMAND: its window is still there" \
    grep -qx "Tolvane still running: yes" "$OUT/outside-foreign.log"
  type_answer "$ANSWER" && dismiss_box
  # A screen reader names the field (MSAA, from the label before it), and
  # the label shows nowhere. Wine gives the name of a hidden label; whether
  # Windows' screen readers take a hidden one too, Wine cannot show.
  wine "$OUTSIDE" accessible-name 2>&1 | tr -d '\r' >"$OUT/outside-accessible.log"
  check "a screen reader hears the field's name: Answer" grep -qx "field name: Answer" "$OUT/outside-accessible.log"
  check "nothing but the field shows on the form" grep -qx "visible children: 1" "$OUT/outside-accessible.log"
  close_app
}

# An error before the message loop: the default error report, titled with the
# program's title, then exit code 1.
"$(command -v wine)" "$STARTUP_APP" >>"$OUT/app.log" 2>&1 & STARTUP_PID=$!
error_box startup_error_app 30 "has no field named"
for _ in $(seq 200); do kill -0 "$STARTUP_PID" 2>/dev/null || break; sleep 0.1; done
wait "$STARTUP_PID"; rc=$?
check "the program then ends with exit code 1 (rc=$rc)" test "$rc" -eq 1

cp "$EXE" "$OUT/TOLVANE.Final.exe"
title_of_renamed_copy wine "$OUT/TOLVANE.Final.exe"

# A copy stamped with another puzzle's digests compares with its block, not
# with values the compiler folded into code: it takes that puzzle's answer,
# and no longer the demo's.
mkdir -p "$OUT/stamped" && cp "$STAMPED" "$OUT/stamped/Tolvane.exe"
launch_app wine "$OUT/stamped/Tolvane.exe" && {
  type_answer "$STAMPED_ANSWER" && dismiss_box
  focus_win "$MAIN"
  xdotool key End shift+Home BackSpace
  type_text "$ANSWER"
  sleep 1
  check "the stamped copy rejects the demo answer" test "$(count_win "$DLG_TITLE")" -eq 0
  close_app
}

# The author's words, stamped into copies: the puzzle thread's short English,
# then the longest a caption (40 units) and a message (120) can be, in
# Chinese, and in English with a line break, an emoji and a right-to-left
# word. The window's caption and the box's text are the author's, read from
# outside; the box grows with its text. Where a caption is longer than the
# title bar, the system cuts it with "…" (screenshots kept).
# words_session NAME CAPTION MESSAGE: sets BOX_HEIGHT
words_session() {
  local dir=$OUT/words-$1 pattern
  mkdir -p "$dir"
  BOX_HEIGHT=0
  if ! "$STAMPER" --caption "$2" --message "$3" "${DEMO_DIGESTS[@]}" "$EXE" "$dir/Tolvane.exe"; then
    fail "$1: stamped with the author's words"
    return
  fi
  pattern="^$(printf %s "$2" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
  MAIN_TITLE=$pattern launch_app wine "$dir/Tolvane.exe" && {
    LANG=C.UTF-8 wine "$OUTSIDE" words "$ANSWER" 2>&1 | tr -d '\r' >"$dir/outside.log"
    info "$(tr '\n' ';' <"$dir/outside.log")"
    check "$1: the window's caption is the author's" grep -qxF "caption: $2" "$dir/outside.log"
    check "$1: the box shows the author's message" grep -qxF "box text: ${3//$'\n'/\\n}" "$dir/outside.log"
    BOX_HEIGHT=$(sed -n 's/^box size: [0-9]*x\([0-9]*\)$/\1/p' "$dir/outside.log")
    import -window root "$dir/screen.png"
    DLG=$(wait_win "$DLG_TITLE" 10) && dismiss_box
    close_app
  }
}
words_session lantern "Lantern 3" "Well done! Send your answer to the puzzle thread."
short=${BOX_HEIGHT:-0}
words_session chinese "$(printf '灯谜%.0s' $(seq 20))" "$(printf '恭喜你答对了请把答案发到谜题帖子里%.0s' $(seq 7))一"
check "a long Chinese message makes a taller box ($BOX_HEIGHT px against $short)" test "${BOX_HEIGHT:-0}" -gt "$short"
words_session english "Lantern 3, the long way round: a caption" \
  "$(printf 'Well done, you found it! \xf0\x9f\x8f\xae\nSay \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d (shalom) and send the answer to the puzzle thread by the end of the week. Thanks!!!')"

# WM_DPICHANGED with a DPI of 0, one beyond reason, and 144 DPI with an
# lParam that points nowhere, sent inside the process: the window takes 144
# DPI's size from its design and still answers.
cp "$DPI_APP" "$OUT/Tolvane.exe"
launch_app wine "$OUT/Tolvane.exe" && {
  sleep 2
  check "after foreign WM_DPICHANGED: still running" kill -0 "$APP_PID"
  # The window's size is the design's at 144 DPI, frame included; Wine's
  # frame stays at the system's 96 DPI, which leaves the difference in the
  # title bar to the client area's height.
  size=$(client_size "$MAIN")
  check "after foreign WM_DPICHANGED: the width of 144 DPI, a sane height ($size)" \
    test "${size%x*}" = 398 -a "${size#*x}" -ge 59 -a "${size#*x}" -le 80
  type_answer "$ANSWER" && dismiss_box
  close_app
}

settings 144
launch_app wine "$EXE" && check_main_window 398 59 && close_app

# A sealed puzzle: the check runs on a thread of its own (about a third of a
# second as 32-bit code), the window takes keys meanwhile. The busy pointer
# cannot be seen here: Xvfb draws no pointer to screenshot.
mkdir -p "$OUT/sealed"
if "$STAMPER" --caption "$SEALED_CAPTION" sealed "$SEALED_SEAL" "$SEALED_UNITS" "$EXE" "$OUT/sealed/Tolvane.exe"; then
  sealed_session wine "$OUT/sealed/Tolvane.exe"
else
  fail "a copy stamped as a sealed puzzle"
fi

echo "$PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
