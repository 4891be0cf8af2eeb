#!/usr/bin/env bash
# make-initrd.sh ROOT KVER OUT: a small initrd for the 32-bit guest: the
# guest's own static busybox, the modules that reach the virtio disk, ext4
# and the 9p shared folder (with what they depend on, in loading order), and
# initrd-init.sh as its init.
set -euo pipefail
ROOT=$1 KVER=$2 OUT=$3
HERE=$(cd "$(dirname "$0")" && pwd)
MODS=$ROOT/lib/modules/$KVER
# crc32c: ext4 asks for it by name when it mounts, and there is no modprobe.
WANT=(virtio_pci virtio_blk crc32c_generic ext4 9pnet_virtio 9p)

# The package leaves modules.dep to depmod in its maintainer script.
[ -f "$MODS/modules.dep" ] || depmod -b "$ROOT" "$KVER"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP"/{bin,dev,proc,sys,newroot,mods}
cp "$ROOT/usr/bin/busybox" "$TMP/bin/busybox"
cp "$HERE/initrd-init.sh" "$TMP/init"
chmod 755 "$TMP/init" "$TMP/bin/busybox"

declare -A seen=()
order=()
# path_of NAME: the module's path in modules.dep (names use - or _ alike).
path_of() {
  local n=${1//_/[-_]}
  grep -oE "^[^:]*/$n\.ko(\.xz|\.zst)?:" "$MODS/modules.dep" | head -n 1 | tr -d :
}
add() {
  local path=$1 dep
  [ -n "${seen[$path]:-}" ] && return 0
  seen[$path]=1
  for dep in $(grep -E "^$path:" "$MODS/modules.dep" | cut -d: -f2); do
    add "$dep"
  done
  order+=("$path")
}
for m in "${WANT[@]}"; do
  p=$(path_of "$m")
  [ -n "$p" ] || { echo "module $m not found in $KVER" >&2; exit 1; }
  add "$p"
done
for p in "${order[@]}"; do
  base=$(basename "$p")
  case "$p" in
    *.xz) xz -dc "$MODS/$p" >"$TMP/mods/${base%.xz}"; base=${base%.xz} ;;
    *.zst) zstd -qdc "$MODS/$p" >"$TMP/mods/${base%.zst}"; base=${base%.zst} ;;
    *) cp "$MODS/$p" "$TMP/mods/$base" ;;
  esac
  echo "$base" >>"$TMP/mods/order"
done
(cd "$TMP" && find . | cpio -o -H newc --quiet | gzip -1) >"$OUT"
echo "initrd: $(wc -l <"$TMP/mods/order") modules: $(tr '\n' ' ' <"$TMP/mods/order")"
