# SPDX-License-Identifier: MIT
# Sourced by make-puzzle.sh and make-release.sh (after .ci/stops.sh, whose
# script name it prints): where their files go, by the
# rule git clone and cargo new follow. The folder must not exist, or be
# empty; the files are made in a new folder beside it and renamed into place
# last, so nothing that was there is ever deleted or replaced. Each function
# prints why it refuses, in one line, and returns 1.

# output_folder HERE GIVEN: prints the absolute path of the folder the user
# named as GIVEN, standing in HERE. A symbolic link
# anywhere on the path as given is refused: written through, it would put the
# files wherever it points.
output_folder() {
  local here=$1 given=$2 path=$1 part parts
  [[ $given != /* ]] || path=
  IFS=/ read -r -d '' -a parts < <(printf '%s' "$given") || true
  for part in "${parts[@]}"; do
    [ -n "$part" ] || continue
    path=$path/$part
    if [ -L "$path" ]; then
      printf "%s: --out %s: %s is a symbolic link; name a folder with none on its way\n" "$stops_script" "$given" "$path" >&2
      return 1
    fi
  done
  (cd "$here" && realpath -m -- "$given")
}

# private_parent DIR: true if every folder DIR lies in, from the nearest
# that exists up to /, belongs to this user or root and can be written only
# by its owner, or is sticky as /tmp is: anyone else who can write to one of
# them could rename the folder below it, and the staging folder with it, and
# put one of theirs in its place (the rule ssh holds a key's path to, with
# sticky folders allowed).
private_parent() {
  local parent mode owner
  parent=$(dirname -- "$1")
  while [ ! -e "$parent" ] && [ ! -L "$parent" ]; do parent=$(dirname -- "$parent"); done
  parent=$(realpath -- "$parent") || return 1
  while :; do
    mode=$(stat -c %a -- "$parent") owner=$(stat -c %u -- "$parent") || return 1
    if [ "$owner" != 0 ] && [ "$owner" != "$(id -u)" ]; then
      printf "%s: %s is made in %s, which belongs to another user: name a folder of your own with --out\n" \
        "$stops_script" "$1" "$parent" >&2
      return 1
    fi
    if (( (8#$mode & 8#022) != 0 && (8#$mode & 8#1000) == 0 )); then
      printf "%s: %s is made in %s, which others can write to (and it is not sticky, as /tmp is): name a folder only you can write to with --out\n" \
        "$stops_script" "$1" "$parent" >&2
      return 1
    fi
    [ "$parent" != / ] || return 0
    parent=$(dirname -- "$parent")
  done
}

# listing DIR: each regular file's SHA-256 and name, and nothing else may be
# there (no link, no folder); fails otherwise.
listing() {
  [ -z "$(find "$1" -mindepth 1 ! -type f -print -quit)" ] || return 1
  (cd "$1" && find . -mindepth 1 -maxdepth 1 -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0r sha256sum --)
}

# make_readable STAGE: the made files readable by all, the folder too; only regular
# files are touched, never through a link.
make_readable() {
  [ -z "$(find "$1" -mindepth 1 ! -type f -print -quit)" ] || return 1
  find "$1" -mindepth 1 -maxdepth 1 -type f -exec chmod 644 -- {} + && chmod 755 -- "$1"
}

# free_folder DIR: true if DIR does not exist or is an empty folder
free_folder() {
  { [ -e "$1" ] || [ -L "$1" ]; } || return 0
  if [ -L "$1" ] || [ ! -d "$1" ] || [ -n "$(ls -A -- "$1" 2>/dev/null || echo unreadable)" ]; then
    printf "%s: %s is taken (it is not an empty folder): name a new one with --out, or move it away\n" "$stops_script" "$1" >&2
    return 1
  fi
}

# move_into_place STAGE DIR: renames STAGE to DIR, which must still be free;
# the rename itself fails if DIR was filled meanwhile. What is in place
# afterwards must be what was made: this user's folder, holding the same
# files, byte for byte.
move_into_place() {
  local made
  free_folder "$2" && private_parent "$2" || return 1
  made=$(listing "$1") || { printf "%s: the files being made were changed meanwhile\n" "$stops_script" >&2; return 1; }
  if ! mv -T -- "$1" "$2" 2>/dev/null; then
    printf "%s: %s was taken while the files were made; it is left as it is\n" "$stops_script" "$2" >&2
    return 1
  fi
  if [ -L "$2" ] || [ ! -d "$2" ] || [ "$(stat -c %u -- "$2")" != "$(id -u)" ] || [ "$(listing "$2")" != "$made" ]; then
    printf "%s: what is now in %s is not what was made: someone changed it; do not hand it out\n" "$stops_script" "$2" >&2
    return 1
  fi
}
