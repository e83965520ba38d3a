#!/bin/sh
# Whether the tests that need root can build their private networks here:
# network and mount namespaces of their own (CAP_SYS_ADMIN) with a tmpfs
# mounted and a pair of links made in them (CAP_NET_ADMIN). Decided by
# trying, in namespaces that end with the try, not by reading capability
# bits: a container engine runs root without those two by default, and a
# seccomp or AppArmor profile may refuse what the bits allow.
# Exits 0 where they can; elsewhere prints why not, on one line, and exits
# 77, the tests' "skipped".
PATH=$PATH:/usr/sbin:/sbin
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root to make network namespaces"
  exit 77
fi
for tool in unshare ip mount; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
done
if ! said=$(unshare --net --mount sh -c 'mount -t tmpfs probe /run && ip link add probe0 type veth peer name probe1' 2>&1); then
  echo "cannot make network namespaces with links in them here (root without CAP_SYS_ADMIN or CAP_NET_ADMIN, as in a container): $(echo "$said" | head -n 1)"
  exit 77
fi
