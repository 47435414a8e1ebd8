#!/usr/bin/env python3
"""Compares the planner's time zones with Python's zoneinfo over the same
zone files (/usr/share/zoneinfo): the offset at every 3 hours of UTC from
1900 to 2100 and a second either side of every change, and the UTC instant
of every 3 hours of wall-clock time and of the wall-clock times a second
either side of each change's ends, skipped and repeated ones included (a
repeated time is its first occurrence). The planner answers through
zone-probe (tools/zone-probe), which uses its TimeZone.

Usage: tools/compare-zones.py ZONE_PROBE"""

import subprocess
import sys
import zoneinfo
from concurrent.futures import ProcessPoolExecutor
from datetime import datetime, timedelta, timezone

ZONES = [
    "America/New_York", "America/Los_Angeles", "America/Chicago", "America/St_Johns", "America/Havana",
    "America/Nuuk", "America/Sao_Paulo", "America/Santiago", "America/Caracas", "Europe/London",
    "Europe/Berlin", "Europe/Dublin", "Europe/Lisbon", "Europe/Moscow", "Africa/Casablanca",
    "Africa/Cairo", "Asia/Jerusalem", "Asia/Tehran", "Asia/Kolkata", "Asia/Kathmandu",
    "Asia/Shanghai", "Asia/Tokyo", "Australia/Sydney", "Australia/Adelaide", "Australia/Lord_Howe",
    "Australia/Eucla", "Pacific/Auckland", "Pacific/Chatham", "Pacific/Apia", "Pacific/Kiritimati",
]
FROM = -2208988800  # 1900-01-01T00:00:00Z, seconds from 1970
TO = 4102444800     # 2100-01-01T00:00:00Z
STEP = 3 * 3600
EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)
NAIVE_EPOCH = datetime(1970, 1, 1)


def offset_at(tz, t):
    return int((EPOCH + timedelta(seconds=t)).astimezone(tz).utcoffset().total_seconds())


def local_lookup(tz, wall):
    """The first UTC instant of a wall-clock time, or None in a gap; and
    whether the clocks show it twice."""
    naive = NAIVE_EPOCH + timedelta(seconds=wall)
    first = int(naive.replace(tzinfo=tz).utcoffset().total_seconds())
    second = int(naive.replace(tzinfo=tz, fold=1).utcoffset().total_seconds())
    utc = wall - first
    if offset_at(tz, utc) != first:
        return None, False
    return utc, second != first and offset_at(tz, wall - second) == second


def changes_of(tz):
    found = []
    previous = offset_at(tz, FROM)
    for a in range(FROM, TO, STEP):
        following = offset_at(tz, a + STEP)
        if following != previous:
            lo, hi = a, a + STEP
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset_at(tz, mid) == previous:
                    lo = mid
                else:
                    hi = mid
            found.append(hi)
        previous = following
    return found


def ask(probe, questions):
    text = "".join(q + "\n" for q in questions)
    done = subprocess.run([probe], input=text, capture_output=True, text=True, check=True)
    return done.stdout.splitlines()


def compare_zone(probe, name):
    zoneinfo.reset_tzpath(to=["/usr/share/zoneinfo"])
    tz = zoneinfo.ZoneInfo(name)
    answers = ask(probe, ["zone " + name, f"t {FROM} {TO}"])
    if answers[0] != "ok":
        return name, {"mismatches": [f"{name}: {answers[0]}"]}
    changes = sorted(set(changes_of(tz)) | {int(a) for a in answers[1:-1]})
    utc = list(range(FROM, TO + 1, STEP)) + [t + d for t in changes for d in (-1, 0, 1)]
    walls = list(range(FROM, TO + 1, STEP))
    for t in changes:
        for offset in (offset_at(tz, t - 1), offset_at(tz, t)):
            walls += [t + offset + d for d in (-1, 0, 1)]
    answers = ask(probe, ["zone " + name] + [f"u {t}" for t in utc] + [f"l {w}" for w in walls])[1:]
    figures = {"changes": len(changes), "offsets": len(utc), "walls": len(walls), "gaps": 0, "repeated": 0,
               "mismatches": []}
    for t, answer in zip(utc, answers[:len(utc)]):
        expected = offset_at(tz, t)
        if int(answer) != expected:
            figures["mismatches"].append(f"{name} offset at {EPOCH + timedelta(seconds=t)}: {answer}, zoneinfo {expected}")
    for w, answer in zip(walls, answers[len(utc):]):
        expected, repeated = local_lookup(tz, w)
        figures["gaps"] += expected is None
        figures["repeated"] += repeated
        if answer != ("gap" if expected is None else str(expected)):
            figures["mismatches"].append(
                f"{name} wall clock {NAIVE_EPOCH + timedelta(seconds=w)}: {answer}, zoneinfo {expected}")
    return name, figures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    probe = sys.argv[1]
    total = {"changes": 0, "offsets": 0, "walls": 0, "gaps": 0, "repeated": 0}
    mismatches = []
    with ProcessPoolExecutor(max_workers=4) as pool:
        for name, figures in pool.map(compare_zone, [probe] * len(ZONES), ZONES):
            mismatches += figures["mismatches"]
            if "offsets" not in figures:
                continue
            for key in total:
                total[key] += figures[key]
            print(f"{name}: {figures['changes']} changes, {figures['offsets']} offsets, {figures['walls']} wall-clock "
                  f"times ({figures['gaps']} skipped, {figures['repeated']} repeated), "
                  f"{len(figures['mismatches'])} mismatches")
    for m in mismatches[:50]:
        print(m)
    print(f"{len(ZONES)} zones: {total['changes']} changes, {total['offsets']} offsets and {total['walls']} wall-clock "
          f"times compared ({total['gaps']} skipped, {total['repeated']} repeated): {len(mismatches)} mismatches")
    sys.exit(1 if mismatches else 0)


if __name__ == "__main__":
    main()
