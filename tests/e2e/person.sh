# SPDX-License-Identifier: MIT
# The steps a person takes with Tolvane, shared by the end-to-end runs of both
# builds (sourced after lib-x.sh). Each step prints PASS/FAIL lines.
# Needs: OUT (output folder), MAIN_TITLE, DLG_TITLE.

MESSAGE_CJK='请把答案回复到论坛公众号'

# launch_app COMMAND...: starts it; sets APP_PID and MAIN (the main window id)
launch_app() {
  local t; t=$(now)
  "$@" >>"$OUT/app.log" 2>&1 & APP_PID=$!
  MAIN=$(wait_win "$MAIN_TITLE" 30)
  check "main window 'Quendral' visible ($(since $t)s after start)" test -n "$MAIN"
  [ -n "$MAIN" ]
}

# check_main_window W H: title, client size, fixed size, no minimise/maximise
# (NO_RESIZE_HINT=1: the resize function must be off too; Qt keeps it on and
# says "fixed" through the size hints alone)
check_main_window() {
  check "main title read back" test "$(xdotool getwindowname "$MAIN")" = Quendral
  local sz; sz=$(client_size "$MAIN")
  check "client size $sz == ${1}x$2" test "$sz" = "${1}x$2"
  check "fixed size (WM_NORMAL_HINTS min == max)" size_hints_fixed "$MAIN" "$1" "$2"
  local hints=no_min_max
  [ -n "${NO_RESIZE_HINT:-}" ] && hints=no_min_max_resize
  check "no minimise/maximise (_MOTIF_WM_HINTS functions=$(motif_functions "$MAIN"))" $hints "$MAIN"
}

