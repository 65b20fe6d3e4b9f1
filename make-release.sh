#!/bin/bash
# SPDX-License-Identifier: MIT
# make-release.sh: Tolvane's own release, the files the project publishes.
#
#   ./make-release.sh [--out DIR] [--trees DIR] [--source-archive FILE]
#
# Makes, in DIR (build/release/ by default), ready to upload as it is to any
# static web host:
#   Tolvane-Maker.html             the author's page
#   Tolvane.exe, Tolvane.html,     the demo puzzle (answer Tolvane-Demo-15)
#   tolvane_<version>_amd64.deb
#   NOTICES.txt                    the licence notices the files owe
#   tolvane-<version>.tar.gz       the source, from the commit (git archive)
#   index.html                     the page that lists them, in English and Chinese
#   SHA256SUMS                     the checksums of all of the above
# The same commit gives the same bytes on any machine, from any path, in any
# time zone, locale or umask: the time every file carries is the commit's
# (SOURCE_DATE_EPOCH). A release is of a commit: a checkout with changes not
# yet committed is refused. From the source archive of a release instead of a
# checkout, give that archive with --source-archive: the rest is rebuilt from
# it, and compares byte for byte. The build trees are DIR's siblings by
# default (the test command's build/maker is reused), or under --trees DIR.
set -euo pipefail
stops_script=make-release
. "$(dirname "$0")/.ci/stops.sh"
# Whatever the caller's umask: the files are for everyone.
umask 022
here=$PWD
cd "$(dirname "$0")"
root=$PWD
out=$root/build/release
trees=$root/build
archive=

say() { printf 'make-release: %s\n' "$*" >&2; }
usage() { sed -n '3,5p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || { usage >&2; exit 2; }; out=$(cd "$here" && realpath -m -- "$2"); shift 2 ;;
    --trees) [ $# -ge 2 ] || { usage >&2; exit 2; }; trees=$(cd "$here" && realpath -m -- "$2"); shift 2 ;;
    --source-archive) [ $# -ge 2 ] || { usage >&2; exit 2; }
      archive=$(cd "$here" && realpath -e -- "$2") || exit 2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

version=$(sed -n 's/^project(Tolvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { say "no version in CMakeLists.txt's project()"; exit 1; }
# Every file's time is the commit's, whatever the clock says: from git, or
# as git archive wrote it into the source archive.
if [ -z "$archive" ]; then
  git rev-parse --git-dir >/dev/null 2>&1 ||
    { say "$root is no git checkout: from a source archive, give it with --source-archive"; exit 1; }
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    { say "$root has changes not yet committed: a release is of a commit; commit them first"; exit 1; }
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
else
  SOURCE_DATE_EPOCH=$(cat resources/source-date-epoch)
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
    { say "$root is not unpacked from a release's source archive (no commit time in it)"; exit 1; }
fi
export SOURCE_DATE_EPOCH
export NODE_PATH=/usr/share/nodejs

# A folder this script made, or none: never an author's own. Its mark, its
# SHA256SUMS and the files that lists, and nothing else.
ours() {
  [ -e "$out" ] || return 0
  [ -f "$out/.made-by-make-release" ] && [ -f "$out/SHA256SUMS" ] &&
    [ "$(cd "$out" && ls -A | LC_ALL=C sort)" = \
      "$({ awk '{print $2}' "$out/SHA256SUMS"; echo SHA256SUMS; echo .made-by-make-release; } |
          LC_ALL=C sort)" ] && return 0
  say "$out exists and holds what make-release.sh did not make; name another with --out"
  exit 1
}
ours

# step LOG DESCRIPTION COMMAND...: a build step, its output in a log
mkdir -p "$trees"
step() {
  local log=$trees/release-$1.log; shift
  say "$1..."
  doing "$1"
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    say "$stops_step failed; the whole log is $log"
    exit 1
  fi
}
rm -f "$trees"/release-*.log
step deps "installing what the build needs, if anything is missing" .ci/deps puzzle
# The author's page, with the demo exe and page it carries (the maker tree
# builds all three).
[ -f "$trees/maker/CMakeCache.txt" ] ||
  step maker "configuring the author's page" cmake --preset maker -B "$trees/maker" -DBUILD_TESTING=OFF
step maker "building the author's page and the demo Tolvane.exe and Tolvane.html" \
  cmake --build "$trees/maker" --target maker_page -j"$(nproc)"
# The Linux program, packaged as make-puzzle.sh packages it.
[ -f "$trees/release-app/CMakeCache.txt" ] ||
  step app "configuring the Linux program" \
    cmake --preset app -B "$trees/release-app" -DCMAKE_INSTALL_BINDIR=games
step app "building the Linux program" cmake --build "$trees/release-app" --target Tolvane -j"$(nproc)"
step app "packaging it" cpack --config "$trees/release-app/CPackConfig.cmake" -B "$trees/release-app/package"

mkdir -p "$(dirname "$out")"
stage=$(mktemp -d "$(dirname "$out")/.make-release.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$trees/maker/Tolvane-Maker.html" "$trees/maker/app/Tolvane.html" "$trees/maker/NOTICES.txt" \
  "$trees/maker/tools/maker/windows/app/Tolvane.exe" "$trees/release-app/package/tolvane_${version}_amd64.deb" \
  "$stage/"
if [ -z "$archive" ]; then
  say "the source archive, from commit $(git rev-parse --short HEAD)"
  git archive --format=tar --prefix="tolvane-$version/" HEAD | gzip -9n >"$stage/tolvane-$version.tar.gz"
else
  cp "$archive" "$stage/tolvane-$version.tar.gz"
fi
say "the release page"
python3 tools/release/release_page.py --version "$version" --changelog CHANGELOG.md \
  --template tools/release/index.html.in --folder "$stage" >"$stage/index.html"
(cd "$stage" && LC_ALL=C sha256sum -- $(LC_ALL=C ls) >SHA256SUMS)
chmod 644 "$stage"/*
: >"$stage/.made-by-make-release"
chmod 755 "$stage"
ours
if [ -e "$out" ]; then
  (cd "$out" && rm -f -- $(awk '{print $2}' SHA256SUMS) SHA256SUMS .made-by-make-release)
  rmdir -- "$out" || { say "something appeared in $out meanwhile; left as it is"; exit 1; }
fi
mv -T "$stage" "$out"
trap - EXIT
echo "Tolvane $version's release in $out:"
(cd "$out" && for f in *; do printf '  %-32s %9d bytes\n' "$f" "$(stat -c %s "$f")"; done)
