#!/usr/bin/env bash
# Makes the 32-bit Debian guest in which the shipped i686 build is tested:
# a disk image with 32-bit Wine, Xvfb, openbox and xdotool, a kernel, and a
# small initrd that mounts the disk and a shared folder and runs a script
# from that folder. Prints the folder that holds the three files.
#
# The image is kept outside the clone, under $MOVALY_GUEST32_CACHE
# (/var/cache/movaly-guest32), keyed by everything it is made from, so later
# runs on this machine reuse it and a change of the recipe makes a new one.
#
# Everything comes from Debian's packages through the machine's configured
# sources. apt, pointed at a folder of its own and at i386, resolves and
# downloads what the guest needs (the packages of priority required, as a
# minimal debootstrap would take, and the list below with their
# dependencies); the packages are unpacked here on the host, and only what
# the tests need of their set-up is done inside the guest, in one boot
# (guest-setup.sh): configuring every package under emulation takes about
# 20 minutes, this takes a few.
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD

CACHE=${MOVALY_GUEST32_CACHE:-/var/cache/movaly-guest32}
SUITE=bookworm
# What the scenarios and the Windows-layer tests use in the guest.
PACKAGES=(linux-image-686 busybox-static kmod wine wine32 xvfb xauth xdotool
  x11-utils openbox fonts-ipafont-gothic procps util-linux-extra)

mirror() {
  local uri
  uri=$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -v security | head -n 1)
  [ -n "$uri" ] || uri=$(grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -v security | head -n 1)
  [ -n "$uri" ] || { echo "no Debian source configured on this machine" >&2; exit 1; }
  echo "$uri"
}

MIRROR=$(mirror)
KEY=$( {
  cat scripts/guest32-image.sh tests/guest32/make-initrd.sh tests/guest32/initrd-init.sh \
    tests/guest32/guest-setup.sh
  echo "$SUITE $MIRROR ${PACKAGES[*]}"
} | sha256sum | cut -c1-16)
OUT=$CACHE/$KEY

if [ -f "$OUT/ready" ]; then
  echo "$OUT"
  exit 0
fi

mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
flock 9
[ -f "$OUT/ready" ] && { echo "$OUT"; exit 0; }

bash scripts/install-deps.sh guest32 >&2

note() { printf '[guest32-image %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
t0=$(date +%s)
WORK=$CACHE/tmp-$KEY
rm -rf "$WORK"
mkdir -p "$WORK"
ROOT=$WORK/root

A=$WORK/apt
mkdir -p "$A/lists/partial" "$A/archives/partial"
: >"$A/status"
echo "deb [arch=i386 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR $SUITE main" >"$A/sources.list"
APT=(-q -o Dir::Etc::sourcelist="$A/sources.list" -o Dir::Etc::sourceparts=- -o Dir::State="$A"
  -o Dir::State::lists="$A/lists" -o Dir::State::status="$A/status" -o Dir::Cache="$A"
  -o Dir::Cache::archives="$A/archives" -o APT::Architecture=i386 -o APT::Architectures::=i386
  -o Debug::NoLocking=1 -o Acquire::Languages=none -o APT::Install-Recommends=false)
note "downloading ${#PACKAGES[@]} packages and their dependencies (i386) from $MIRROR"
if ! { apt-get "${APT[@]}" update &&
  required=$(apt-cache "${APT[@]}" dumpavail | awk '/^Package:/ {p = $2} /^Priority: required/ {print p}' | sort -u) &&
  apt-get "${APT[@]}" install -y --download-only $required "${PACKAGES[@]}"; } >"$WORK/download.log" 2>&1; then
  tail -n 20 "$WORK/download.log" >&2
  exit 1
fi

debs=("$A"/archives/*.deb)
note "unpacking ${#debs[@]} packages on the host"
# The merged /usr of Debian 12: bin, lib and sbin are links into usr.
mkdir -p "$ROOT/usr"
for d in bin sbin lib; do
  mkdir -p "$ROOT/usr/$d" && ln -s "usr/$d" "$ROOT/$d"
done
printf '%s\0' "${debs[@]}" | xargs -0 -P "$(nproc)" -n 8 sh -c \
  'for d; do dpkg-deb --fsys-tarfile "$d" | tar -x --keep-directory-symlink -C "$0" || exit 255; done' "$ROOT"
rm -rf "$A"
# Nothing in the guest reads the manuals; the disk is made quicker without.
rm -rf "$ROOT/usr/share/doc" "$ROOT/usr/share/man" "$ROOT/usr/share/info"
mkdir -p "$ROOT/proc" "$ROOT/sys" "$ROOT/dev" "$ROOT/run" "$ROOT/tmp" "$ROOT/mnt/share"
chmod 1777 "$ROOT/tmp"

# The little that maintainer scripts would have done and the tests need.
cp "$ROOT/usr/share/base-passwd/passwd.master" "$ROOT/etc/passwd"
cp "$ROOT/usr/share/base-passwd/group.master" "$ROOT/etc/group"
echo movaly-guest32 >"$ROOT/etc/hostname"
ln -sf mawk "$ROOT/usr/bin/awk"
ln -sf /proc/self/mounts "$ROOT/etc/mtab"
# Wine's commands are alternatives (wine -> wine-stable, ...).
for f in "$ROOT"/usr/bin/*-stable; do
  [ -e "${f%-stable}" ] || ln -s "$(basename "$f")" "${f%-stable}"
done
# libwine's maintainer script turns MinGW's zlib into a Wine builtin DLL.
zin=$ROOT/usr/i686-w64-mingw32/lib/zlib1.dll
zout=$ROOT/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll
if [ -f "$zin" ] && [ -d "$(dirname "$zout")" ]; then
  { head -c 64 "$zin"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$zin"; } >"$zout"
fi

KVER=$(ls "$ROOT/lib/modules" | head -n 1)
cp "$ROOT/boot/vmlinuz-$KVER" "$WORK/vmlinuz"

note "making the initrd (kernel $KVER)"
bash tests/guest32/make-initrd.sh "$ROOT" "$KVER" "$WORK/initrd" >&2

note "making the disk"
# Room for the Wine prefix and the tests' files on top of what is there.
size_mb=$(($(du -sm "$ROOT" | cut -f1) + 1536))
mkfs.ext4 -q -F -L movaly32 -d "$ROOT" "$WORK/disk.img" "${size_mb}M"
rm -rf "$ROOT"

note "first boot: the set-up inside the guest (library cache, fonts, Wine prefix)"
if ! bash scripts/guest32-run.sh --image "$WORK" --persist --timeout 1500 \
  --cmd setup 'bash tests/guest32/guest-setup.sh' --share "$WORK/share" >"$WORK/setup.log" 2>&1; then
  cat "$WORK/share/results/setup.out" >&2 2>/dev/null || true
  tail -n 40 "$WORK/setup.log" >&2
  note "the set-up inside the guest failed"
  exit 1
fi

rm -rf "$WORK/share" "$OUT"
mv "$WORK" "$OUT"
touch "$OUT/ready"
# Older images of other recipes are of no use any more.
for old in "$CACHE"/*/; do
  [ "${old%/}" = "$OUT" ] || rm -rf "$old"
done
note "image ready in $(($(date +%s) - t0)) s: $OUT"
echo "$OUT"
