#!/bin/bash
# SPDX-License-Identifier: MIT
# The project's release: made by make-release.sh, checked by its own
# SHA256SUMS, and made again from the release alone (its source archive,
# unpacked at another path), in another time zone and locale, with another
# umask, one job and the clock moved 400 days on. Every file must come out
# the same, byte for byte; where one does not, diffoscope says where. Then the
# release page in three browser engines. The first is made from a tree left
# configured for another puzzle, with flags and Python settings in the
# environment: none of it may reach the files.
# usage: release_test.sh SOURCE_DIR
set -u -o pipefail
src=$(realpath "$1")
. "$(dirname "$0")/../support/expect.sh"

mine=$src/build/release-test
release=$mine/release
if [ -n "$(git -C "$src" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "SKIP the release: $src has changes not yet committed, and a release is of a commit"
  exit 0
fi
rm -rf "$mine" && mkdir -p "$mine/empty"
# A tree the test command built, configured since for another puzzle, and
# its Windows sub-tree with a flag of its own that changes the code.
if [ -f "$src/build/maker/CMakeCache.txt" ]; then
  cmake -B "$src/build/maker" -DTOLVANE_DIGEST1=A4D9CDD3736E0D9A9DA5A137EBE08014 \
    -DTOLVANE_DIGEST2=80b0d68e7ba8d4904d462aa1a52574b9 -DTOLVANE_DIGEST3=07811dc6c422334ce36a09ff5cd6fe71 >/dev/null
fi
if [ -f "$src/build/maker/tools/maker/windows/CMakeCache.txt" ]; then
  cmake -B "$src/build/maker/tools/maker/windows" -DCMAKE_CXX_FLAGS=-fno-inline >/dev/null
fi
(umask 022; TZ=UTC LC_ALL=C.UTF-8 CXXFLAGS=-DSTALE=1 LDFLAGS=-s PYTHONIOENCODING=latin-1 GZIP=--rsyncable \
  GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=tar.umask GIT_CONFIG_VALUE_0=user \
  "$src/make-release.sh" --out "$release") >"$mine/log" 2>&1
expect "make-release.sh makes the release (exit $?)" test -f "$release/SHA256SUMS"
expect "it says what it set aside from the environment" \
  eval 'grep "set aside, as they would change the files: " "$mine/log" | grep -q "CXXFLAGS" &&
    grep "set aside" "$mine/log" | grep -q "GZIP" && grep "set aside" "$mine/log" | grep -q "GIT_CONFIG_COUNT"' 
expect "sha256sum -c SHA256SUMS in build/release" sh -c "cd '$release' && sha256sum --quiet -c SHA256SUMS"
listed=$(awk '{print $2}' "$release/SHA256SUMS" | sort | tr '\n' ' ')
expect "SHA256SUMS lists every file but itself" \
  test "$listed" = "$(cd "$release" && ls | grep -vx SHA256SUMS | sort | tr '\n' ' ')"

expect "no mark or other file of the script's own in it" test -z "$(cd "$release" && ls -A | grep '^\.')"

# A folder that is not empty is refused before anything is built, and kept
# as it is; an empty one is taken. A link on the way is refused.
"$src/make-release.sh" --out "$release" >/dev/null 2>"$mine/err"
expect "a folder holding files is refused (exit $?)" grep -q "$release is taken" "$mine/err"
expect "and every file in it is kept" sh -c "cd '$release' && sha256sum --quiet -c SHA256SUMS"
ln -s "$mine/empty" "$mine/link"
"$src/make-release.sh" --out "$mine/link//" >/dev/null 2>"$mine/err"
expect "a symbolic link as the folder, slashes after it, is refused (exit $?)" grep -q "is a symbolic link" "$mine/err"

# Again, from the release alone, elsewhere and otherwise, with build trees of
# its own.
other=$(mktemp -d /tmp/tolvane-elsewhere.XXXXXX)
archive=$(ls "$release"/tolvane-*.tar.gz)
mkdir -p "$other/some/other/path"
tar -C "$other/some/other/path" -xzf "$archive"
copy=$(ls -d "$other"/some/other/path/tolvane-*)
mkdir "$other/release"  # an empty folder is taken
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