# type_text TEXT: one character per xdotool call, as a person types
type_text() {
  local i
  for ((i = 0; i < ${#1}; i++)); do xdotool type --delay 40 "${1:$i:1}"; sleep 0.1; done
}

# type_answer ANSWER: types all but the last character and makes sure no box
# came, then the last one; sets T_LAST (when the last key was sent) and DLG
type_answer() {
  local answer=$1 n=${#1}
  focus_win "$MAIN"
  type_text "${answer:0:$((n - 1))}"
  sleep 0.5
  check "no box after $((n - 1)) of $n characters" test "$(count_win "$DLG_TITLE")" -eq 0
  T_LAST=$(now)
  xdotool type "${answer:$((n - 1)):1}"
  DLG=$(wait_win "$DLG_TITLE" 10)
  check "box appears after the last character ($(since "$T_LAST")s)" test -n "$DLG"
  [ -n "$DLG" ]
}

# check_box SCREENSHOT: the box's title, text (OCR), owner and icon
check_box() {
  sleep 0.4
  import -window root "$OUT/$1"
  check "box title read back is Tolvane" test "$(xdotool getwindowname "$DLG")" = Tolvane
  check "box is transient for the main window" \
    sh -c "xprop -id $DLG WM_TRANSIENT_FOR | grep -qi '$(printf 0x%x "$MAIN")'"
  local txt; txt=$(ocr_text "$DLG" 55)
  info "OCR of the box's text: $txt"
  check "box text (OCR) contains $MESSAGE_CJK (not tofu)" grep -q "$MESSAGE_CJK" <<<"$txt"
  check "box has no icon (no saturated pixels at its left)" no_icon "$DLG"
}

dismiss_box() {
  focus_win "$DLG"
  xdotool key Return
  check "Enter dismisses the box" wait_gone "$DLG_TITLE" 5
}

# once_after_last_key MONITORLOG: the box was shown exactly once, after T_LAST
once_after_last_key() {
  local a fa
  a=$(appearances "$1")
  check "box appeared exactly once (monitor saw $a)" test "$a" -eq 1
  fa=$(first_appearance "$1")
  check "box appeared after the last keystroke (dt=$(echo "$fa - $T_LAST" | bc)s)" \
    test "$(echo "$fa >= $T_LAST" | bc)" = 1
}

# answer_session DESCRIPTION COMMAND...: types the answer into the open main
# window and follows the box: its looks (plus the backend's own check, COMMAND),
# shown once after the last key, dismissed with Enter; then one more key and
# its deletion. Leaves screen-window.png and screen-box.png in OUT.
answer_session() {
  local description=$1; shift
  import -window root "$OUT/screen-window.png"
  monitor_start "$DLG_TITLE" "$OUT/box-monitor.log"
  if type_answer "$ANSWER"; then
    check_box screen-box.png
    check "$description" "$@"
    dismiss_box
    sleep 1
    monitor_stop
    once_after_last_key "$OUT/box-monitor.log"
    sixteenth_then_delete
  fi
  monitor_stop
}

# sixteenth_then_delete: one more character shows nothing, deleting it shows the box again
sixteenth_then_delete() {
  focus_win "$MAIN"
  xdotool type --delay 40 "x"
  sleep 0.8
  check "a sixteenth character shows nothing" test "$(count_win "$DLG_TITLE")" -eq 0
  xdotool key BackSpace
  DLG=$(wait_win "$DLG_TITLE" 10)
  check "deleting it shows the box again" test -n "$DLG"
  [ -n "$DLG" ] && dismiss_box
}

# paste_text FORMAT ARG...: replaces the field's text with what printf makes
# of them, from the clipboard (End, shift+Home selects all: Wine's EDIT raises
# a change on ctrl+a); the clipboard's owner stays until stop_clipboard, for a
# program slow to ask
paste_text() {
  printf "$@" | xclip -quiet -selection clipboard >/dev/null 2>&1 & XCLIP_PID=$!
  # the clipboard holds the new text before the keys go
  for _ in $(seq 50); do
    xclip -o -selection clipboard 2>/dev/null | cmp -s - <(printf "$@") && break
    sleep 0.05
  done
  sleep 0.5
  focus_win "$MAIN"
  sleep 0.3  # a window just given back its focus (after a box) may not take keys at once
  # PASTE_THEN: a key that follows the paste a millisecond later, in the
  # same stream of keys
  if [ -n "${PASTE_THEN:-}" ]; then
    xdotool key --delay 1 End shift+Home ctrl+v "$PASTE_THEN"
  else
    xdotool key End shift+Home ctrl+v
  fi
}
stop_clipboard() { kill "$XCLIP_PID" 2>/dev/null; wait "$XCLIP_PID" 2>/dev/null; XCLIP_PID=; }

# pasted_line_breaks: a pasted text keeps what comes before its first line
# break (LF or CR LF; a lone CR stays), as the Windows edit control does; the
# box comes exactly once when that is the answer
pasted_line_breaks() {
  local pasted boxes a
  while IFS='|' read -r pasted boxes; do
    monitor_start "$DLG_TITLE" "$OUT/paste-monitor.log"
    paste_text "$pasted" "$ANSWER"
    # a box that should come gets time to, one that should not gets 2 s
    DLG=$(wait_win "$DLG_TITLE" $((boxes ? 10 : 2))) && {
      # dismissed only once the monitor has seen it: a slow poll on a loaded
      # machine would miss a box that is gone again in a tenth of a second
      for _ in $(seq 100); do grep -qw "$DLG" "$OUT/paste-monitor.log" && break; sleep 0.05; done
      dismiss_box
    }
    stop_clipboard
    sleep 0.5
    monitor_stop
    a=$(appearances "$OUT/paste-monitor.log")
    check "pasting '$pasted' shows $boxes box(es) (saw $a)" test "$a" -eq "$boxes"
    [ "$a" -eq "$boxes" ] || import -window root "$OUT/paste-failed-$a-of-$boxes.png"
  done <<'ROWS'
%s\n|1
%s\r\n|1
%s\r\nnext line|1
%s\r|0
first line\n%s|0
ROWS
  focus_win "$MAIN"
  xdotool key End shift+Home BackSpace
}

close_app() {
  local t rc; t=$(now)
  focus_win "$MAIN"
  xdotool key alt+F4
  for _ in $(seq 200); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$APP_PID" 2>/dev/null; then fail "program exits after alt+F4"; return; fi
  wait "$APP_PID"; rc=$?; APP_PID=
  check "program exited with code 0 after alt+F4 (rc=$rc, $(since "$t")s)" test "$rc" -eq 0
}

# title_of_renamed_copy COMMAND...: the box of a renamed copy is titled Tolvane
title_of_renamed_copy() {
  launch_app "$@" || return
  focus_win "$MAIN"
  type_text "$ANSWER"
  DLG=$(wait_win '.' 0 >/dev/null; wait_win "$DLG_TITLE" 10)
  check "renamed copy: box titled Tolvane" test -n "$DLG"
  [ -n "$DLG" ] && dismiss_box
  close_app
}

# The sealed puzzle the end-to-end runs open (SEALED_*).
. "$(dirname "${BASH_SOURCE[0]}")/../support/sealed-puzzle.sh"

# field_text: the field's whole text, copied out through the clipboard
field_text() {
  focus_win "$MAIN"
  xdotool key End shift+Home ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null
}

# sealed_session COMMAND...: a sealed puzzle's program opens its box for the
# answer alone, with the message the seal held; keys typed while a check
# runs all land in the field
sealed_session() {
  MAIN_TITLE="^$SEALED_CAPTION\$" launch_app "$@" || return
  paste_text '%s' "$SEALED_WRONG"
  check "one character changed: no box" test -z "$(wait_win "$DLG_TITLE" 3)"
  stop_clipboard
  local t; t=$(now)
  paste_text '%s' "$SEALED_ANSWER"
  DLG=$(wait_win "$DLG_TITLE" 15)
  check "the answer opens the box ($(since "$t")s after the paste, a second of it the paste's)" test -n "$DLG"
  stop_clipboard
  if [ -n "$DLG" ]; then
    sleep 0.4
    local txt; txt=$(ocr_text "$DLG" 55)
    info "OCR of the sealed box: $txt"
    # OCR drops the spaces of a small font now and then
    check "the box shows the sealed message" grep -q "${SEALED_MESSAGE_WORDS// /}" <<<"${txt// /}"
    dismiss_box
  fi
  # The answer, and a millisecond later a space, while its check runs: the
  # answer was in the field, and the box opens all the same. The field
  # holding the space after the box shows it came during the check: once
  # the box is up, a modal window, the main window takes no key.
  PASTE_THEN=space paste_text '%s' "$SEALED_ANSWER"
  DLG=$(wait_win "$DLG_TITLE" 15)
  check "the answer followed at once by a space opens the box" test -n "$DLG"
  stop_clipboard
  [ -z "$DLG" ] || dismiss_box
  local text; text=$(field_text)
  check "and the space is in the field, after the answer ('$text')" test "$text" = "$SEALED_ANSWER "
  # A wrong answer's check starts; twenty keys follow at full speed.
  paste_text '%s' "$SEALED_WRONG"
  stop_clipboard
  xdotool type --delay 0 abcdefghijklmnopqrst
  sleep 1.5
  check "twenty keys typed during a check all landed" test "$(field_text)" = "${SEALED_WRONG}abcdefghijklmnopqrst"
  check "and no box came" test "$(count_win "$DLG_TITLE")" -eq 0
  close_app
}
