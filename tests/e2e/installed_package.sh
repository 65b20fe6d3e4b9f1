#!/bin/bash
# SPDX-License-Identifier: MIT
# A puzzle's package as a solver gets it: installed by dpkg (into a private
# admin folder and root, so the machine's own stay as they are), then its
# program started under Xvfb and openbox, and the answer typed as a person
# would: the box opens. Prints PASS/FAIL per step; fails if any step failed.
# usage: installed_package.sh PACKAGE OUTPUT-DIR ANSWER
HERE=$(cd "$(dirname "$0")" && pwd)
DEB=$1 OUT=$2 ANSWER=$3
MAIN_TITLE='^Quendral$' DLG_TITLE='^Tolvane$'
rm -rf "$OUT"; mkdir -p "$OUT"
. "$HERE/lib-x.sh"
. "$HERE/person.sh"
admin=$OUT/dpkg-admin root=$OUT/root
mkdir -p "$admin/updates" "$admin/info" "$admin/triggers" "$root"
touch "$admin/status" "$admin/available"
# Its Depends are the machine's, not the private root's: dpkg is told so.
dpkg --admindir="$admin" --instdir="$root" --log=/dev/null --force-not-root --force-depends \
  -i "$DEB" >"$OUT/dpkg.log" 2>&1
check "dpkg installs the package (exit $?)" grep -q "^Status: install ok installed" "$admin/status"

export XDG_RUNTIME_DIR=$OUT/runtime QT_QPA_PLATFORM=xcb
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
APP_PID=
cleanup() {
  monitor_stop
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  stop_x
}
trap cleanup EXIT
start_x "$(free_display)" openbox || exit 1
if launch_app "$root/usr/games/Tolvane"; then
  type_answer "$ANSWER" && check_box screen-box.png && dismiss_box
  close_app
fi
echo "$FAILS failed"
exit "$FAILS"
