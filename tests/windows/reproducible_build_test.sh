#!/bin/bash
# SPDX-License-Identifier: MIT
# Tolvane.exe from clean trees, in different folders: the demo's, one built
# with another puzzle's digests, and one built as a sealed puzzle (its seal
# and caption). Each, stamped with the other's digests, is the other byte for
# byte, and the demo stamped with the seal is the sealed build; so two builds
# of one puzzle give the same file, and a stamped release is what a rebuild
# gives. The stamped file
# parses as PE, its checksum is the one pefile computes, and it differs from
# its template only in the digest block and the checksum.
# usage: reproducible_build_test.sh SOURCE_DIR WORK_DIR TOLVANE-STAMP
set -u
src=$1 work=$2 stamp=$3
rm -rf "$work"
. "$(dirname "$0")/../support/expect.sh"

DEMO=(349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14)
OTHER=(A4D9CDD3736E0D9A9DA5A137EBE08014 80b0d68e7ba8d4904d462aa1a52574b9 07811dc6c422334ce36a09ff5cd6fe71)
build() {
  local tree=$1; shift
  cmake -S "$src" -B "$work/$tree" --toolchain "$src/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF "$@" >/dev/null &&
    cmake --build "$work/$tree" --target Tolvane -j2 >/dev/null
}
. "$(dirname "$0")/../support/sealed-puzzle.sh"
build demo || exit 1
build other-tree -DTOLVANE_DIGEST1="${OTHER[0]}" -DTOLVANE_DIGEST2="${OTHER[1]}" -DTOLVANE_DIGEST3="${OTHER[2]}" || exit 1
build sealed-tree -DTOLVANE_SEAL="$SEALED_SEAL" -DTOLVANE_SEALED_MESSAGE="$SEALED_UNITS" \
  -DTOLVANE_CAPTION="$SEALED_CAPTION" || exit 1
demo=$work/demo/app/Tolvane.exe other=$work/other-tree/app/Tolvane.exe
echo "INFO Tolvane.exe is $(stat -c %s "$demo") bytes"

expect "the demo stamped with the other digests is the other build" \
  sh -c "'$stamp' ${OTHER[*]} '$demo' '$work/demo-stamped.exe' && cmp '$work/demo-stamped.exe' '$other'"
expect "the demo stamped with the seal and caption is the sealed build" \
  sh -c "'$stamp' --caption '$SEALED_CAPTION' sealed '$SEALED_SEAL' '$SEALED_UNITS' '$demo' '$work/demo-sealed.exe' && cmp '$work/demo-sealed.exe' '$work/sealed-tree/app/Tolvane.exe'"
expect "the other build stamped with the demo's digests is the demo build" \
  sh -c "'$stamp' ${DEMO[*]} '$other' '$work/other-stamped.exe' && cmp '$work/other-stamped.exe' '$demo'"

/usr/bin/python3 - "$demo" "$work/demo-stamped.exe" <<'PY'
import sys, pefile
template, stamped = (open(p, "rb").read() for p in sys.argv[1:])
ok = True
def check(what, good, detail=""):
    global ok
    print(("PASS " if good else "FAIL ") + what + (f" ({detail})" if detail and not good else ""))
    ok &= good
for name, data in (("built", template), ("stamped", stamped)):
    pe = pefile.PE(data=data)
    check(f"{name}: its checksum is pefile's", pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum(),
          f"{pe.OPTIONAL_HEADER.CheckSum:#x} != {pe.generate_checksum():#x}")
checksum = pefile.PE(data=template).OPTIONAL_HEADER.get_file_offset() + 64
block = template.find("\u27e6expected digests\u27e7".encode("utf-16-le"))
digits = range(block + 36, block + 36 + 192)
differ = [i for i in range(len(template)) if template[i] != stamped[i]]
check("same length", len(template) == len(stamped))
check("it differs from its template only in the block and the checksum",
      bool(differ) and all(i in digits or checksum <= i < checksum + 4 for i in differ),
      [hex(i) for i in differ if i not in digits][:8])
sys.exit(0 if ok else 1)
PY
[ $? -eq 0 ] || fails=$((fails + 1))
[ $fails -eq 0 ] && rm -rf "$work"
exit $fails
