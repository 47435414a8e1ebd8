#!/bin/sh
# A hostile pass over the built programs: saves killed at random moments,
# hostile data and settings files, damaged ephemeris files, signals to the
# window program while its error box is up, and the fuzz targets. Prints
# what it tried and what held; exit status 1 when anything did not hold.
#
#   tools/red-team.sh BUILD [ROUNDS] [FUZZ_SECONDS]
#
# ROUNDS (default 50) sets the kills and the damaged files; FUZZ_SECONDS
# (default 0: skipped) runs tools/fuzz.sh for that long a target. The window
# part needs Xvfb and is skipped without it; ONLY_SIGNALS=1 runs that part
# alone.
set -u
[ $# -ge 1 ] || { echo "usage: $0 BUILD [ROUNDS] [FUZZ_SECONDS]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
rounds=${2:-50}
fuzz_seconds=${3:-0}
ephem="$build/apps/lunarcalc-ephem"
program="$build/apps/lunarcalc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUNARCALC_DATA_DIR="$root/data"
failures=0
fail() { echo "  FAILED: $*"; failures=$((failures + 1)); }

# Every process descended from the one given, as they stand now.
descendants() {
  for c in $(ps -o pid= --ppid "$1"); do
    echo "$c"
    descendants "$c"
  done
}

# A random number 0..$1-1 from the kernel's generator.
random() { echo $(( $(od -An -N4 -tu4 /dev/urandom) % $1 )); }

if [ -z "${ONLY_SIGNALS:-}" ]; then
echo "== killed saves of the site file ($rounds rounds)"
config="$work/config"
mkdir -p "$config"
for i in $(seq 1 "$rounds"); do
  XDG_CONFIG_HOME=$config "$ephem" site --set "$(random 90).$(random 1000),$(random 180).$(random 1000),$(random 900)" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "0.0$(random 10)$(random 10)"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
shown=$(XDG_CONFIG_HOME=$config "$ephem" site 2>&1)
case "$shown" in
  [0-9]*,[0-9]*,[0-9]* | "no site saved"*) echo "  the file reads back: $shown" ;;
  *) fail "after the kills the site file reads as: $shown" ;;
esac
XDG_CONFIG_HOME=$config "$ephem" site --set 50.85,4.35,60 >/dev/null 2>&1 || fail "a save after the kills failed"
left=$(find "$config/lunarcalc" -name '.site-*' | wc -l)
[ "$left" -eq 0 ] && echo "  no temporaries left after the next save" || fail "$left temporaries left after the next save"

