#!/bin/sh
# The layer check itself: it refuses an upward include (naming file and line), a folder it has no layer for,
# and passes includes of the same and lower folders, system headers and an include mentioned in a comment.
set -u
check=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/src/core" "$d/src/rooms"
printf '#include "core/A.h"\n#include "platform/Math.h"\n#include <vector>\n// #include "run/GamePlay.h"\n' >"$d/src/rooms/Ok.h"
printf '#pragma once\n' >"$d/src/core/A.h"
if ! out=$("$check" "$d/src") ; then echo "downward includes refused:"; echo "$out"; exit 1; fi
printf '#pragma once\n\n  #  include "rooms/Ok.h"\n' >"$d/src/core/Up.cpp"
out=$("$check" "$d/src") && { echo "an upward include passed"; exit 1; }
echo "$out" | grep -q "src/core/Up.cpp:3: core/ includes rooms/" || { echo "no file and line in:"; echo "$out"; exit 1; }
rm "$d/src/core/Up.cpp"
mkdir "$d/src/extras"
out=$("$check" "$d/src") && { echo "a folder without a layer passed"; exit 1; }
echo "$out" | grep -q "extras" || { echo "the unknown folder is not named in:"; echo "$out"; exit 1; }
exit 0
