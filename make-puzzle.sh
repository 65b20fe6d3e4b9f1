#!/bin/bash
# SPDX-License-Identifier: MIT
# make-puzzle.sh: from a puzzle's answer to the files its solvers get.
#
#   ./make-puzzle.sh [--out DIR] [--allow-any-text]
#   ./make-puzzle.sh --check FILE...   is each FILE Tolvane? (no answer is asked)
#
# Reads the answer once, on standard input (on a terminal it asks, without
# echo), never from the command line. Installs what the build needs, checks
# the answer as tolvane-digests does, and makes, optimised:
#   Tolvane.exe                  the Windows program
#   Tolvane.html                 the same program as one web page
#   tolvane_<version>_<arch>.deb the Linux program, for Debian and Ubuntu
#   NOTICES.txt                  the licence notices that go with them
#   SHA256SUMS                   their checksums
# into DIR (dist/ by default), once every file is verified: it holds this
# answer's digests, no other puzzle's, and neither the answer nor a piece of
# it. Tolvane.exe and Tolvane.html are the demo build's, stamped with this
# answer's digests (the demo build is made once and kept while the sources
# stay the same); the Linux program is built with them. The answer goes to no
# file, log, environment or process argument. The build trees are its own,
# under build/puzzle/, which only its owner can read. DIR is replaced only if
# make-puzzle.sh made it there and it holds nothing else.
# An answer whose every piece is all non-ASCII (15 Chinese characters, say)
# is solved by any 15 non-ASCII characters: it is made only when the author
# types "yes" to that, or, without a terminal, gives --allow-any-text.

# The answer passes through this script's own lines: no trace of them
# (bash -x, SHELLOPTS=xtrace), and nothing of theirs exported (allexport).
# Nor do this script's options reach the scripts it runs through SHELLOPTS.
set +o xtrace +o allexport
export -n SHELLOPTS
set -euo pipefail
stops_script=make-puzzle
. "$(dirname "$0")/.ci/stops.sh"
# The puzzle files are for everyone, whatever the author's umask; what must
# stay private is under build/puzzle/, which is the owner's alone.
umask 022
here=$PWD
cd "$(dirname "$0")"
root=$PWD
out=$root/dist
work=$root/build/puzzle
mark=.made-by-make-puzzle
# The demo build's digests, from where the build itself takes them.
read -r -a demo_digests <<<"$(awk '/^set\(TOLVANE_DEMO_DIGESTS/ { on = 1 }
  on { for (i = 1; i <= NF; ++i) { d = $i; sub(/\)$/, "", d); if (d ~ /^[0-9A-Fa-f]+$/ && length(d) == 32) printf "%s ", d } }
  on && /\)/ { exit }' "$root/cmake/ExpectedDigests.cmake")"

usage() { sed -n '3,6p' "$0" | sed 's/^# \{0,1\}//'; }
say() { printf 'make-puzzle: %s\n' "$*" >&2; }
stage= allow_any_text= out_given=
check_files=()
# Whatever way the run ends, it leaves no half-made puzzle behind.
trap '[ -z "$stage" ] || rm -rf "$stage"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
fail() {
  say "$*"
  say "no puzzle files were made"
  exit 1
}
[ ${#demo_digests[@]} -eq 3 ] || fail "cmake/ExpectedDigests.cmake names no three demo digests"

# Folder names are the author's, read from where the author stands.
while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || { usage >&2; exit 2; }; out_given=$2; shift 2 ;;
    --out=*) out_given=${1#--out=}; shift ;;
    --allow-any-text) allow_any_text=1; shift ;;
    --check)
      shift
      [ $# -gt 0 ] || { usage >&2; exit 2; }
      while [ $# -gt 0 ]; do check_files+=("$(cd "$here" && realpath -m -- "$1")"); shift; done ;;
    -h | --help) usage; exit 0 ;;
    *)
      say "unexpected argument (not repeated here); the answer is read from standard input, never from the command line"
      usage >&2
      exit 2 ;;
  esac
done

if [ -n "$out_given" ]; then
  # Written through, a symbolic link would put the puzzle files wherever it points.
  (cd "$here" && [ ! -L "${out_given%/}" ]) ||
    fail "--out $out_given is a symbolic link; name the folder itself"
  out=$(cd "$here" && realpath -m -- "$out_given")
fi

