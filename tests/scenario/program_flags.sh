#!/usr/bin/env bash
# The program's debug views: a room that the run does not have is an error (exit 2, no screenshot), a room it
# has is shown (exit 0, a screenshot). Usage: program_flags.sh path/to/stillhouse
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
exit $failed
