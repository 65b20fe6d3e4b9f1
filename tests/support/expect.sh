# SPDX-License-Identifier: MIT
# The shell tests' verdicts, sourced: PASS and FAIL lines, and $fails, the
# number of FAIL lines so far, for the test's exit status.
# expect DESCRIPTION COMMAND...: PASS if COMMAND succeeds, FAIL if not.
fails=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
expect() { local d=$1; shift; if "$@"; then pass "$d"; else fail "$d"; fi; }
