#!/bin/bash
# SPDX-License-Identifier: MIT
# make-release.sh: Tolvane's own release, the files the project publishes.
#
#   ./make-release.sh [--out DIR] [--trees DIR] [--source-archive FILE]
#
# Makes, in DIR, ready to upload as it is to any static web host:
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
# it, and compares byte for byte. DIR must not exist or be empty, as git
# clone asks; by default it is build/release/tolvane-<version>-<commit> (or
# tolvane-<version> from a source archive). The build trees are in build/ (the
# test command's build/maker is reused), or under --trees DIR, and are
# configured afresh from the presets every time: the release is what the
# commit says, whatever a tree held before.
stops_script=make-release
. "$(dirname "$0")/tools/shell/script-start.sh"
out=
trees=$root/build
archive= out_given=

usage() { sed -n '3,5p' "$0" | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || { usage >&2; exit 2; }; out_given=$2; shift 2 ;;
    --trees) [ $# -ge 2 ] || { usage >&2; exit 2; }; trees=$(cd "$here" && realpath -m -- "$2"); shift 2 ;;
    --source-archive) [ $# -ge 2 ] || { usage >&2; exit 2; }
      archive=$(cd "$here" && realpath -e -- "$2") || exit 2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

version=$(project_version)
[ -n "$version" ] || { say "no version in CMakeLists.txt's project()"; exit 1; }
# Every file's time is the commit's, whatever the clock says: from git, or
# as git archive wrote it into the source archive.
if [ -z "$archive" ]; then
  git rev-parse --git-dir >/dev/null 2>&1 ||
    { say "$root is no git checkout: from a source archive, give it with --source-archive"; exit 1; }
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    { say "$root has changes not yet committed: a release is of a commit; commit them first"; exit 1; }
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  named=tolvane-$version-$(git rev-parse --short=12 HEAD)
else
  SOURCE_DATE_EPOCH=$(cat resources/source-date-epoch)
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
    { say "$root is not unpacked from a release's source archive (no commit time in it)"; exit 1; }
  named=tolvane-$version
fi
export SOURCE_DATE_EPOCH
export NODE_PATH=/usr/share/nodejs

# The output folder: one that does not exist, or an empty one.
. tools/shell/output-folder.sh
if [ -n "$out_given" ]; then
  out=$(output_folder "$here" "$out_given") || exit 1
else
  out=$root/build/release/$named
fi
free_folder "$out" && private_parent "$out" || exit 1

# What would change the bytes from outside the commit: compiler and linker
# flags and compilers from the environment, Python's settings (the release
# page is written by Python), gzip's options, and git's configuration from
# the environment (the source archive is git's). git's own files are set
# aside below, where it makes the archive.
set_aside=()
for name in $(compgen -e); do
  case $name in
    CFLAGS | CXXFLAGS | CPPFLAGS | LDFLAGS | LIBS | CC | CXX | EMCC_CFLAGS | EMCC_FORCE_STDLIBS | \
      CMAKE_TOOLCHAIN_FILE | CMAKE_C_COMPILER_LAUNCHER | CMAKE_CXX_COMPILER_LAUNCHER | PYTHON* | \
      GZIP | GZIP_OPT | GIT_CONFIG* | GIT_ATTR_* | GIT_DIR | GIT_WORK_TREE | GIT_INDEX_FILE | GIT_OBJECT_DIRECTORY)
      set_aside+=("$name"); unset "$name" ;;
  esac
done
[ ${#set_aside[@]} -eq 0 ] || say "set aside, as they would change the files: ${set_aside[*]}"

mkdir -p "$trees"
step_failed() { say "$@"; exit 1; }
rm -f "$trees"/release-*.log
step "$trees/release-deps.log" "installing what the build needs, if anything is missing" .ci/deps puzzle
# The author's page, with the demo exe, page and Linux package it carries
# (the maker tree builds all four). Each tree is configured from its preset
# alone, afresh: whatever digests or flags it was given before are gone.
step "$trees/release-maker.log" "configuring the author's page" cmake --preset maker -B "$trees/maker" --fresh -DBUILD_TESTING=OFF
step "$trees/release-maker.log" "building the author's page and the demo Tolvane.exe and Tolvane.html" \
  cmake --build "$trees/maker" --target maker_page tolvane_host_tools -j"$(nproc)"

# The demo puzzle's files hold the demo's digests, read back as a solver's
# check reads them.
demo=$(tools/shell/demo-digests.sh)
package=$trees/maker/tools/maker/linux/tolvane_${version}_amd64.deb
for file in "$trees/maker/app/Tolvane.html" "$trees/maker/tools/maker/windows/app/Tolvane.exe" "$package"; do
  [ "$("$trees/maker/host/tools/tolvane-stamp" --read "$file")" = "$demo" ] ||
    { say "$file does not hold the demo's digests ($demo)"; exit 1; }
done

mkdir -p "$(dirname "$out")"
stage=$(mktemp -d "$(dirname "$out")/.make-release.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$trees/maker/Tolvane-Maker.html" "$trees/maker/app/Tolvane.html" "$trees/maker/NOTICES.txt" \
  "$trees/maker/tools/maker/windows/app/Tolvane.exe" "$package" \
  "$stage/"
if [ -z "$archive" ]; then
  say "the source archive, from commit $(git rev-parse --short HEAD)"
  # The commit's alone, whatever the checkout's, the user's or the system's
  # git configuration says (tools/shell/source-archive.sh).
  tools/shell/source-archive.sh "$root" "$(git rev-parse HEAD)" "tolvane-$version/" "$stage/tolvane-$version.tar.gz"
else
  cp "$archive" "$stage/tolvane-$version.tar.gz"
fi
say "the release page"
python3 tools/release/release_page.py --version "$version" --changelog CHANGELOG.md \
  --template tools/release/index.html.in --folder "$stage" >"$stage/index.html"
(cd "$stage" && LC_ALL=C sha256sum -- $(LC_ALL=C ls) >SHA256SUMS)
make_readable "$stage" || { say "the staging folder holds what was not put there"; exit 1; }
move_into_place "$stage" "$out" || exit 1
trap - EXIT
echo "Tolvane $version's release in $out:"
list_files "$out"
