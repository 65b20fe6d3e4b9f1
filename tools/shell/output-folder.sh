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

# free_folder DIR: true if DIR does not exist or is an empty folder
free_folder() {
  { [ -e "$1" ] || [ -L "$1" ]; } || return 0
  if [ -L "$1" ] || [ ! -d "$1" ] || [ -n "$(ls -A -- "$1" 2>/dev/null || echo unreadable)" ]; then
    printf "%s: %s is taken (it is not an empty folder): name a new one with --out, or move it away\n" "$stops_script" "$1" >&2
    return 1
  fi
}

# move_into_place STAGE DIR: renames STAGE to DIR, which must still be free;
# the rename itself fails if DIR was filled meanwhile.
move_into_place() {
  free_folder "$2" || return 1
  if ! mv -T -- "$1" "$2" 2>/dev/null; then
    printf "%s: %s was taken while the files were made; it is left as it is\n" "$stops_script" "$2" >&2
    return 1
  fi
}
