#!/usr/bin/env bash
# Boots the 32-bit guest once, runs a list of commands in it one after
# another, collects their output and exit codes, and powers it off.
#
#   guest32-run.sh [--image DIR] [--share DIR] [--timeout SECONDS] [--persist]
#                  --cmd NAME 'COMMAND' [--cmd NAME 'COMMAND' ...]
#
# The commands run with bash as root in the guest, from the shared folder
# (/mnt/share in the guest; --share here, a new temporary folder by default),
# into which the harness (tests/e2e, tests/guest32) is copied; put the files
# a command needs there before. NAME.out, NAME.rc and NAME.time land in its
# results/ folder. The disk is used as a snapshot (nothing a run writes stays)
# unless --persist. A guest that has not powered off after the time-out is
# stopped, and the run fails with its console log.
# Exit: 0 all commands passed, 1 some failed, 2 the guest did not finish.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)

IMAGE= SHARE= TIMEOUT=1800 SNAPSHOT=-snapshot
names=() cmds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --image) IMAGE=$2; shift 2 ;;
    --share) SHARE=$2; shift 2 ;;
    --timeout) TIMEOUT=$2; shift 2 ;;
    --persist) SNAPSHOT=; shift ;;
    --cmd) names+=("$2"); cmds+=("$3"); shift 3 ;;
    *) echo "unknown argument: $1" >&2; exit 64 ;;
  esac
done
[ ${#names[@]} -gt 0 ] || { echo "nothing to run (--cmd NAME 'COMMAND')" >&2; exit 64; }
[ -n "$IMAGE" ] || IMAGE=$(bash "$SRC/scripts/guest32-image.sh" | tail -n 1)
for f in disk.img vmlinuz initrd; do
  [ -f "$IMAGE/$f" ] || { echo "no $f in $IMAGE" >&2; exit 2; }
done
if [ -z "$SHARE" ]; then
  SHARE=$(mktemp -d "${TMPDIR:-/tmp}/guest32-share.XXXXXX")
fi
mkdir -p "$SHARE/tests"
rm -rf "$SHARE/results" "$SHARE/tests/e2e" "$SHARE/tests/guest32"
mkdir -p "$SHARE/results"
cp -r "$SRC/tests/e2e" "$SRC/tests/guest32" "$SHARE/tests/"
cp "$SRC/tests/guest32/guest-main.sh" "$SHARE/guest-main.sh"
: >"$SHARE/commands"
for i in "${!names[@]}"; do
  printf '%s\t%s\n' "${names[$i]}" "${cmds[$i]}" >>"$SHARE/commands"
done

CONSOLE=$SHARE/console.log
start=$(date +%s)
set +e
# -smap: with SMAP exposed, QEMU 7.2's software emulation kills every Wine
# process with a kernel oops at Wine's user-mode iret.
timeout --kill-after=15 "$TIMEOUT" qemu-system-i386 -machine pc -accel tcg,thread=multi \
  -cpu max,-smap -smp 2 -m 2048 -display none -monitor none -serial "file:$CONSOLE" \
  -no-reboot -kernel "$IMAGE/vmlinuz" -initrd "$IMAGE/initrd" \
  -append "console=ttyS0 panic=-1 mitigations=off quiet" \
  -drive "file=$IMAGE/disk.img,format=raw,if=virtio,cache=unsafe" $SNAPSHOT \
  -virtfs "local,path=$SHARE,mount_tag=share,security_model=none,id=share" \
  -nic none </dev/null
qrc=$?
set -e
echo "guest32: guest ran $(($(date +%s) - start)) s"

done_line=$(grep -a 'guest32: done' "$CONSOLE" || true)
if [ $qrc -ne 0 ] || [ -z "$done_line" ]; then
  if [ $qrc -eq 124 ] || [ $qrc -eq 137 ]; then
    echo "guest32: the guest did not power off within $TIMEOUT s and was stopped" >&2
  else
    echo "guest32: the guest did not finish its list (qemu exit code $qrc)" >&2
  fi
  echo "--- console log ($CONSOLE), last 80 lines:" >&2
  tail -n 80 "$CONSOLE" | tr -d '\r' >&2
  exit 2
fi

rc=0
for name in "${names[@]}"; do
  r=$(cat "$SHARE/results/$name.rc" 2>/dev/null || echo missing)
  echo "guest32: $name exit code $r"
  [ "$r" = 0 ] || rc=1
done
exit $rc
