#!/bin/sh
# Writes MARELO.DAT in the current directory when there is none: the
# machine's current UTC offset in hours and the city of its time-zone name,
# else 0 and Greenwich. An existing file, or a symbolic link of that name
# even when it points nowhere, is never touched or followed.
set -eu
me=${0##*/}
if [ -L MARELO.DAT ] && [ ! -e MARELO.DAT ]; then
  echo "$me: MARELO.DAT in $(pwd) is a symbolic link to nothing; remove it, or let it point to a settings file" >&2
  exit 1
fi
[ -e MARELO.DAT ] && exit 0

offset=$(date +%z)                      # e.g. +0530, -0400
sign=$(printf %s "$offset" | cut -c1)
hh=$(printf %s "$offset" | cut -c2-3)
mm=$(printf %s "$offset" | cut -c4-5)
zone=$(awk -v h="$hh" -v m="$mm" -v s="$sign" 'BEGIN { v = h + m / 60; if (s == "-" && v != 0) v = -v; printf "%g", v }')

name=""
if [ -n "${TZ:-}" ]; then name=${TZ#:}
elif [ -r /etc/timezone ]; then name=$(head -n 1 /etc/timezone)
elif [ -L /etc/localtime ]; then name=$(readlink /etc/localtime)
fi
case "$name" in */zoneinfo/*) name=${name##*/zoneinfo/} ;; esac  # a zone file's path
# Only a tz database name, Region/City in letters, digits, "_", "-" and "+",
# gives a city: anything else (a POSIX rule, UTC, an offset, a stray
# newline, quote or control character) gives none.
city=""
case "$name" in
  Etc/* | */ | /* | *[!A-Za-z0-9_+/-]*) ;;
  */*) city=$(printf %s "${name##*/}" | tr _ ' ' | cut -c1-15) ;;
esac
[ -n "$city" ] || city="Greenwich"

# The calculator and the planner's classic model take zones strictly
# between -13 and +13 hours; Tonga (+13) and the Line Islands (+14) lie
# outside, so their settings start at Greenwich.
if awk -v z="$zone" 'BEGIN { exit !(z <= -13 || z >= 13) }'; then
  echo "$me: the machine's UTC offset, $zone h, lies outside the zones lunarcalc takes (more than -13, less than +13); using 0 (Greenwich) instead" >&2
  zone=0
  city="Greenwich"
fi

# noclobber: the file is created only where nothing of its name exists.
if ! (set -C && printf '%s,"%s"\r\n' "$zone" "$city" > MARELO.DAT) 2>/dev/null; then
  echo "$me: cannot create MARELO.DAT in $(pwd)" >&2
  exit 1
fi
echo "Created MARELO.DAT: time zone $zone, place $city"
