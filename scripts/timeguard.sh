#!/usr/bin/env bash
# timeguard.sh <builddir>: runs that build's test programs (ctest) again with the machine's
# clock moved more than a year ahead and the time zone set, once per instant below, through
# libfaketime. File times and the monotonic clock stay real. Every run must pass: a test
# stands on its own known instant and never on the machine's date or zone.
#
# Each instant is "local time with its UTC offset@zone"; the offset picks the pass through
# a repeated hour. VEK_TIMEGUARD replaces the list, instants separated by ";", e.g.
#   VEK_TIMEGUARD="2029-03-11 03:00:30 -0700@America/Los_Angeles" bash scripts/timeguard.sh build
set -euo pipefail
build="${1:?usage: timeguard.sh <builddir>}"

# The n-th Sunday of a month, as yyyy-mm-dd.
nth_sunday() {
  local year=$1 month=$2 n=$3 day
  for day in $(seq $(((n - 1) * 7 + 1)) $((n * 7))); do
    if [ "$(date -d "$year-$month-$day" +%u)" = 7 ]; then
      printf '%d-%02d-%02d' "$year" "$month" "$day"
      return
    fi
  done
}

# The year after next, so every instant lies more than a year ahead on whatever day this runs.
year=$(($(date +%Y) + 2))
default_instants=(
  # Just after the spring-forward change (02:00 AST becomes 03:00 ADT, second Sunday of March).
  "$(nth_sunday "$year" 3 2) 03:00:30 -0300@America/Halifax"
  # Inside the repeated hour of the fall-back day (first Sunday of November), its first pass.
  "$(nth_sunday "$year" 11 1) 01:30:00 -0300@America/Halifax"
  # A minute before midnight on the last day of a year.
  "$year-12-31 23:59:00 -0400@America/Halifax"
)
instants=("${default_instants[@]}")
if [ -n "${VEK_TIMEGUARD:-}" ]; then
  IFS=';' read -r -a instants <<<"$VEK_TIMEGUARD"
fi

lib=""
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 \
  /usr/local/lib/faketime/libfaketime.so.1; do
  if [ -f "$candidate" ]; then
    lib="$candidate"
    break
  fi
done
if [ -z "$lib" ]; then
  echo "timeguard.sh: libfaketime not found: install the faketime package (scripts/setup.sh)" >&2
  exit 1
fi

failed=0
for instant in "${instants[@]}"; do
  at="${instant%@*}"
  zone="${instant##*@}"
  target=$(date -d "$at" +%s)
  offset=$((target - $(date +%s)))
  echo "timeguard.sh: $(TZ="$zone" date -d "@$target" '+%F %T %Z') in $zone"
  if ! TZ="$zone" FAKETIME="$(printf "%+d" "$offset")" LD_PRELOAD="$lib" NO_FAKE_STAT=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"; then
    echo "timeguard.sh: FAILED at $at in $zone" >&2
    failed=1
  fi
done
exit "$failed"
