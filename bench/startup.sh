#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up time (process start to window first shown) and peak memory of
# Tolvane beside a minimal program with one edit field, alternating runs, in
# one Xvfb. usage: bench/startup.sh linux|windows [RUNS]
# Needs the bench preset (linux) or windows-bench preset (windows) built.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
platform=${1:-linux} runs=${2:-15}
OUT=$(mktemp -d)
. "$root/tests/e2e/lib-x.sh"
trap 'stop_x; timeout 20 wineserver -k 2>/dev/null; rm -rf "$OUT"' EXIT

if [ "$platform" = windows ]; then
  export WINEPREFIX=$OUT/prefix WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  program=("wine" "$root/build/windows-bench/app/Tolvane.exe")
  minimal=("wine" "$root/build/windows-bench/bench/minimal_win32.exe")
  echo "sizes: Tolvane.exe $(stat -c %s "${program[1]}") bytes, minimal_win32.exe $(stat -c %s "${minimal[1]}") bytes"
else
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$OUT/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  program=("$root/build/bench/app/Tolvane")
  minimal=("$root/build/bench/bench/minimal_qt")
fi

start_x "$(free_display)" openbox >/dev/null || exit 1
[ "$platform" = windows ] && wine wineboot --init >/dev/null 2>&1

# measure TITLE COMMAND...: prints "seconds-to-window peak-RSS-KiB"
measure() {
  local title=$1 t0 id pid hwm; shift
  t0=$(now)
  "$@" >/dev/null 2>&1 & pid=$!
  until id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1); [ -n "$id" ]; do :; done
  local t=$(since "$t0")
  sleep 0.3
  # Under Wine the program is the wine loader's child process of the same name.
  hwm=$(for p in $pid $(pgrep -f "${!#}" | grep -v "^$pid\$"); do
          awk '/VmHWM/{print $2}' /proc/$p/status 2>/dev/null; done | sort -n | tail -1)
  xdotool windowclose "$id" 2>/dev/null; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  [ "$platform" = windows ] && { pkill -f "${!#}"; sleep 0.2; }
  echo "$t $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
: >"$OUT/tolvane"; : >"$OUT/minimal"
measure Quendral "${program[@]}" >/dev/null   # warm the caches once
measure Minimal "${minimal[@]}" >/dev/null
for _ in $(seq "$runs"); do
  measure Quendral "${program[@]}" >>"$OUT/tolvane"
  measure Minimal "${minimal[@]}" >>"$OUT/minimal"
done
t1=$(cut -d' ' -f1 "$OUT/tolvane" | median) t2=$(cut -d' ' -f1 "$OUT/minimal" | median)
m1=$(cut -d' ' -f2 "$OUT/tolvane" | median) m2=$(cut -d' ' -f2 "$OUT/minimal" | median)
printf '%-10s %14s %14s\n' "" "start-up (s)" "peak RSS (KiB)"
printf '%-10s %14.3f %14s\n' Tolvane "$t1" "$m1" minimal "$t2" "$m2"
printf '%-10s %13.2fx %13.2fx\n' ratio "$(echo "$t1 / $t2" | bc -l)" "$(echo "$m1 / $m2" | bc -l)"
