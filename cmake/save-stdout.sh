#!/bin/sh
# SPDX-License-Identifier: MIT
# save-stdout.sh FILE COMMAND...: runs COMMAND with its standard output in
# FILE; a link launcher, to keep the linker's list of what it took in.
out=$1
shift
exec "$@" >"$out"
