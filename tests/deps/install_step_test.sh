#!/bin/bash
# SPDX-License-Identifier: MIT
# The install step (.ci/deps) as machines in every state see it, and the
# scripts that run it when it fails. Nothing on this machine is installed or
# changed: the scripts run from a copy, as an unprivileged user (nobody, when
# started as root), so whatever they would do as root goes through sudo; and
# dpkg-query, dpkg, apt-get and sudo are stand-ins on PATH that answer from a
# made-up package database and record what they are asked.
# usage: install_step_test.sh PROJECT_DIR
set -u
src=$(cd "${1:?usage: $0 PROJECT_DIR}" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fails=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# The copy: the scripts and what they read before their install step.
top=$t/tolvane
mkdir -p "$top/cmake"
cp -r "$src/.ci" "$top/"
cp "$src"/{run.sh,test.sh,make-puzzle.sh,make-release.sh,CMakeLists.txt} "$top/"
mkdir -p "$top/tools" && cp -r "$src/tools/shell" "$top/tools/"
cp "$src/cmake/ExpectedDigests.cmake" "$top/cmake/"
git -C "$top" init -q && git -C "$top" add -A &&
  git -C "$top" -c user.name=t -c user.email=t@t.invalid commit -qm copy

bin=$t/bin
mkdir -p "$bin"
# The package database: a line "asked-name printed-name status" for each
# package dpkg has heard of. A native package that several architectures may
# share is printed as name:arch; status is dpkg's ("installed",
# "config-files", "half-configured", ...).
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
echo "dpkg-query $*" >>"$STUB_LOG"
fmt='${Package}\t${Status}\n' rc=0 next=
for a in "$@"; do
  if [ -n "$next" ]; then fmt=$a; next=; continue; fi
  case $a in
    -f | --showformat) next=1 ;;
    -f=* | --showformat=*) fmt=${a#*=} ;;
    -*) ;;
    *)
      read -r _ printed status < <(awk -v p="$a" '$1 == p' "$STUB_DB")
      if [ -z "${printed:-}" ]; then
        echo "dpkg-query: no packages found matching $a" >&2; rc=1; continue
      fi
      want=install; [ "$status" = installed ] || [ "$status" = half-configured ] || want=deinstall
      out=${fmt//'${binary:Package}'/$printed}
      out=${out//'${Package}'/${printed%%:*}}
      out=${out//'${db:Status-Status}'/$status}
      out=${out//'${Status}'/$want ok $status}
      printf "$out" ;;
  esac
done
exit $rc
EOF
cat >"$bin/dpkg" <<'EOF'
#!/bin/sh
case $1 in --print-architecture) echo amd64; exit 0 ;; esac
echo "dpkg $*" >>"$STUB_LOG"
EOF
# apt-get fails its installs when STUB_APT_FAILS is set, as with no network.
cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$STUB_LOG"
case " $* " in
  *" indextargets "*) echo "http://archive.invalid/debian bookworm deb" ;;
  *" install "*) [ -z "${STUB_APT_FAILS:-}" ] || { echo "E: Unable to fetch some archives" >&2; exit 100; } ;;
esac
EOF
# sudo runs the stand-ins it is given; anything else (tee, mount) is only recorded.
cat >"$bin/sudo" <<'EOF'
#!/bin/sh
case $1 in apt-get | dpkg) exec "$@" ;; esac
echo "sudo $*" >>"$STUB_LOG"
EOF
chmod 755 "$t" "$bin" "$bin"/*
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chown -R 65534:65534 "$top"
fi
export STUB_LOG=$t/log STUB_DB=$t/db
: >"$STUB_DB" && chmod 666 "$STUB_DB"

# step ARGS...: runs the install step in the copy; sets out, rc, asked (the
# packages apt-get was asked to install, one a line, sorted), queries (how
# often dpkg-query was asked) and the log of what was asked, in order.
step() { script .ci/deps "$@"; }
script() {
  : >"$STUB_LOG" && chmod 666 "$STUB_LOG"
  out=$(cd "$top" && env PATH="$bin:${search_path:-$PATH}" HOME="$t" timeout 60 "${as[@]}" bash "$@" </dev/null 2>&1)
  rc=$?
  # Where Wine cannot start (a kernel that cannot run 32-bit programs), qemu is
  # set up for it, whatever dpkg says: a fact of this machine, not of the
  # made-up one, so what follows is left out.
  sed -i '/indextargets\|qemu-user-static\|binfmt/,$d' "$STUB_LOG"
  asked=$(grep -E '^apt-get (.* )?install ' "$STUB_LOG" | sed -E 's/.* ?install //' |
    tr ' ' '\n' | grep -vE '^-|^$' | sort)
  queries=$(grep -c '^dpkg-query' "$STUB_LOG")
}
# db NAME STATUS [PRINTED]...: the made-up database, one package a line
db() { printf '%s %s %s\n' "$1" "${3:-$1}" "$2" >>"$STUB_DB"; }
lines() { printf '%s\n' "$@" | grep -v '^$' | sort; }

for mode in run test puzzle; do
  : >"$STUB_DB"
  step "$mode"
  all=$(grep '^dpkg-query' "$STUB_LOG" | head -1 | tr ' ' '\n' | grep -vE '^(dpkg-query|-W|-f=.*)$' | sort)
  if [ "$rc" -ne 0 ]; then fail "$mode, fresh machine: exit $rc: $out"; continue; fi
  [ -n "$all" ] && [ "$asked" = "$all" ] &&
    pass "$mode, fresh machine: installs all $(wc -l <<<"$all") packages it looks at" ||
    fail "$mode, fresh machine: looked at [$(echo $all)], installed [$(echo $asked)]"

  # Half installed: every other package; of those, some as name:amd64, one
  # removed with its configuration left and one half set up, which count as
  # missing.
  : >"$STUB_DB"
  want=() i=0
  while read -r p; do
    case $((i++ % 6)) in
      0) db "$p" installed ;;
      2) db "$p" installed "$p:amd64" ;;
      4) db "$p" installed ;;
      1) db "$p" config-files; want+=("$p") ;;
      3) db "$p" half-configured; want+=("$p") ;;
      *) want+=("$p") ;;
    esac
  done <<<"$all"
  step "$mode"
  [ "$rc" -eq 0 ] && [ "$asked" = "$(lines "${want[@]}")" ] &&
    pass "$mode, half-installed machine: installs the other half, and what was removed or half set up" ||
    fail "$mode, half-installed machine: exit $rc, installed [$(echo $asked)], want [${want[*]}]"

  : >"$STUB_DB"
  while read -r p; do db "$p" installed; done <<<"$all"
  step "$mode"
  [ "$rc" -eq 0 ] && [ -z "$asked" ] && [ "$queries" -eq 1 ] &&
    ! grep -qE '^(apt-get update|dpkg --add-architecture)' "$STUB_LOG" &&
    pass "$mode, complete machine: one query, nothing installed or updated" ||
    fail "$mode, complete machine: exit $rc, $queries queries, asked: $(grep -v '^dpkg-query' "$STUB_LOG" | tr '\n' ';')"
done

# Node.js without npm (Debian's nodejs alone): every mode installs npm, which
# fetches Argon2's code at configure time. The machine's own tools are seen
# through a folder that holds them all but npm.
nonpm=$t/no-npm
mkdir -p "$nonpm" && chmod 755 "$nonpm"
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  for tool in "$dir"/*; do
    name=${tool##*/}
    [ "$name" = npm ] || [ -e "$nonpm/$name" ] || ln -s "$tool" "$nonpm/$name" 2>/dev/null
  done
