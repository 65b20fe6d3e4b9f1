#!/bin/bash
# SPDX-License-Identifier: MIT
# make-puzzle.sh: from a puzzle's answer to the files its solvers get.
#
#   ./make-puzzle.sh [--out DIR] [--caption TEXT] [--message TEXT] [--allow-any-text]
#                    [--sealed [--salt HEX]]
#   ./make-puzzle.sh --check FILE...   are the FILEs Tolvane? (no answer is asked)
#   (--caption-file FILE and --message-file FILE read the words from a file)
#
# Reads the answer once, on standard input (on a terminal it asks, without
# echo), never from the command line: tolvane-make takes it, and it goes
# nowhere else, not through this script. Installs what the build needs,
# builds the demo programs (once, and again only when their sources change),
# and has tolvane-make stamp them with this answer's digests, or its seal,
# and the author's words:
#   Tolvane.exe                  the Windows program
#   Tolvane.html                 the same program as one web page
#   tolvane_<version>_<arch>.deb the Linux program, for Debian and Ubuntu
#   NOTICES.txt                  the licence notices that go with them
#   SHA256SUMS                   their checksums
# into DIR, once every file is verified: it holds this puzzle's digests and
# the author's words (the window's caption and the answer's message; on a
# terminal it asks for them, and Enter keeps the demo's), no other puzzle's,
# and neither the answer nor a piece of it. DIR must not exist or be empty,
# as git clone asks; by default it is dist/puzzle-<the first eight digits of
# the puzzle's fingerprint>, so that each puzzle gets its own. The answer
# goes to no file, log, environment or process argument, and the words reach
# the tools through pipes, never their arguments. The build trees are its
# own, under build/puzzle/, which only its owner can read.
# An answer whose every piece is all non-ASCII (15 Chinese characters, say)
# is solved by any 15 non-ASCII characters: it is made only when the author
# types "yes" to that, or, without a terminal, gives --allow-any-text.
# With --sealed the files hold a sealed puzzle instead (docs/authors.md): a
# slow hash of the whole answer, and the message sealed under it; --salt (32
# hex digits) makes the same files again, where a fresh random one is taken.

# This script's options do not reach the scripts it runs through SHELLOPTS:
# a trace of them (bash -x) would show the author's words.
set +o xtrace +o allexport
export -n SHELLOPTS
stops_script=make-puzzle
. "$(dirname "$0")/tools/shell/script-start.sh"
# The puzzle files are for everyone; what must stay private is under
# build/puzzle/, which is the owner's alone.
out=
work=$root/build/puzzle

usage() { sed -n '3,8p' "$0" | sed 's/^# \{0,1\}//'; }
# words_file FILE: the words in FILE as UTF-8 text, CRLF read as LF and a
# byte order mark at its start dropped; a file that holds NUL bytes or is not
# UTF-8 (UTF-16, a legacy code page) is refused, not read as something else.
words_file() {
  [ -f "$1" ] && [ -r "$1" ] || { say "cannot read $1"; return 1; }
  if [ "$(tr -d '\000' <"$1" | wc -c)" != "$(wc -c <"$1")" ]; then
    say "$1 holds NUL bytes, as UTF-16 text does: save it as UTF-8 text"
    return 1
  fi
  iconv -f UTF-8 -t UTF-8 <"$1" >/dev/null 2>&1 || { say "$1 is not UTF-8 text: save it as UTF-8"; return 1; }
  LC_ALL=C sed '1s/^\xEF\xBB\xBF//; s/\r$//' -- "$1"
}
stage= made= allow_any_text= sealed= salt= out_given= caption= message= caption_given= message_given=
check_files=() made_folders=()
# Whatever way the run ends, it leaves no half-made puzzle behind: the files
# tolvane-make made and its staging folder go, and the folders it made for
# it if they are still empty.
leave_nothing() {
  [ -z "$made" ] || rm -rf -- "$made"
  [ -z "$stage" ] || rm -rf -- "$stage"
  local i
  for ((i = ${#made_folders[@]} - 1; i >= 0; --i)); do rmdir -- "${made_folders[i]}" 2>/dev/null || true; done
}
trap leave_nothing EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
nothing_made() {
  say "no puzzle files were made"
  exit 1
}
fail() {
  say "$*"
  nothing_made
}

# Folder names are the author's, read from where the author stands.
while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || { usage >&2; exit 2; }; out_given=$2; shift 2 ;;
    --out=*) out_given=${1#--out=}; shift ;;
    --allow-any-text) allow_any_text=1; shift ;;
    --sealed) sealed=1; shift ;;
    --salt) [ $# -ge 2 ] || { usage >&2; exit 2; }; salt=$2; shift 2 ;;
    --caption | --message | --caption-file | --message-file)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      case $1 in
        --caption) caption=$2 ;;
        --message) message=$2 ;;
        # Read from where the author stands; a trailing line break dropped.
        --caption-file) caption=$(cd "$here" && words_file "$2") || exit 2 ;;
        --message-file) message=$(cd "$here" && words_file "$2") || exit 2 ;;
      esac
      case $1 in --caption*) caption_given=1 ;; *) message_given=1 ;; esac
      shift 2 ;;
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

