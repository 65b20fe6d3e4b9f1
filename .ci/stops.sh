# SPDX-License-Identifier: MIT
# Sourced by the project's scripts (bash, under set -e), so that one that
# stops says why, in one line naming the script and the step it was at:
#   doing "building the Linux program"
# A command that fails in a subshell or a command substitution is reported
# once, by the script itself. Only the step's name is printed, never the
# command: its words may be an author's secrets.
set -E
stops_script=${stops_script:-${0##*/}}
stops_step="getting ready"
doing() { stops_step=$1; }
trap 'stops_rc=$?; [ "$BASH_SUBSHELL" -gt 0 ] ||
  printf "%s: stopped: %s failed (exit %d)\n" "$stops_script" "$stops_step" "$stops_rc" >&2' ERR