# The output folder, and the one the earlier puzzle goes aside to, are
# replaced only if this script made them there, and then only the files it
# made are deleted. Its mark in the folder lists them with their SHA-256,
# under a tag that only this checkout can write for that folder and list (a
# secret of build/puzzle/'s, the folder's path and the list): a mark that is
# planted, or copied or moved with its folder, does not match.
mkdir -p "$work"
chmod 700 "$work"
if [ ! -s "$work/secret" ]; then
  (umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/secret")
fi
# tag FOLDER < LIST: the tag of a mark's file list for that folder
tag() { { cat "$work/secret"; printf '\n%s\n' "$1"; cat; } | sha256sum | cut -c1-64; }
# files DIR: the names in DIR but its mark, NUL-terminated, in order
files() { find "$1" -mindepth 1 -maxdepth 1 ! -name "$mark" -printf '%f\0' | sort -z; }
# write_mark DIR FOLDER: DIR's mark, for the files in it now, once it is FOLDER
write_mark() {
  local dir=$1 list name
  list=$(while IFS= read -r -d '' name; do
    printf '%s  %s\n' "$(sha256sum <"$dir/$name" | cut -c1-64)" "$name"
  done < <(files "$dir"))
  printf 'make-puzzle.sh %s\n%s\n' "$(tag "$2" <<<"$list")" "$list" >"$dir/$mark.new"
  mv -f -- "$dir/$mark.new" "$dir/$mark"
}
# ours DIR: true if DIR is absent, or holds this script's mark for it and
# nothing but the files it lists, as they were made; otherwise says why.
ours() {
  local dir=$1 head sum name problems=()
  [ -e "$dir" ] || [ -L "$dir" ] || return 0
  if [ -L "$dir" ] || [ ! -d "$dir" ]; then
    say "$dir is not a folder (a file or a symbolic link)"; return 1
  fi
  if [ -L "$dir/$mark" ] || [ ! -f "$dir/$mark" ]; then
    say "$dir exists and was not made by make-puzzle.sh"; return 1
  fi
  IFS= read -r head <"$dir/$mark" || true
  if [ "$head" != "make-puzzle.sh $(tail -n +2 "$dir/$mark" | tag "$dir")" ]; then
    say "$dir holds a mark that make-puzzle.sh did not write for this folder here (one copied," \
      "moved or planted): it was not made by make-puzzle.sh"
    return 1
  fi
  local -A made=()
  while read -r sum name; do made[$name]=$sum; done < <(tail -n +2 "$dir/$mark")
  while IFS= read -r -d '' name; do
    if [ -z "${made[$name]:-}" ]; then
      problems+=("$name: not made by make-puzzle.sh")
    elif [ -L "$dir/$name" ] || [ ! -f "$dir/$name" ] ||
      [ "$(sha256sum <"$dir/$name" | cut -c1-64)" != "${made[$name]}" ]; then
      problems+=("$name: changed since make-puzzle.sh made it")
    fi
  done < <(files "$dir")
  [ ${#problems[@]} -gt 0 ] || return 0
  say "$dir holds what make-puzzle.sh did not make; move these away first:"
  printf '  %s\n' "${problems[@]}" >&2
  return 1
}
# remove DIR: deletes the files DIR's mark lists, the mark, then the folder,
# which fails if anything else is in it by then.
remove() {
  local dir=$1 sum name
  [ -e "$dir" ] || return 0
  while read -r sum name; do rm -f -- "${dir:?}/$name"; done < <(tail -n +2 "$dir/$mark")
  rm -f -- "$dir/$mark"
  rmdir -- "$dir" || fail "$dir is no longer as make-puzzle.sh left it; left as it is"
}
case $root/ in "$out"/*) fail "--out $out is the source tree or a folder that holds it" ;; esac
[ "$out" != / ] && [ "$out" != "$(realpath -m -- "${HOME:-/}")" ] ||
  fail "--out $out is the root or the home folder; name a folder of its own"
ours "$out" || fail "name a new folder with --out, or move those files away"
ours "$out.previous" || fail "the earlier puzzle could not go aside to $out.previous"

# step LOG-NAME DESCRIPTION COMMAND...: runs a build step, its output in a
# log; an empty DESCRIPTION goes on with the step before.
step() {
  local log=$work/$1.log; shift
  [ -z "$1" ] || { say "$1..."; doing "$1"; }
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "$stops_step failed; the whole log is $log"
  fi
}

rm -f "$work"/*.log
step deps "installing what the build needs, if anything is missing" .ci/deps puzzle
step tool "building the digest tool, the stamper and the puzzle check" \
  cmake -S . -B "$work/tool" -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
step tool "" cmake --build "$work/tool" -j"$(nproc)"
stamper=$work/tool/tools/tolvane-stamp

# The demo builds, which are the templates: configured once, built again
# only when the sources change.
# demo TREE PRESET TARGET [ARG...]: a demo build of TARGET in build/puzzle/TREE
demo() {
  local tree=$1 preset=$2 target=$3; shift 3
  # A tree is configured afresh until once it configured in full: a run cut
  # short, or a failed compiler, leaves a cache that is not to be trusted.
  if [ ! -f "$work/$tree/.configured" ]; then
    step "$tree" "configuring the demo build ($tree)" \
      cmake --preset "$preset" -B "$work/$tree" --fresh -DBUILD_TESTING=OFF "$@"
    touch "$work/$tree/.configured"
  fi
  step "$tree" "building the demo $tree program, if its sources changed" \
    env NODE_PATH=/usr/share/nodejs cmake --build "$work/$tree" --target "$target" -j"$(nproc)"
}

# --check: whether each file is Tolvane, against the demo's exe and page; no
# answer is asked for.
if [ ${#check_files[@]} -gt 0 ]; then
  demo windows windows Tolvane
  demo web web Tolvane
  mkdir -p "$work/demo" && cp "$work/windows/app/Tolvane.exe" "$work/web/app/Tolvane.html" "$work/demo/"
  exec "$work/tool/tools/check/tolvane-check" --identify --template "$work/demo" -- "${check_files[@]}"
fi

declare +x answer
doing "reading the answer"
if [ -t 0 ]; then
  # The tool asks: echo stays off there through Ctrl+Z and fg.
  answer=$("$work/tool/tools/tolvane-digests" --read-answer) || fail "the answer was refused (see above)"
else
  [ ! -t 2 ] || say "warning: the answer came through a pipe while a terminal is attached: if it" \
    "was typed, the terminal showed it and may keep it; run this on the terminal itself (ssh -t" \
    "for a remote machine) to type it unseen"
  # Read at most 4 KB (an answer is at most 47 bytes): read stops at a NUL
  # byte, and succeeds only then.
  if IFS= read -r -d '' answer < <(head -c 4097); then
    say "the answer holds a NUL character, which no one can type"
    exit 2
  fi
  if [ "$(LC_ALL=C; echo ${#answer})" -gt 4096 ]; then
    say "the text on standard input is far longer than an answer (15 characters)"
    exit 2
  fi
fi
rc=0
report=$(printf '%s' "$answer" | "$work/tool/tools/tolvane-digests" --no-recipe --no-pipe-warning) || rc=$?
[ $rc -eq 0 ] || [ $rc -eq 3 ] || fail "the answer was refused (see above)"
printf '%s\n\n' "$report"
read -r -a digests <<<"$(awk '/^TOLVANE_DIGEST[123] / { printf "%s ", $2 }' <<<"$report")"
[ ${#digests[@]} -eq 3 ] || fail "the digest tool gave no digests"

# rc 3: any 15 non-ASCII characters solve it (the report's first line says so).
doing "asking whether to go on"
if [ $rc -eq 3 ] && [ -z "$allow_any_text" ]; then
  if [ -t 0 ]; then
    read -r -p "Type yes to make its files all the same: " reply
    [ "$reply" = yes ] || { say "not made: any 15 non-ASCII characters would solve it"; exit 2; }
  else
    say "refused: any 15 non-ASCII characters solve this puzzle (see above); to make it all the"
    say "same, give --allow-any-text"
    exit 2
  fi
elif [ -t 0 ]; then
  read -r -p "Make this puzzle's files in $out? [y/N] " reply
  [[ $reply =~ ^[Yy] ]] || fail "not made: the answer was not confirmed"
fi

# This answer's Linux program, and the demo builds one after another (they
# mostly find nothing to do), side by side; a build that fails has said why. The Linux trees package only their program, so their
# packaging does not wait for a build of everything else in them.
# The Linux tree is made from the digests: its files are its owner's only.
owner_only() { (umask 077 && "$@"); }
linux_program() {
  step linux "building this answer's Linux program" \
    owner_only cmake --preset app -B "$work/linux" -DCMAKE_INSTALL_BINDIR=games \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DTOLVANE_DIGEST1="${digests[0]}" \
      -DTOLVANE_DIGEST2="${digests[1]}" -DTOLVANE_DIGEST3="${digests[2]}"
  step linux "" owner_only cmake --build "$work/linux" --target Tolvane -j"$(nproc)"
}
demos() {
  demo windows windows Tolvane
  demo web web Tolvane
  demo linux-demo app Tolvane -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
}
builds=()
linux_program & builds+=($!)
demos & builds+=($!)
for build in "${builds[@]}"; do wait "$build" || exit 1; done
templates=$work/templates
rm -rf "$templates" && mkdir -p "$templates"
cp "$work/windows/app/Tolvane.exe" "$work/web/app/Tolvane.html" "$templates/"
if [ -z "$(find "$work/linux-demo/package" -name '*.deb' -newer "$work/linux-demo/app/Tolvane" 2>/dev/null)" ]; then
  step linux-demo "" cpack --config "$work/linux-demo/CPackConfig.cmake" -B "$work/linux-demo/package"
fi
cp "$work/linux-demo/package"/tolvane_*.deb "$work/linux-demo/NOTICES.txt" "$templates/"
for template in "$templates/Tolvane.exe" "$templates/Tolvane.html"; do
  [ "$("$stamper" --read "$template")" = "${demo_digests[*]}" ] ||
    fail "$template is not the demo build"
done

doing "making the puzzle files"
# Nothing that looks complete until everything is verified: the files are
# made in a staging folder and moved into place at the end.
mkdir -p "$(dirname "$out")"
stage=$(mktemp -d "$(dirname "$out")/.make-puzzle.XXXXXX")
step stamp "stamping Tolvane.exe and Tolvane.html with this answer's digests" \
  "$stamper" "${digests[@]}" "$templates/Tolvane.exe" "$stage/Tolvane.exe"
step stamp "" "$stamper" "${digests[@]}" "$templates/Tolvane.html" "$stage/Tolvane.html"

# The package's Depends are those dpkg-shlibdeps found for the demo build,
# which links the same libraries (the puzzle check holds the package's
# control file to the demo's).
step linux "building the Linux package" \
  cpack --config "$work/linux/CPackConfig.cmake" -B "$work/linux/package" \
    -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
    -D CPACK_DEBIAN_PACKAGE_DEPENDS="$(dpkg-deb -f "$templates"/tolvane_*.deb Depends)"
cp "$work/linux/package"/tolvane_*.deb "$stage/"
cp "$work/linux/NOTICES.txt" "$stage/"

others=()
[ "${digests[*]}" = "${demo_digests[*]}" ] || others=("${demo_digests[@]/#/--not=}")
say "verifying the puzzle files..."
(cd "$stage" && printf '%s' "$answer" |
  "$work/tool/tools/check/tolvane-check" --digests "${digests[@]}" "${others[@]}" \
    --template "$templates" --source "$root/resources" -- *) >&2 ||
  fail "a puzzle file is not the puzzle it should be (see above)"
(cd "$stage" && sha256sum -- * >SHA256SUMS)
chmod 644 "$stage"/*

# Minutes may have passed: under a lock against another run, look again
# right before anything is deleted or moved.
exec {lock}>>"$work/out.lock"
flock -w 600 "$lock" || fail "another make-puzzle.sh kept $work/out.lock for ten minutes"
ours "$out.previous" || fail "the earlier puzzle could not go aside to $out.previous"
ours "$out" || fail "name a new folder with --out, or move those files away"
if [ -e "$out" ]; then
  remove "$out.previous"
  mv -T "$out" "$out.previous" || fail "$out could not go aside to $out.previous"
  write_mark "$out.previous" "$out.previous"
  say "the earlier $out is now $out.previous"
fi
write_mark "$stage" "$out"
chmod 755 "$stage"
mv -T "$stage" "$out" || fail "$out appeared while the files were made; left as it is"
stage=

echo "Puzzle files in $out:"
(cd "$out" && for f in *; do printf '  %-32s %9d bytes\n' "$f" "$(stat -c %s "$f")"; done)
echo "Digests built in:"
printf '  TOLVANE_DIGEST%d %s\n' 1 "${digests[0]}" 2 "${digests[1]}" 3 "${digests[2]}"
echo
echo "Give solvers these files (NOTICES.txt with them, as the licences ask, and SHA256SUMS,"
echo "so they can check them). Never publish the answer, nor where it can be found: it is"
echo "the only thing the files do not hold."
