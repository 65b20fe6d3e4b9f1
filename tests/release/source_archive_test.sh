#!/bin/bash
# SPDX-License-Identifier: MIT
# The release's source archive is the commit's alone: made from a checkout
# whose own .git turns line ends to CRLF, runs a filter of its choosing and
# leaves every file out (export-ignore in info/attributes), it is the
# archive a pristine clone gives, byte for byte; git archive run in that
# checkout, as it was, gives another.
# usage: source_archive_test.sh SOURCE_DIR WORK_DIR
set -u -o pipefail
src=$1 work=$2
. "$(dirname "$0")/../support/expect.sh"
rm -rf "$work" && mkdir -p "$work"
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
commit=$(git -C "$src" rev-parse HEAD)
git clone --quiet --no-local "$src" "$work/pristine"
git clone --quiet --no-local "$src" "$work/hostile"
git -C "$work/hostile" config core.autocrlf true
git -C "$work/hostile" config filter.stamp.smudge "sed s/MIT/GPL/"
printf '* text eol=crlf filter=stamp\n*.md export-ignore\n' >"$work/hostile/.git/info/attributes"
naive() { git -C "$1" -c tar.umask=0002 archive --format=tar --prefix=t/ "$commit" | gzip -9n; }
expect "the hostile checkout changes what git archive writes there" \
  sh -c '! cmp -s "$1" "$2"' _ <(naive "$work/pristine") <(naive "$work/hostile")
tool=$src/tools/shell/source-archive.sh
"$tool" "$work/pristine" "$commit" t/ "$work/pristine.tar.gz" &&
  "$tool" "$work/hostile" "$commit" t/ "$work/hostile.tar.gz"
expect "source-archive.sh makes both (exit $?)" test -f "$work/pristine.tar.gz" -a -f "$work/hostile.tar.gz"
expect "and they are the same, byte for byte" cmp "$work/pristine.tar.gz" "$work/hostile.tar.gz"
expect "the pristine one is git archive's of the commit" cmp "$work/pristine.tar.gz" <(naive "$work/pristine")
"$tool" "$work/pristine" "$commit" t/ "$work/pristine.tar.gz" 2>"$work/err"
expect "a file there already is not overwritten (exit $?)" grep -q "exists; not overwritten" "$work/err"
echo "$fails failed"
[ "$fails" -eq 0 ] && rm -rf "$work"
exit "$fails"
