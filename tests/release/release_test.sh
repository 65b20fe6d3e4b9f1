#!/bin/bash
# SPDX-License-Identifier: MIT
# The project's release: made by make-release.sh, checked by its own
# SHA256SUMS, and made again from the release alone (its source archive,
# unpacked at another path), in another time zone and locale, with another
# umask, one job and the clock moved 400 days on. Every file must come out
# the same, byte for byte; where one does not, diffoscope says where. Then the
# release page in three browser engines.
# usage: release_test.sh SOURCE_DIR
set -u -o pipefail
src=$(realpath "$1")
fails=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
expect() { local d=$1; shift; if "$@"; then pass "$d"; else fail "$d"; fi; }

release=$src/build/release
if [ -n "$(git -C "$src" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "SKIP the release: $src has changes not yet committed, and a release is of a commit"
  exit 0
fi
(umask 022; TZ=UTC LC_ALL=C.UTF-8 "$src/make-release.sh") >"$src/build/release-test.log" 2>&1
expect "make-release.sh makes the release (exit $?)" test -f "$release/SHA256SUMS"
expect "sha256sum -c SHA256SUMS in build/release" sh -c "cd '$release' && sha256sum --quiet -c SHA256SUMS"
listed=$(awk '{print $2}' "$release/SHA256SUMS" | sort | tr '\n' ' ')
expect "SHA256SUMS lists every file but itself" \
  test "$listed" = "$(cd "$release" && ls | grep -vx SHA256SUMS | sort | tr '\n' ' ')"

# A file of someone else's in the release folder: refused, nothing deleted.
echo "the publisher's notes" >"$release/notes.txt"
"$src/make-release.sh" >/dev/null 2>"$src/build/release-test.err"
expect "a folder holding another file is refused (exit $?)" \
  grep -q "holds what make-release.sh did not make" "$src/build/release-test.err"
expect "and every file in it is kept" sh -c "test -f '$release/notes.txt' && cd '$release' && sha256sum --quiet -c SHA256SUMS"
rm "$release/notes.txt"

# Again, from the release alone, elsewhere and otherwise, with build trees of
# its own.
other=$(mktemp -d /tmp/tolvane-elsewhere.XXXXXX)
archive=$(ls "$release"/tolvane-*.tar.gz)
mkdir -p "$other/some/other/path"
tar -C "$other/some/other/path" -xzf "$archive"
copy=$(ls -d "$other"/some/other/path/tolvane-*)
(umask 002; TZ=Asia/Shanghai LC_ALL=C CMAKE_BUILD_PARALLEL_LEVEL=1 \
  faketime -f '+400d' "$copy/make-release.sh" --source-archive "$archive" \
  --out "$other/release" --trees "$other/trees") >"$other/log" 2>&1
rc=$?
expect "made again from its source archive, elsewhere, otherwise, the clock moved (exit $rc)" \
  test $rc -eq 0
[ $rc -eq 0 ] || tail -30 "$other/log"
for file in "$release"/*; do
  name=$(basename "$file")
  if cmp -s "$file" "$other/release/$name"; then
    pass "$name is the same byte for byte"
  else
    fail "$name differs"
    [ -f "$other/release/$name" ] &&
      timeout 300 diffoscope --text - --max-report-size 20000 "$file" "$other/release/$name" | head -60
  fi
done

/usr/bin/python3 "$src/tests/release/release_page_e2e.py" "$release"
expect "the release page in three engines" test $? -eq 0

rm -rf "$other"
echo "$fails failed"
exit $((fails > 0))