echo "== hostile files"
hostile() {  # NAME EXPECTED_STATUS COMMAND...: one line on standard error, the status, within 20 s
  name=$1 expected=$2
  shift 2
  status=0
  (cd "$work/case" && timeout 20 "$@" >"$work/out" 2>"$work/err") || status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne "$expected" ] || [ "$lines" -gt 1 ]; then
    fail "$name: status $status, $lines lines on standard error: $(head -c 200 "$work/err")"
  else
    echo "  $name: status $status, $(head -c 120 "$work/err")"
  fi
}
mkdir -p "$work/case" "$work/data"
# Gazetteers: a FIFO, a directory, junk, invalid UTF-8, a giant name, a giant file.
rm -rf "$work/data"/*
mkfifo "$work/data/moon-nomenclature.csv"
LUNARCALC_DATA_DIR=$work/data hostile "gazetteer FIFO" 1 "$ephem" features plato
rm -f "$work/data/moon-nomenclature.csv"; mkdir "$work/data/moon-nomenclature.csv"
LUNARCALC_DATA_DIR=$work/data hostile "gazetteer directory" 1 "$ephem" features plato
rm -rf "$work/data/moon-nomenclature.csv"
head -c 65536 /dev/urandom >"$work/data/moon-nomenclature.csv"
LUNARCALC_DATA_DIR=$work/data hostile "gazetteer junk" 1 "$ephem" features plato
{ head -n 1 "$root/data/moon-nomenclature.csv"; printf 'Pl\377to,100,51.6,-9.4,Approved\n'; } >"$work/data/moon-nomenclature.csv"
LUNARCALC_DATA_DIR=$work/data "$ephem" features pl --format json >"$work/out" 2>"$work/err"
if LC_ALL=C.UTF-8 iconv -f UTF-8 -t UTF-8 "$work/out" >/dev/null 2>&1; then echo "  gazetteer invalid UTF-8: output stays UTF-8"; else fail "invalid UTF-8 reached the JSON output"; fi
{ head -n 1 "$root/data/moon-nomenclature.csv"; printf '%s,1,0,0,Approved\n' "$(head -c 3000000 /dev/zero | tr '\0' a)"; } >"$work/data/moon-nomenclature.csv"
start=$(date +%s)
LUNARCALC_DATA_DIR=$work/data timeout 20 "$ephem" events --from 2027-01-01T00:00 --count 1 --feature nosuchname >/dev/null 2>&1
echo "  gazetteer giant name: an unknown-name lookup took $(( $(date +%s) - start )) s"
truncate -s 3G "$work/data/moon-nomenclature.csv"
LUNARCALC_DATA_DIR=$work/data hostile "gazetteer of 3 GiB" 1 "$ephem" features plato
rm -rf "$work/data"/*
# Settings files in the current directory.
printf '99999,"x"\r\n' >"$work/case/MARELO.DAT"
hostile "settings zone 99999" 2 "$ephem" phases --from 2027-01-01T00:00 --count 1
rm -f "$work/case/MARELO.DAT"; mkfifo "$work/case/MARELO.DAT"
hostile "settings FIFO" 2 "$ephem" phases --from 2027-01-01T00:00 --count 1
rm -f "$work/case/MARELO.DAT"; head -c 100000 /dev/zero | tr '\0' 9 >"$work/case/MARELO.DAT"
hostile "settings one long line" 2 "$ephem" phases --from 2027-01-01T00:00 --count 1
rm -f "$work/case/MARELO.DAT"
# Site files.
mkdir -p "$work/siteconf/lunarcalc"
printf '91,0,0\n' >"$work/siteconf/lunarcalc/site"
XDG_CONFIG_HOME=$work/siteconf hostile "site out of range" 2 "$ephem" sky --from 2027-01-01
head -c 5000 /dev/urandom >"$work/siteconf/lunarcalc/site"
XDG_CONFIG_HOME=$work/siteconf hostile "site junk" 2 "$ephem" sky --from 2027-01-01
rm -rf "$work/siteconf"

echo "== damaged ephemeris files ($rounds rounds)"
ephe=/usr/share/libswe/ephe
if [ -r "$ephe/semo_18.se1" ] && [ -r "$ephe/sepl_18.se1" ]; then
  wrong=0 refused=0 right=0
  for i in $(seq 1 "$rounds"); do
    d="$work/ephe"
    rm -rf "$d"; mkdir -p "$d"
    cp "$ephe/semo_18.se1" "$ephe/sepl_18.se1" "$d/"
    f="$d/$( [ "$(random 2)" -eq 0 ] && echo semo_18.se1 || echo sepl_18.se1)"
    size=$(stat -c %s "$f")
    if [ "$(random 4)" -eq 0 ]; then
      truncate -s "$(random "$size")" "$f"
    else
      for k in 1 2 3 4; do
        printf "\\$(printf %o "$(random 256)")" | dd of="$f" bs=1 seek="$(random "$size")" conv=notrunc 2>/dev/null
      done
    fi
    year=$((1800 + $(random 600)))
    status=0
    SE_EPHE_PATH=$d timeout 60 "$ephem" table --from "$year-06-09T00:00" --count 30 --step 24:00:00 --zone 0 \
      --format csv >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -ne 0 ]; then
      refused=$((refused + 1))
    elif awk -F, 'NR > 1 && ($14 < 350000 || $14 > 410000 || $10 > 10 || $10 < -10 || $11 > 10 || $11 < -10) { bad = 1 } END { exit !bad }' "$work/out"; then
      wrong=$((wrong + 1))
      fail "damaged $(basename "$f") (year $year) gave out-of-bounds values with status 0"
    else
      right=$((right + 1))
    fi
  done
  echo "  refused $refused, in bounds $right, out of bounds with status 0: $wrong"
else
  echo "  skipped: no ephemeris files in $ephe"
fi

fi
echo "== signals while the error box is up"
if command -v Xvfb >/dev/null 2>&1 && [ -x "$program" ]; then
  display=:$((90 + $(random 9)))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  for sig in HUP QUIT TERM INT USR1 ALRM KILL BOX; do
    dir="$work/box-$sig"
    mkdir -p "$dir"
    # The program's output goes to a pipe whose reader ends only when every
    # process holding the pipe has closed it, as a reader of a terminal
    # program's output would. No MARELO.DAT: the error box comes up.
    mkfifo "$dir/pipe"
    cat "$dir/pipe" >"$dir/out" &
    reader=$!
    (cd "$dir" && DISPLAY=$display SDL_VIDEODRIVER=x11 exec "$program" >"$dir/pipe" 2>&1) &
    pid=$!
    sleep 2
    family=$(descendants "$pid")
    if [ "$sig" = BOX ]; then
      # The box process itself is killed: the program must end too.
      for child in $(ps -o pid= --ppid "$pid"); do kill -9 "$child" 2>/dev/null; done
    else
      kill -s "$sig" "$pid" 2>/dev/null
    fi
    closed=no
    for t in $(seq 1 30); do
      if ! kill -0 "$reader" 2>/dev/null; then closed=yes; break; fi
      sleep 0.1
    done
    if [ "$closed" = yes ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "  $sig: the program and its box ended, their output closed"
    else
      fail "$sig: 3 s after, the output is still held open"
    fi
    for p in $pid $family $reader; do kill -9 "$p" 2>/dev/null; done
    wait "$pid" "$reader" 2>/dev/null
  done
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
else
  echo "  skipped: no Xvfb or no window program"
fi

if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz targets, $fuzz_seconds s each"
  "$root/tools/fuzz.sh" "$fuzz_seconds" || fail "a fuzz target crashed"
fi

[ "$failures" -eq 0 ] && { echo "everything held"; exit 0; }
echo "$failures checks did not hold"
exit 1
