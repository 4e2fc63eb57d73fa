#!/usr/bin/env bash
# Writes cmake/hot_code.txt: the code that a match runs, hottest first, which the release link lays out together so
# that a frame touches fewer lines and pages of code. Counts one scripted match with callgrind, from the round's start.
# Run it again after large changes, after cmake/profile.sh, on a release build that uses its counts (the names and
# sections of the functions follow what the link made of them); a name that no longer exists is passed over, and new
# code is only laid out later.
#
#   cmake/hot_code.sh [BUILD_DIR]   (default build/release, which must hold bin/strandvoll_autoplay)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
program=$build/bin/strandvoll_autoplay
[[ -x $program ]] || {
  echo "hot_code.sh: build strandvoll_autoplay in $build first" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The part before the first round is loading and menus; only what follows it is kept, from the one call that fights the
# match. The counts may inline that call's callers, so it is named whole, and a run that did not part once at it is
# refused rather than laid out from the wrong part. The program may not start itself again to ask for large pages,
# which valgrind cannot follow.
GLIBC_TUNABLES=glibc.malloc.hugetlb=0 valgrind --tool=callgrind --demangle=no --dump-before='*ScriptedPlayer5FightEv' \
  --callgrind-out-file="$work/counts" "$program" --mode team --participants 16 --seconds 20 --seed 1 >/dev/null 2>&1
parts=$(find "$work" -name 'counts.*' | wc -l)
[[ $parts -eq 1 ]] || {
  echo "hot_code.sh: the run parted $parts times at the start of the fight instead of once" >&2
  exit 1
}

# A function is kept when it ran at least once in about every dozen frames, or did much work. Those that run every
# frame come first, then the rest, each by the instructions it ran. Clones keep their suffix (.part.0, .isra.0), which
# is also the name of their section.
awk -v program="$(basename "$program")" '
  function named(text, table,    id, rest) {
    if (match(text, /^\([0-9]+\)/) == 0) return text
    id = substr(text, 2, RLENGTH - 2)
    rest = substr(text, RLENGTH + 1)
    if (rest != "") table[id] = substr(rest, 2)
    return table[id]
  }
  /^ob=/ { object = named(substr($0, 4), objects); next }
  /^cob=/ { named(substr($0, 5), objects); next }
  /^fn=/ { function_ = named(substr($0, 4), names); sub(/\x27[0-9]+$/, "", function_); mine[function_] = index(object, program) > 0; next }
  /^cfn=/ { callee = named(substr($0, 5), names); sub(/\x27[0-9]+$/, "", callee); next }
  /^calls=/ { split(substr($0, 7), parts, " "); calls[callee] += parts[1]; inclusive = 1; next }
  /^[0-9+*-]/ { if (inclusive) inclusive = 0; else cost[function_] += $2; next }
  END {
    for (name in cost) {
      if (!mine[name] || (calls[name] < 100 && cost[name] < 100000)) continue
      every = calls[name] >= 1200 ? 1 : 0
      # A function that the profile found hot lies in a section of that prefix.
      printf "%d %d .text.hot.%s\n%d %d .text.%s\n", every, cost[name], name, every, cost[name], name
      # A complete constructor or destructor that equals the base object version lies in the section of that version.
      alias = name
      if (sub(/C1E/, "C2E", alias) || sub(/C1I/, "C2I", alias) || sub(/D1E/, "D2E", alias))
        printf "%d %d .text.hot.%s\n%d %d .text.%s\n", every, cost[name], alias, every, cost[name], alias
    }
  }
' "$work/counts" | sort -s -k1,1nr -k2,2nr | cut -d' ' -f3 >"$root/cmake/hot_code.txt"
echo "hot_code.sh: $(wc -l <"$root/cmake/hot_code.txt") functions in cmake/hot_code.txt"