done
for mode in run test puzzle; do
  : >"$STUB_DB"
  search_path=$nonpm step "$mode"
  grep -qx npm <<<"$asked" && pass "$mode, a machine without npm: installs it" ||
    fail "$mode, a machine without npm: exit $rc, installed [$(echo $asked)]"
done

# The recommends rule, on a fresh machine for the tests: Qt's, emscripten's and
# the browsers' would pull in a desktop or a toolchain, Wine needs its own (its
# fonts and i386 X libraries). i386 comes in before the lists are updated.
: >"$STUB_DB"
step test
before=$fails
without=$(grep -E '^apt-get .*install .*--no-install-recommends' "$STUB_LOG" | tr ' ' '\n')
with=$(grep -E '^apt-get (.* )?install ' "$STUB_LOG" | grep -v -e --no-install-recommends | tr ' ' '\n')
for p in qt6-base-dev emscripten chromium firefox-esr webkit2gtk-driver; do
  grep -qxF "$p" <<<"$without" && ! grep -qxF "$p" <<<"$with" ||
    fail "test, fresh machine: $p is not installed without its recommends"
done
for p in wine32:i386 wine g++-mingw-w64-i686-win32; do
  grep -qxF "$p" <<<"$with" || fail "test, fresh machine: $p is not installed with its recommends"
done
first() { grep -nE "$1" "$STUB_LOG" | head -1 | cut -d: -f1; }
arch=$(first '^dpkg --add-architecture i386') update=$(first '^apt-get update') install=$(first '^apt-get (.* )?install ')
[ -n "$arch" ] && [ -n "$update" ] && [ -n "$install" ] && [ "$arch" -lt "$update" ] && [ "$update" -lt "$install" ] ||
  fail "test, fresh machine: not i386 first, then the package lists, then the installs: $(tr '\n' ';' <"$STUB_LOG")"
[ "$fails" -gt "$before" ] || pass "test, fresh machine: recommends for Wine, none for Qt, emscripten and the browsers; i386 first"

# When the install fails (no network, say), each script that runs the step
# stops, non-zero, with a line that names itself and the step.
: >"$STUB_DB"
export STUB_APT_FAILS=1
while read -r name cmd; do
  script $cmd
  if [ "$rc" -ne 0 ] && grep -qE "^$name: .*install.* fail" <<<"$out"; then
    pass "$cmd with a failing install: exit $rc, \"$(grep -E "^$name: .*install.* fail" <<<"$out" | head -1)\""
  else
    fail "$cmd with a failing install: exit $rc, no line \"$name: ... install ... failed\" in: $out"
  fi
done <<'EOF'
.ci/deps .ci/deps test
run.sh run.sh
test.sh test.sh
make-puzzle make-puzzle.sh
make-release make-release.sh
EOF
unset STUB_APT_FAILS

echo "$fails failed"
[ "$fails" -eq 0 ]
