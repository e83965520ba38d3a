#!/bin/sh
# The probe that decides whether the tests needing root can build their
# private networks: it says no, with its reason and exit status 77, for a
# normal user and for root without the right to make namespaces or links,
# as a container runs it. Those cases are made here with setpriv (dropping
# the capability from the bounding and inheritable sets, so the probe's
# programs never hold it). Exits 77 where it cannot make them: not root.
probe=$(dirname "$0")/private_network_probe.sh
failures=0 passed=0
expect_refusal() {  # CASE WORDS_OF_THE_REASON COMMAND...
  name=$1 words=$2
  shift 2
  said=$("$@" "$probe")
  status=$?
  if [ "$status" -eq 77 ] && echo "$said" | grep -qF -- "$words"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $name: status $status, said: $said"
    failures=$((failures + 1))
  fi
}

if [ "$(id -u)" -ne 0 ]; then
  expect_refusal "a normal user" "needs root"
  echo "skipped: root's cases need root"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi
setpriv --bounding-set=-sys_admin -- true 2>/dev/null || {
  echo "skipped: setpriv cannot drop capabilities here"; exit 77
}
expect_refusal "a normal user" "needs root" setpriv --reuid=65534 --regid=65534 --clear-groups --
for dropped in -sys_admin -net_admin -sys_admin,-net_admin; do
  expect_refusal "root without $dropped" "cannot make network namespaces" \
    setpriv --inh-caps="$dropped" --bounding-set="$dropped" --
done
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
