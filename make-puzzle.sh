#!/bin/bash
# SPDX-License-Identifier: MIT
# make-puzzle.sh: from a puzzle's answer to the files its solvers get.
#
#   ./make-puzzle.sh [--out DIR] [--caption TEXT] [--message TEXT] [--allow-any-text]
#   ./make-puzzle.sh --check FILE...   are the FILEs Tolvane? (no answer is asked)
#   (--caption-file FILE and --message-file FILE read the words from a file)
#
# Reads the answer once, on standard input (on a terminal it asks, without
# echo), never from the command line. Installs what the build needs, checks
# the answer as tolvane-digests does, and makes, optimised:
#   Tolvane.exe                  the Windows program
#   Tolvane.html                 the same program as one web page
#   tolvane_<version>_<arch>.deb the Linux program, for Debian and Ubuntu
#   NOTICES.txt                  the licence notices that go with them
#   SHA256SUMS                   their checksums
# into DIR, once every file is verified: it holds this answer's digests and
# the author's words (the window's caption and the answer's message; on a
# terminal it asks for them, and Enter keeps the demo's), no
# other puzzle's, and neither the answer nor a piece of it. DIR must not exist
# or be empty, as git clone asks; by default it is dist/puzzle-<the first
# eight digits of the first digest>, so that each puzzle gets its own.
# Tolvane.exe and Tolvane.html are the demo build's, stamped with this
# answer's digests (the demo build is made once and kept while the sources
# stay the same); the Linux program is built with them. The answer goes to no
# file, log, environment or process argument. The build trees are its own,
# under build/puzzle/, which only its owner can read.
# An answer whose every piece is all non-ASCII (15 Chinese characters, say)
# is solved by any 15 non-ASCII characters: it is made only when the author
# types "yes" to that, or, without a terminal, gives --allow-any-text.

# The answer passes through this script's own lines: no trace of them
# (bash -x, SHELLOPTS=xtrace), and nothing of theirs exported (allexport).
# Nor do this script's options reach the scripts it runs through SHELLOPTS.
set +o xtrace +o allexport
export -n SHELLOPTS
stops_script=make-puzzle
. "$(dirname "$0")/tools/shell/script-start.sh"
# The puzzle files are for everyone; what must stay private is under
# build/puzzle/, which is the owner's alone.
out=
work=$root/build/puzzle
read -r -a demo_digests <<<"$(tools/shell/demo-digests.sh)"

usage() { sed -n '3,7p' "$0" | sed 's/^# \{0,1\}//'; }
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
stage= allow_any_text= out_given= caption= message= caption_given= message_given=
check_files=() made_folders=()
# Whatever way the run ends, it leaves no half-made puzzle behind: its
# staging folder goes, and the folders it made for it if they are still empty.
leave_nothing() {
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
step "$work/tool.log" "building the author's tools (digests, stamping, making and checking)" \
  cmake -S . -B "$work/tool" -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
step "$work/tool.log" "" cmake --build "$work/tool" -j"$(nproc)"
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
  rm -rf "$templates" && mkdir -p "$templates"
  cp "$work/windows/app/Tolvane.exe" "$work/web/app/Tolvane.html" "$templates/"
  # Both packages carry the commit's time, as the project's release does, so
  # that a puzzle's package is the demo's but for its program's digests, made
  # today or next year. The demo's is made again when its program or that time
  # changed (it takes seconds: its Depends come from dpkg-shlibdeps).
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || cat "$root/resources/source-date-epoch")
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "no commit time: $root is neither a git checkout nor a release's source"
  export SOURCE_DATE_EPOCH
  if [ "$(cat "$work/linux-demo/package.time" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ] ||
    [ -z "$(find "$work/linux-demo/package" -name '*.deb' -newer "$work/linux-demo/app/Tolvane" 2>/dev/null)" ]; then
    step "$work/linux-demo.log" "packaging the demo Linux program" \
      cpack --config "$work/linux-demo/CPackConfig.cmake" -B "$work/linux-demo/package"
    printf '%s' "$SOURCE_DATE_EPOCH" >"$work/linux-demo/package.time"
  fi
  cp "$work/linux-demo/package"/tolvane_*.deb "$work/linux-demo/NOTICES.txt" "$templates/"
}

