#!/bin/busybox sh
# The initrd's init in the 32-bit guest: loads the disk, ext4 and 9p modules,
# mounts the disk and the shared folder, and hands over to the shared
# folder's guest-main.sh as the guest's first process.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r m; do
  insmod "/mods/$m" || echo "initrd: insmod $m failed"
done </mods/order
i=0
while [ ! -b /dev/vda ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
mount -t ext4 /dev/vda /newroot || { echo "initrd: cannot mount the disk"; poweroff -f; }
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 share /newroot/mnt/share ||
  { echo "initrd: cannot mount the shared folder"; poweroff -f; }
umount /proc /sys
mount --move /dev /newroot/dev
exec switch_root /newroot /bin/bash /mnt/share/guest-main.sh
