#!/usr/bin/env bash
# The library targets depend on each other one way only: configures the
# project into a scratch tree with CMake's dependency graph and fails when
# the graph has a loop (tsort names the targets in it).
#   check_cycles.sh SOURCE_DIR SCRATCH_DIR [CMAKE_OPTION...]
set -euo pipefail
src=$1
scratch=$2
shift 2
rm -rf "$scratch"
cmake -S "$src" -B "$scratch" -G Ninja -DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_BENCH=OFF \
  -DDRILL_BUILD_FUZZ=OFF "$@" --graphviz="$scratch/targets.dot" >/dev/null
dot=$scratch/targets.dot
# "nodeN" [ label = "NAME" ...] and "nodeA" -> "nodeB": the edges as name pairs.
edges=$(awk '
  /\[ *label *= *"/ { match($0, /"node[0-9]+"/); id = substr($0, RSTART, RLENGTH)
                      match($0, /label *= *"[^"]*"/); l = substr($0, RSTART, RLENGTH)
                      sub(/label *= *"/, "", l); sub(/"$/, "", l); name[id] = l; next }
  / -> /            { split($0, p, / -> /); a = p[1]; b = p[2]
                      gsub(/[ \t]/, "", a); sub(/[ \t;].*/, "", b); gsub(/[ \t]/, "", b)
                      from[++n] = a; to[n] = b }
  END { for (i = 1; i <= n; ++i) print name[from[i]], name[to[i]] }' "$dot")
count=$(printf '%s\n' "$edges" | grep -c . || true)
if [ "$count" -eq 0 ]; then
  echo "no dependencies found in $dot"
  exit 1
fi
if ! printf '%s\n' "$edges" | tsort >/dev/null 2>"$scratch/tsort.err"; then
  echo "the library targets depend on each other in a loop:"
  cat "$scratch/tsort.err"
  exit 1
fi
echo "$count dependencies, no loop"
