#!/bin/sh
# Writes MARELO.DAT in the current directory when there is none: the
# machine's current UTC offset in hours and the city of its time-zone name,
# else 0 and Greenwich. An existing file is never touched.
set -eu
[ -e MARELO.DAT ] && exit 0

offset=$(date +%z)                      # e.g. +0530, -0400
sign=$(printf %s "$offset" | cut -c1)
hh=$(printf %s "$offset" | cut -c2-3)
mm=$(printf %s "$offset" | cut -c4-5)
zone=$(awk -v h="$hh" -v m="$mm" -v s="$sign" 'BEGIN { v = h + m / 60; if (s == "-" && v != 0) v = -v; printf "%g", v }')

name=""
if [ -n "${TZ:-}" ]; then name=$TZ
elif [ -r /etc/timezone ]; then name=$(head -n 1 /etc/timezone)
elif [ -L /etc/localtime ]; then name=$(readlink /etc/localtime | sed 's|.*zoneinfo/||')
fi
city=$(printf %s "$name" | sed 's|^:||; s|.*/||; s|_| |g' | tr -d '"' | cut -c1-15)
case "$name" in
  */*) ;;           # Region/City: keep the city
  *) city="" ;;     # UTC, Etc, an offset or nothing: no city to show
esac
case "$name" in Etc/*) city="" ;; esac
[ -n "$city" ] || city="Greenwich"

printf '%s,"%s"\r\n' "$zone" "$city" > MARELO.DAT
echo "Created MARELO.DAT: time zone $zone, place $city"
