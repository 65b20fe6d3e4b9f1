#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the README's commands in order, as written, as a person on a fresh
# machine would: every line of its ```sh blocks, then those of each page in
# docs/, then HACKING.md's, from the repository's root. ./test.sh is left
# out (it is what runs this), and ./run.sh starts in a virtual X server,
# where the window must come up and close with alt+F4. Puzzle authors' commands get an example answer on
# standard input, as typed at the prompt.
# usage: tests/readme/readme_commands.sh
set -u -o pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
HERE=$root/tests/e2e
OUT=$root/build/readme
rm -rf "$OUT" && mkdir -p "$OUT"
. "$HERE/lib-x.sh"
EXAMPLE_ANSWER='Bright-Sky-2026'

# The README says "sudo"; a root shell without sudo runs the command itself.
if [ "$(id -u)" -eq 0 ] && ! command -v sudo >/dev/null; then
  mkdir -p "$OUT/bin"
  printf '#!/bin/sh\nexec "$@"\n' >"$OUT/bin/sudo" && chmod +x "$OUT/bin/sudo"
  PATH=$OUT/bin:$PATH
fi

# The docs' example folders, from this test's earlier run: each is emptied
# only if it is a set of files its SHA256SUMS accounts for, whole.
for made in dist/lantern-3 build/published; do
  [ -e "$made" ] || continue
  if [ -f "$made/SHA256SUMS" ] && (cd "$made" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1) &&
    [ "$(cd "$made" && ls -A | grep -vx SHA256SUMS | sort)" = "$(awk '{print $2}' "$made/SHA256SUMS" | sort)" ]; then
    rm -r -- "$made"
  else
    echo "FAIL $made is there and is not a set of files from an earlier run: move it away first"
    exit 1
  fi
done

commands=$(awk '/^```sh$/ { on = 1; next } /^```/ { on = 0 } on' README.md docs/*.md HACKING.md)
[ -n "$commands" ] || { echo "FAIL no commands found in README.md"; exit 1; }

run_program() {  # ./run.sh: the window comes up on a display, alt+F4 ends it
  start_x "$(free_display)" openbox || return 1
  ./run.sh >"$OUT/run.log" 2>&1 & local pid=$!
  local win; win=$(wait_win '^Quendral$' 600)
  check "./run.sh shows the window" test -n "$win"
  [ -n "$win" ] && { focus_win "$win"; xdotool key alt+F4; }
  wait "$pid"; local rc=$?
  stop_x; unset DISPLAY
  return $rc
}

run_line() { echo "+ $1" >>"$OUT/commands.log"; bash -c "$1" <<<"$EXAMPLE_ANSWER" >>"$OUT/commands.log" 2>&1; }

while IFS= read -r line; do
  [ -n "$line" ] || continue
  case $line in
    ./test.sh) info "skipped: $line (it runs this check)"; continue ;;
    ./run.sh) check "$line" run_program; continue ;;
  esac
  if run_line "$line"; then pass "$line"; else fail "$line"; tail -n 20 "$OUT/commands.log"; fi
done <<<"$commands"

echo "$PASSES passed, $FAILS failed"
[ "$FAILS" -eq 0 ]