# --check: whether the files are Tolvane, against the demo build's files; no
# answer is asked for.
if [ ${#check_files[@]} -gt 0 ]; then
  demos
  demo_templates
  exec "$checker" --identify --template "$templates" -- "${check_files[@]}"
fi

# The author's words: given, asked for on a terminal, or the demo's (as
# answer/demo-caption.txt and demo-message.txt state them), checked before
# anything is built.
doing "taking the author's words"
# words_fault OPTION TEXT...: why these words cannot be a puzzle's, in the
# author's terms; nothing if they can.
words_fault() {
  local fault
  fault=$("$stamper" --check-words "$@" 2>&1 >/dev/null) && return 0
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
words=() cmake_words=()
# The cache keeps one line: a backslash is written \\ and a line break \n.
escaped() { local text=${1//\\/\\\\}; printf '%s' "${text//$'\n'/\\n}"; }
if [ -n "$caption_given" ]; then
  words+=(--caption "$caption") cmake_words+=("-DTOLVANE_CAPTION=$(escaped "$caption")")
else
  cmake_words+=(-UTOLVANE_CAPTION)
fi
if [ -n "$message_given" ]; then
  words+=(--message "$message") cmake_words+=("-DTOLVANE_MESSAGE=$(escaped "$message")")
else
  cmake_words+=(-UTOLVANE_MESSAGE)
fi
fault=$(words_fault "${words[@]}")
[ -z "$fault" ] || { say "$fault: nothing was made"; exit 2; }

declare +x answer
doing "reading the answer"
digests_tool=$work/tool/tools/tolvane-digests
# report_answer: the maker's plan for $answer (its report, and the words
# checked against it) in $report, its warnings shown, its digests in
# $work/digests; false, with why in $refusal, if the answer is refused.
report_answer() {
  local rc=0
  rm -f "$work/digests"
  report=$(printf '%s' "$answer" | "$maker" --plan "$work/digests" "${words[@]}" 2>"$work/refusal") || rc=$?
  refusal=$(sed 's/^tolvane-make: //' "$work/refusal")
  answer_rc=$rc
  [ $rc -eq 0 ] || [ $rc -eq 3 ] || [ $rc -eq 4 ] || return 1
  [ -z "$refusal" ] || printf '%s\n' "$refusal" >&2
}
if [ -t 0 ]; then
  # The tool asks: echo stays off there through Ctrl+Z and fg. An answer that
  # cannot be one is asked for again, three times in all.
  for try in 1 2 3; do
    # Its prompt and what it refuses go to the terminal (its standard error).
    read_rc=0
    answer=$("$digests_tool" --read-answer) || read_rc=$?
    # Ctrl+C (or another signal) at the prompt ends the run, as it ends any.
    [ "$read_rc" -lt 128 ] || { say "stopped at the answer's prompt; nothing was made"; exit 130; }
    if [ "$read_rc" -eq 0 ]; then
      report_answer && break
    else
      refusal="that cannot be an answer (see above)"
    fi
    [ "$try" -lt 3 ] || { say "$refusal"; fail "the answer was refused"; }
    say "$refusal; type it again"
  done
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
if [ ! -t 0 ]; then
  report_answer || { say "$refusal"; fail "the answer was refused"; }
fi
rc=$answer_rc
printf '%s\n\n' "$report"
# The words against the answer, as solvers will read them, before anything
# is built (the plan's last lines say what they give away).
[ $rc -ne 4 ] || { say "the caption or the message gives the answer away (see above): nothing was made"; exit 2; }
read -r -a digests <"$work/digests"
[ ${#digests[@]} -eq 3 ] || fail "the maker gave no digests"
if [ -z "$out" ]; then
  first=${digests[0],,}
  out=$root/dist/puzzle-${first:0:8}
  free_folder "$out" && private_parent "$out" || nothing_made
fi

# rc 3: any 15 non-ASCII characters solve it (the report's first line says so).
doing "asking whether to go on"
any_text_confirmed=
[ $rc -ne 3 ] || [ -z "$allow_any_text" ] || any_text_confirmed=1
if [ $rc -eq 3 ] && [ -z "$allow_any_text" ]; then
  if [ -t 0 ]; then
    read -r -p "Type yes to make its files all the same: " reply
    [ "$reply" = yes ] || { say "not made: any 15 non-ASCII characters would solve it"; exit 2; }
    any_text_confirmed=1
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
# mostly find nothing to do), side by side; a build that fails has said why.
# The Linux trees package only their program, so their packaging does not
# wait for a build of everything else in them. The Linux tree is made from
# the digests: its files are its owner's only.
owner_only() { (umask 077 && "$@"); }
linux_program() {
  step "$work/linux.log" "building this answer's Linux program" \
    owner_only cmake --preset app -B "$work/linux" -DCMAKE_INSTALL_BINDIR=games \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DTOLVANE_DIGEST1="${digests[0]}" \
      -DTOLVANE_DIGEST2="${digests[1]}" -DTOLVANE_DIGEST3="${digests[2]}" "${cmake_words[@]}"
  step "$work/linux.log" "" owner_only cmake --build "$work/linux" --target Tolvane -j"$(nproc)"
}
builds=()
linux_program & builds+=($!)
demos & builds+=($!)
for build in "${builds[@]}"; do wait "$build" || exit 1; done
demo_templates
for template in "$templates/Tolvane.exe" "$templates/Tolvane.html"; do
  [ "$("$stamper" --read "$template")" = "${demo_digests[*]}" ] ||
    fail "$template is not the demo build"
done

# The package's Depends are those dpkg-shlibdeps found for the demo build,
# which links the same libraries (the puzzle check holds the package's
# control file to the demo's).
step "$work/linux.log" "building the Linux package" \
  cpack --config "$work/linux/CPackConfig.cmake" -B "$work/linux/package" \
    -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
    -D CPACK_DEBIAN_PACKAGE_DEPENDS="$(dpkg-deb -f "$templates"/tolvane_*.deb Depends)"
package=$(ls "$work/linux/package"/tolvane_*.deb)

doing "making the puzzle files"
# Nothing that looks complete until everything is verified: the recipe
# writes the files into a staging folder, which is moved into place at the end.
parent=$(dirname "$out")
missing=()
while [ ! -e "$parent" ] && [ ! -L "$parent" ]; do missing=("$parent" "${missing[@]}"); parent=$(dirname "$parent"); done
for folder in "${missing[@]}"; do mkdir -- "$folder" && made_folders+=("$folder"); done
stage=$(mktemp -d "$(dirname "$out")/.make-puzzle.XXXXXX")
say "stamping Tolvane.exe and Tolvane.html with this answer's digests, and checking every file..."
made=0
printf '%s' "$answer" | "$maker" --out "$stage" --template "$templates" --package "$package" "${words[@]}" \
  --source "$root/resources" ${any_text_confirmed:+--allow-any-text} >"$work/made.log" 2>&1 || made=$?
cat "$work/made.log" >&2
[ "$made" -eq 0 ] || fail "a puzzle file is not the puzzle it should be (see above)"
fingerprint=$(sed -n 's/^fingerprint \([0-9A-F-]*\): .*/\1/p' "$work/made.log")
seal "$stage" || fail "the staging folder holds what the recipe did not write"

# Minutes may have passed: the folder is looked at again.
move_into_place "$stage" "$out" || nothing_made
stage= made_folders=()

echo "Puzzle files in $out:"
list_files "$out"
echo "Your puzzle's fingerprint: $fingerprint"
echo "  Publish it with your files: a solver's check of them shows the same."
echo "Digests built in:"
printf '  TOLVANE_DIGEST%d %s\n' 1 "${digests[0]}" 2 "${digests[1]}" 3 "${digests[2]}"
echo
echo "Give solvers these files (NOTICES.txt with them, as the licences ask, and SHA256SUMS,"
echo "so they can check them). Never publish the answer, nor where it can be found: it is"
echo "the only thing the files do not hold."
