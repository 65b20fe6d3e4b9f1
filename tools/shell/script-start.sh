# SPDX-License-Identifier: MIT
# Sourced first by the project's scripts (make-puzzle.sh, make-release.sh),
# with $stops_script set to the script's name: it stops at the first command
# that fails and says why (.ci/stops.sh); the files it makes are for
# everyone, whatever the caller's umask; $here is the folder the caller
# stands in, and the script works from its own folder, $root.
set -euo pipefail
. "$(dirname "$0")/.ci/stops.sh"
umask 022
here=$PWD
cd "$(dirname "$0")"
root=$PWD

# say TEXT...: one line on standard error, under the script's name.
say() { printf '%s: %s\n' "$stops_script" "$*" >&2; }

# step LOG DESCRIPTION COMMAND...: a build step, its output added to the
# file LOG; an empty DESCRIPTION goes on with the step before. If it fails,
# the log's last lines are shown and step_failed (the script's own) is
# called with why.
step() {
  local log=$1; shift
  [ -z "$1" ] || { say "$1..."; doing "$1"; }
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    step_failed "$stops_step failed; the whole log is $log"
  fi
}

# The version CMakeLists.txt's project() gives every file.
project_version() { sed -n 's/^project(Tolvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt; }

# list_files FOLDER: each file in it, with its size.
list_files() { (cd "$1" && for f in *; do printf '  %-32s %9d bytes\n' "$f" "$(stat -c %s "$f")"; done); }
