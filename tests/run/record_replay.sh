#!/bin/sh
# A session driven by a script is recorded, replayed to the same digest; an edited recording drifts.
set -u
bin=$1 script=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$bin" --headless --data-dir "$d/a" --script "$script" --record "$d/run.rec" >"$d/rec.out" 2>&1 || { cat "$d/rec.out"; exit 1; }
"$bin" --headless --replay "$d/run.rec" >"$d/rep.out" 2>&1 || { echo "replay failed:"; cat "$d/rep.out"; exit 1; }
grep -q "as recorded" "$d/rep.out" || { cat "$d/rep.out"; exit 1; }
# Without the tap on play the player never leaves the home screen: the digest differs and the replay says so.
grep -v '^pointer ' "$d/run.rec" >"$d/moved.rec"
if "$bin" --headless --replay "$d/moved.rec" >"$d/drift.out" 2>&1; then echo "a changed recording replayed clean"; exit 1; fi
grep -q "drifted" "$d/drift.out" || { cat "$d/drift.out"; exit 1; }
echo ok