# The output folder: one that does not exist, or an empty one.
. tools/shell/output-folder.sh
if [ -n "$out_given" ]; then
  out=$(output_folder "$here" "$out_given") || nothing_made
  free_folder "$out" && private_parent "$out" || nothing_made
fi
mkdir -p "$work"
chmod 700 "$work"

step_failed() { fail "$@"; }

rm -f "$work"/*.log
step "$work/deps.log" "installing what the build needs, if anything is missing" .ci/deps puzzle
# What the tools and the demo programs are built from: every file of the
# source tree but the build trees, named and hashed. While it is what the
# last whole build of them was made from, they are not built again.
sources() {
  find . \( -path ./build -o -path ./dist -o -path ./.git \) -prune -o -type f -print0 |
    LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum
}
# The package carries the commit's time: a new commit is a change too.
built_from="$(sources) $(git -C "$root" log -1 --format=%H 2>/dev/null || true)"
[ "$(cat "$work/built-from" 2>/dev/null)" = "$built_from" ] || {
  rm -f "$work/built-from"
  step "$work/tool.log" "building the author's tools (digests, stamping, making and checking)" \
    cmake -S . -B "$work/tool" -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
  step "$work/tool.log" "" cmake --build "$work/tool" -j"$(nproc)"
}
stamper=$work/tool/tools/tolvane-stamp checker=$work/tool/tools/tolvane-check
maker=$work/tool/tools/tolvane-make

# The demo builds, which are the templates: configured once, built again
# only when the sources change.
# demo TREE PRESET TARGET [ARG...]: a demo build of TARGET in build/puzzle/TREE
demo() {
  local tree=$1 preset=$2 target=$3; shift 3
  # A tree is configured afresh until once it configured in full with these
  # settings: a run cut short, or a failed compiler, leaves a cache that is
  # not to be trusted.
  local settings="$preset $*"
  if [ "$(cat "$work/$tree/.configured" 2>/dev/null)" != "$settings" ]; then
    step "$work/$tree.log" "configuring the demo build ($tree)" \
      cmake --preset "$preset" -B "$work/$tree" --fresh -DBUILD_TESTING=OFF "$@"
    printf '%s' "$settings" >"$work/$tree/.configured"
  fi
  step "$work/$tree.log" "building the demo $tree program, if its sources changed" \
    env NODE_PATH=/usr/share/nodejs cmake --build "$work/$tree" --target "$target" -j"$(nproc)"
}

demos() {
  # The stamper that writes Tolvane.exe's checksum is the one built above.
  demo windows windows Tolvane -DTOLVANE_HOST_TOOLS="$work/tool/tools"
  demo web web Tolvane
  demo linux-demo app Tolvane -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
}
# demo_templates: the demo builds' files, which are the templates, in
# $templates: the exe, the page, NOTICES.txt and the package.
templates=$work/templates
demo_templates() {
  local demo_package=$work/linux-demo/tolvane.deb
  step "$work/linux-demo.log" "packaging the demo Linux program" \
    tools/shell/package-linux.sh "$work/linux-demo" "$stamper" "$demo_package"
  rm -rf "$templates" && mkdir -p "$templates"
  cp "$work/windows/app/Tolvane.exe" "$work/web/app/Tolvane.html" "$work/linux-demo/NOTICES.txt" "$templates/"
  cp "$demo_package" "$templates/tolvane_$(project_version)_$(dpkg --print-architecture).deb"
}

if [ ! -f "$work/built-from" ]; then
  demos
  demo_templates
  printf '%s' "$built_from" >"$work/built-from"
fi
# --check: whether the files are Tolvane, against the demo build's files; no
# answer is asked for.
if [ ${#check_files[@]} -gt 0 ]; then
  exec "$checker" --identify --template "$templates" -- "${check_files[@]}"
fi

# The author's words: given, asked for on a terminal, or the demo's (as
# answer/demo-caption.txt and demo-message.txt state them), checked before
# the answer is asked for. They reach the tools through pipes.
doing "taking the author's words"
# words_fault OPTION TEXT: why these words cannot be a puzzle's, in the
# author's terms; nothing if they can.
words_fault() {
  local fault
  fault=$("$stamper" --check-words "$1-file" <(printf '%s' "$2") 2>&1 >/dev/null) && return 0
  printf '%s' "${fault#tolvane-stamp: }"
}
# ask_words WHICH PROMPT: the words typed on the terminal, asked for again
# until they fit; nothing if Enter keeps the demo's.
ask_words() {
  local text fault
  while read -r -p "$2" text && [ -n "$text" ]; do
    fault=$(words_fault "--$1" "$text")
    [ -n "$fault" ] || { printf '%s' "$text"; return 0; }
    say "$fault; type it again"
  done
}
if [ -t 0 ]; then
  default() { cat "answer/demo-$1.txt"; }
  if [ -z "$caption_given" ]; then
    caption=$(ask_words caption "The puzzle window's caption, at most 40 characters (Enter: \"$(default caption)\"): ")
    [ -z "$caption" ] || caption_given=1
  fi
  if [ -z "$message_given" ]; then
    message=$(ask_words message "What the box says for the right answer, one line, at most 120 characters (Enter: \"$(default message)\"): ")
    [ -z "$message" ] || message_given=1
  fi
fi
for which in caption message; do
  given=${which}_given
  [ -n "${!given}" ] || continue
  fault=$(words_fault "--$which" "${!which}")
  [ -z "$fault" ] || { say "$fault: nothing was made"; exit 2; }
done

doing "making the puzzle files"
[ -t 0 ] || [ ! -t 2 ] || say "warning: the answer came through a pipe while a terminal is attached: if it" \
  "was typed, the terminal showed it and may keep it; run this on the terminal itself (ssh -t" \
  "for a remote machine) to type it unseen"
# tolvane-make takes the answer (asking on a terminal), reports on it, checks
# the words against it, and stamps and checks every file, into a folder of
# the build tree's (only its owner's).
made=$work/made
rm -rf "$made" && mkdir "$made"
rc=0
"$maker" --name make-puzzle --out "$made" --template "$templates" \
  ${caption_given:+--caption-file <(printf '%s' "$caption")} ${message_given:+--message-file <(printf '%s' "$message")} \
  --source "$root/resources" ${allow_any_text:+--allow-any-text} ${sealed:+--sealed} ${salt:+--salt "$salt"} || rc=$?
case $rc in
  0) ;;
  2) exit 2 ;;  # what the author must mend, said above
  1) nothing_made ;;
  *) say "stopped; nothing was made"; exit "$rc" ;;
esac
fingerprint=$("$stamper" --fingerprint "$made/Tolvane.exe")
if [ -z "$out" ]; then
  # Each puzzle a folder of its own, named from its fingerprint.
  first=${fingerprint//-/}
  out=$root/dist/puzzle-${first:0:8}
  out=${out,,}
  free_folder "$out" && private_parent "$out" || nothing_made
fi
doing "asking whether to go on"
if [ -t 0 ]; then
  read -r -p "Make this puzzle's files in $out? [y/N] " reply
  [[ $reply =~ ^[Yy] ]] || fail "not made: the answer was not confirmed"
fi

# Nothing that looks complete until everything is verified: the files go
# into a staging folder beside the output folder, which is moved into place
# at the end.
parent=$(dirname "$out")
missing=()
while [ ! -e "$parent" ] && [ ! -L "$parent" ]; do missing=("$parent" "${missing[@]}"); parent=$(dirname "$parent"); done
for folder in "${missing[@]}"; do mkdir -- "$folder" && made_folders+=("$folder"); done
stage=$(mktemp -d "$(dirname "$out")/.make-puzzle.XXXXXX")
cp -- "$made"/* "$stage/"
(cd "$made" && for f in *; do cmp -s -- "$f" "$stage/$f" || exit 1; done) || fail "the files could not be copied whole"
make_readable "$stage" || fail "the staging folder holds what was not put there"

# Minutes may have passed: the folder is looked at again.
move_into_place "$stage" "$out" || nothing_made
stage= made_folders=()
rm -rf "$made"
made=

echo "Puzzle files in $out:"
list_files "$out"
echo "Your puzzle's fingerprint: $fingerprint"
echo "  Publish it with your files: a solver's check of them shows the same."
echo
echo "Give solvers these files (NOTICES.txt with them, as the licences ask, and SHA256SUMS,"
echo "so they can check them). Never publish the answer, nor where it can be found: it is"
echo "the only thing the files do not hold."
