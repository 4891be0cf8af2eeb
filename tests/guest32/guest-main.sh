#!/bin/bash
# First process of the 32-bit guest (started by the initrd): mounts what a
# system needs, runs the commands listed in /mnt/share/commands one after
# another, writes each one's output and exit code to /mnt/share/results,
# and powers the guest off.
#   commands: one per line, "NAME<TAB>SHELL COMMAND", run with bash from
#   /mnt/share.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export LANG=C.UTF-8 HOME=/root TERM=dumb
# The Wine session's prefix was made with the image (guest-setup.sh); the
# runner puts the i686 build outputs in the shared folder's win32/, and they
# run from a copy on the guest's disk: Wine maps a program from the 9p share
# wrongly once it is a few megabytes big (movaly_wintest.exe died in its
# start-up code there, with the file's bytes intact and the same file
# running from the disk).
export MOVALY_SESSION_DIR=/var/lib/movaly/session MOVALY_WIN_BUILD_DIR=/var/lib/movaly/win32
# The scenarios here run the shipped program, not the host's test build.
export MOVALY_EXE=$MOVALY_WIN_BUILD_DIR/Movaly.exe
# Everything runs several times slower under emulation, and many times on
# a host busy with other work (the greeting took more than 30 s at load 17).
export E2E_WINEBOOT_TIMEOUT=1200 E2E_WAIT_SCALE=4
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mkdir -p /dev/pts /dev/shm
# devtmpfs has no /dev/fd: bash's process substitution needs it.
ln -sfn /proc/self/fd /dev/fd
ln -sfn /proc/self/fd/0 /dev/stdin
ln -sfn /proc/self/fd/1 /dev/stdout
ln -sfn /proc/self/fd/2 /dev/stderr
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -o remount,rw / 2>/dev/null
hostname movaly-guest32
ip link set lo up 2>/dev/null || busybox ifconfig lo 127.0.0.1 up 2>/dev/null

# PID 1 must reap orphans (Wine leaves many) and must never end on its own.
trap '' TERM INT HUP
cd /mnt/share
mkdir -p results
rm -rf "$MOVALY_WIN_BUILD_DIR"
[ -d win32 ] && cp -r win32 "$MOVALY_WIN_BUILD_DIR"
echo "guest32: up at $(cut -d' ' -f1 /proc/uptime) s"
while IFS=$'\t' read -r name cmd; do
  [ -n "$name" ] || continue
  start=$(cut -d' ' -f1 /proc/uptime)
  echo "guest32: begin $name"
  (cd /mnt/share && exec bash -c "$cmd") </dev/null >"results/$name.out" 2>&1
  rc=$?
  end=$(cut -d' ' -f1 /proc/uptime)
  echo "$rc" >"results/$name.rc"
  echo "$start $end" >"results/$name.time"
  echo "guest32: end $name rc=$rc in $(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.1f", b-a}') s"
done <commands
sync
echo "guest32: done at $(cut -d' ' -f1 /proc/uptime) s"
umount /mnt/share 2>/dev/null
mount -o remount,ro / 2>/dev/null
sync
busybox poweroff -f
