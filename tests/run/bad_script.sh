#!/bin/sh
# Bad script lines name the file and line and exit 2; a failed expect says what it found and exits 1.
set -u
bin=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
check() {  # check <want exit> <want text> <script text>
    printf '%s\n' "$3" >"$d/s.script"
    "$bin" --headless --data-dir "$d/data" --script "$d/s.script" >"$d/out" 2>&1
    rc=$?
    if [ "$rc" != "$1" ] || ! grep -qF "$2" "$d/out"; then
        echo "script [$3]: exit $rc, wanted $1 with [$2]:"; cat "$d/out"; exit 1
    fi
}
check 2 "s.script:2: unknown command \"jump\"" "wait 1
jump 3"
check 2 "s.script:1: no key is named \"Foo\"" "press Foo"
check 2 "s.script:1: hold wants 2 arguments" "hold D"
check 2 "s.script:2: frame 3 is before frame 11" "wait 10
at 3 press E"
check 2 "s.script:1: cannot expect \"mood\"" "expect mood calm"
check 2 "s.script:1: wants a point on the 1920 x 1080 screen" "tap 5000 10"
check 2 "s.script:3: seed must come before the first command" "
wait 1
seed 4"
check 1 "s.script:2: expected room 3, found 0" "wait 2
expect room 3"
check 1 "expected screen none, found home" "wait 2
expect screen none"
echo ok
