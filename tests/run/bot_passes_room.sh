#!/bin/sh
# bot_passes_room.sh BIN SEED ROOM TEMPLATE: the bot plays the seed's run from the home screen as the soak
# plays it, slips and all, and must leave main room ROOM (the shipped TEMPLATE) alive - neither killed nor
# stuck there. A run that no longer gets that far (its layout or an earlier room changed) proves nothing of
# the room: it fails too, naming where the run ended, so that the case is given a seed that reaches it.
set -u
bin=$(realpath "$1") seed=$2 room=$3 template=$4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
(cd "$d" && "$bin" --headless --bot --seed "$seed" --time-limit 1100 --data-dir "$d/data") >"$d/out" 2>"$d/err"
lines=$(grep "^seed $seed room *$room $template " "$d/out")
if [ -z "$lines" ]; then
    echo "seed $seed never stood in room $room $template; the run's last room:"
    grep "^seed $seed " "$d/out" | tail -1
    exit 1
fi
if printf '%s\n' "$lines" | grep -q "died of\|STUCK"; then
    echo "seed $seed did not get out of room $room $template:"
    printf '%s\n' "$lines" | grep "died of\|STUCK"
    exit 1
fi
# Out by its exit door: a room further on, or the final door.
if ! grep -q "final door" "$d/out" &&
    ! grep "^seed $seed room" "$d/out" | awk -v r="$room" '$4 > r { found = 1 } END { exit !found }'; then
    echo "seed $seed never got past room $room $template:"
    grep "^seed $seed " "$d/out" | tail -2
    exit 1
fi
echo "seed $seed left room $room $template alive"
