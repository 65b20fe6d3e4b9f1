#!/bin/bash
# SPDX-License-Identifier: MIT
# make-puzzle.sh: from a puzzle's answer to the files its solvers get.
#
#   ./make-puzzle.sh [--out DIR]
#
# Reads the answer once, on standard input (on a terminal it asks, without
# echo), never from the command line. Installs what the build needs, checks
# the answer as tolvane-digests does, and builds with its digests, optimised:
#   Tolvane.exe                  the Windows program
#   Tolvane.html                 the same program as one web page
#   tolvane_<version>_<arch>.deb the Linux program, for Debian and Ubuntu
#   NOTICES.txt                  the licence notices that go with them
#   SHA256SUMS                   their checksums
# into DIR (dist/ by default), once every file is verified: it holds this
# answer's digests, no other puzzle's, and neither the answer nor a piece of
# it. The answer goes to no file, log or process argument. The build trees
# are its own, under build/puzzle/.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
out=$root/dist
work=$root/build/puzzle
demo_digests=(349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14)

usage() { sed -n '3,5p' "$0" | sed 's/^# \{0,1\}//'; }
say() { printf 'make-puzzle: %s\n' "$*" >&2; }
stage=
fail() {
  say "$*"
  [ -n "$stage" ] && rm -rf "$stage"
  say "no release files were made"
  exit 1
}

while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || { usage >&2; exit 2; }; out=$(realpath -m "$2"); shift 2 ;;
    --out=*) out=$(realpath -m "${1#--out=}"); shift ;;
    -h | --help) usage; exit 0 ;;
    *)
      say "unexpected argument '$1'; the answer is read from standard input, never from the command line"
      usage >&2
      exit 2 ;;
  esac
done

# step LOG-NAME DESCRIPTION COMMAND...: runs a build step, its output in a log
step() {
  local log=$work/$1.log; shift
  [ -z "$1" ] || say "$1..."
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "that failed; the whole log is $log"
  fi
}

# A dist/ from before could pass for this puzzle's: it goes aside at once.
if [ -e "$out" ]; then
  rm -rf "$out.previous"
  mv "$out" "$out.previous"
  say "the earlier $out is now $out.previous"
fi
mkdir -p "$work"
rm -f "$work"/*.log
step deps "installing what the build needs, if anything is missing" .ci/deps puzzle
step tool "building the digest tool" \
  cmake -S . -B "$work/tool" -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
step tool "" cmake --build "$work/tool" --target tolvane-digests -j"$(nproc)"

if [ -t 0 ]; then
  printf 'Answer (15 characters, not echoed): ' >&2
  IFS= read -rs answer || true
  printf '\n' >&2
else
  IFS= read -r -d '' answer || true
fi
if ! report=$(printf '%s' "$answer" | "$work/tool/tools/tolvane-digests" --no-recipe); then
  fail "the answer was refused (see above)"
fi
printf '%s\n\n' "$report"
read -r -a digests <<<"$(awk '/^TOLVANE_DIGEST[123] / { printf "%s ", $2 }' <<<"$report")"
[ ${#digests[@]} -eq 3 ] || fail "the digest tool gave no digests"

if [ -t 0 ]; then
  read -r -p "Build the release files of this puzzle into $out? [y/N] " reply
  [[ $reply =~ ^[Yy] ]] || fail "not built: the answer was not confirmed"
fi

digest_args=(-DTOLVANE_DIGEST1="${digests[0]}" -DTOLVANE_DIGEST2="${digests[1]}"
  -DTOLVANE_DIGEST3="${digests[2]}")
# Nothing that looks complete until everything is verified: the files are
# made in a staging folder and moved into place at the end.
mkdir -p "$(dirname "$out")"
stage=$(mktemp -d "$(dirname "$out")/.make-puzzle.XXXXXX")

step windows "building Tolvane.exe" \
  cmake --preset windows -B "$work/windows" --fresh -DBUILD_TESTING=OFF "${digest_args[@]}"
step windows "" cmake --build "$work/windows" --target Tolvane -j"$(nproc)"
cp "$work/windows/app/Tolvane.exe" "$stage/"

step web "building Tolvane.html" \
  cmake --preset web -B "$work/web" --fresh -DBUILD_TESTING=OFF "${digest_args[@]}"
step web "" env NODE_PATH=/usr/share/nodejs cmake --build "$work/web" --target Tolvane -j"$(nproc)"
cp "$work/web/app/Tolvane.html" "$stage/"

step linux "building the Linux package" \
  cmake --preset app -B "$work/linux" --fresh -DCMAKE_INSTALL_BINDIR=games "${digest_args[@]}"
step linux "" cmake --build "$work/linux" --target Tolvane -j"$(nproc)"
step linux "" cpack --config "$work/linux/CPackConfig.cmake" -B "$work/linux/package"
cp "$work/linux/package"/tolvane_*.deb "$stage/"
cp "$work/linux/NOTICES.txt" "$stage/"

others=()
[ "${digests[*]}" = "${demo_digests[*]}" ] || others=("${demo_digests[@]/#/--not=}")
say "verifying the release files..."
(cd "$stage" && printf '%s' "$answer" |
  python3 "$root/tools/verify-release.py" --digests "${digests[@]}" "${others[@]}" \
    --source "$root/resources" --source "$work/linux/NOTICES.txt" -- *) >&2 ||
  fail "a release file is not the puzzle it should be (see above)"
(cd "$stage" && sha256sum -- * >SHA256SUMS)

mv -T "$stage" "$out"
stage=
chmod 755 "$out"

echo "Release files in $out:"
(cd "$out" && for f in *; do printf '  %-32s %9d bytes\n' "$f" "$(stat -c %s "$f")"; done)
echo "Digests built in:"
printf '  TOLVANE_DIGEST%d %s\n' 1 "${digests[0]}" 2 "${digests[1]}" 3 "${digests[2]}"
echo
echo "Give solvers these files (NOTICES.txt with them, as the licences ask, and SHA256SUMS,"
echo "so they can check them). Never publish the answer, nor where it can be found: it is"
echo "the only thing the files do not hold."
