#!/bin/bash
# SPDX-License-Identifier: MIT
# source-archive.sh CHECKOUT COMMIT PREFIX OUT: the source of COMMIT as
# git archive writes it, gzip'd (no name, no time), into OUT, which must not
# exist. The commit's alone: made from a bare clone of its own, with no
# configuration but git's defaults and no attributes but the commit's, so
# nothing in the checkout's own .git (core.autocrlf, a filter it names,
# export-ignore in info/attributes) nor the user's or the system's
# configuration changes a byte.
set -euo pipefail
checkout=$1 commit=$2 prefix=$3 out=$4
[ ! -e "$out" ] && [ ! -L "$out" ] || { echo "source-archive.sh: $out exists; not overwritten" >&2; exit 1; }
clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git clone --quiet --bare --no-local --template= -- "$checkout" "$clone/source.git"
git -C "$clone/source.git" -c tar.umask=0002 archive --format=tar --prefix="$prefix" "$commit" | gzip -9n >"$clone/archive"
mv -- "$clone/archive" "$out"
