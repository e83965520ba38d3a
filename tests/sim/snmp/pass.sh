#!/bin/sh
# snmpd "pass" handler for the printer's private objects. Answers a GET
# ("-g OID") from the table in the file "values" beside this script: one
# object a line, "OID TYPE VALUE", the value running to the end of the line.
# Objects not in the table are not served; nothing is writable. The first
# interface's hardware address (ifPhysAddress.1, which discovery asks every
# device for) is a made-up one where the table gives none: the agent runs
# no interface table of its own.
[ "$1" = "-g" ] || exit 0
while read -r oid type value; do
  if [ "$oid" = "$2" ]; then
    printf '%s\n%s\n%s\n' "$oid" "$type" "$value"
    exit 0
  fi
done < "$(dirname "$0")/values"
if [ "$2" = .1.3.6.1.2.1.2.2.1.6.1 ]; then
  printf '%s\noctet\n%s\n' "$2" "02 00 5E 10 00 11"
fi
exit 0
