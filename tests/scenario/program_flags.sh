#!/usr/bin/env bash
# The program's debug views and starts: a room that the run does not have is an error (exit 2, no screenshot),
# a room it has is shown (exit 0, a screenshot). A run started at a room is played on from that room.
# Usage: program_flags.sh path/to/stillhouse
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # expected exit code, then the arguments
    local want="$1"
    shift
    rm -f "$work/shot.png"
    "$game" --headless --seed 1 --data-dir "$work/data" --screenshot "$work/shot.png" --at-frame 3 "$@" \
        >"$work/out" 2>&1
    local got=$?
    local shot=no
    [ -e "$work/shot.png" ] && shot=yes
    local want_shot=no
    [ "$want" = 0 ] && want_shot=yes
    if [ "$got" != "$want" ] || [ "$shot" != "$want_shot" ]; then
        echo "FAIL: $* exited $got (want $want), screenshot $shot (want $want_shot)"
        cat "$work/out"
        failed=1
    fi
    if [ "$want" = 2 ] && ! grep -q "there is no" "$work/out"; then
        echo "FAIL: $* gave no message naming the missing room"
        failed=1
    fi
}
check 2 --view-room 101
check 2 --view-trap-room 10
check 0 --view-room 1
check 0 --view-room 100
check 0 --view-trap-room 0
check 0 --view-trap-room 9
check 2 --start-room 101
check 0 --start-room 100

# The bot presses play on a run started at room 5 and plays there: ten seconds later the run stands in room
# 5 or beyond (from room 0 it could not have got there).
rm -rf "$work/data"
"$game" --headless --seed 1 --data-dir "$work/data" --start-room 5 --bot --frames 600 --dump-state \
    >"$work/out" 2>&1
position=$(python3 -c 'import json, sys; t = open(sys.argv[1]).read()
print(json.JSONDecoder().raw_decode(t[t.index("\n{") + 1:])[0]["room"]["position"])' "$work/out")
if [ "${position:-0}" -lt 5 ]; then
    echo "FAIL: --start-room 5 --bot ended in room ${position:-?}"
    tail -5 "$work/out"
    failed=1
fi
exit $failed
