#!/usr/bin/env bash
# Writes cmake/profile: the counts of what the bench and scripted matches run, which the release build optimises with
# (inlining, the layout of branches, hot and cold parts of functions). Compiles the game with counters in build/profile,
# plays with it, and keeps the counts of every object by its path inside the build folder.
# Run it again after large changes, and then cmake/hot_code.sh on the release build that uses the new counts.
#
#   cmake/profile.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${1:-$(nproc)}
build=$root/build/profile
counts=$build/counts

cmake -S "$root" --preset release -B "$build" -DPROFILE_RECORD="$counts" >/dev/null
cmake --build "$build" --parallel "$jobs" --target strandvoll_bench strandvoll_autoplay >/dev/null
rm -rf "$counts"

# What players run: the start, menus and matches of each mode, full and half rooms, a drawn match and served rooms, as
# the whole bench plays them, and the other two modes besides.
export STRANDVOLL_CONTENT=${STRANDVOLL_CONTENT:-$root/content}
"$build/bin/strandvoll_bench" >/dev/null 2>&1
for mode in deathmatch capture; do
  "$build/bin/strandvoll_autoplay" --mode "$mode" --participants 16 --seconds 60 --seed 1 >/dev/null 2>&1
done

rm -rf "$root/cmake/profile"
mkdir -p "$root/cmake/profile"
(cd "$counts" && find . -name '*.gcda' -print0 | xargs -0 cp --parents -t "$root/cmake/profile")
# Which compiler release took them: only that one reads them.
cp "$build/counting_compiler" "$root/cmake/profile/compiler"
# The builds that use the counts compile again when this digest changes.
(cd "$root/cmake/profile" && find . -name '*.gcda' | LC_ALL=C sort | xargs sha256sum >digest)
echo "profile.sh: $(grep -c . "$root/cmake/profile/digest") objects counted in cmake/profile"
