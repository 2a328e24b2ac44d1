#!/usr/bin/env bash
# The program refuses what it cannot work with before it plays: exit code 2 and a line saying why.
#   program_args.sh path/to/stillhouse
set -uo pipefail
program="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/a-file"
failed=0

# expect CODE TEXT [ENV=VALUE ...] -- ARGS...
expect() {
  local code="$1" text="$2"
  shift 2
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  out="$(env "${env[@]}" "$program" "$@" 2>&1)"
  got=$?
  if [ "$got" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: ${env[*]} stillhouse $*: exit $got (want $code), output lacks \"$text\":"
    echo "$out" | head -5
    failed=1
  fi
}

expect 2 "the data folder $scratch/a-file cannot be used" -- --headless --frames 1 --data-dir "$scratch/a-file"
expect 2 "cannot be created" -- --headless --frames 1 --data-dir "$scratch/a-file/below"
expect 2 "the data folder $scratch/a-file cannot be used" "STILLHOUSE_DATA_DIR=$scratch/a-file" -- --headless --frames 1
expect 2 "--screenshot wants a file name" -- --headless --screenshot ""
expect 2 "--start-room wants a room number of 1 or more" -- --headless --start-room 0
expect 2 "--start-room wants a room number of 1 or more" -- --headless --start-room two
expect 2 "--start-room begins a run of its own" -- --headless --start-room 3 --view-room 2
expect 2 "--heedless goes with --bot" -- --headless --heedless
expect 2 "--heedless-of goes with --bot" -- --headless --heedless-of RoomMonster_Seek
expect 2 "--heedless-of: no warning of a kind \"Ghost\"" -- --headless --bot --heedless-of RoomMonster_Seek,Ghost
expect 2 "--heedless-of: no warning of a kind \"\"" -- --headless --bot --heedless-of Spider,
expect 2 "--time-limit goes with --bot" -- --headless --time-limit 60
expect 2 "--time-limit wants a number of seconds of 1 or more, not 0" -- --headless --bot --time-limit 0
expect 2 "--time-limit wants a number of seconds of 1 or more, not soon" -- --headless --bot --time-limit soon
# A bot run past its wall-clock limit ends as failed, saying so with its seed.
expect 1 "seed 1 out of time" -- --headless --bot --seed 1 --time-limit 1 --data-dir "$scratch/bot"
# Kinds go by the names the room lines print them by, the bone fire too.
expect 1 "seed 1 out of time" -- --headless --bot --seed 1 --heedless-of BlackHand,BoneFire --time-limit 1 --data-dir "$scratch/bot2"
for variable in STILLHOUSE_DATA_DIR STILLHOUSE_RESOURCES STILLHOUSE_ASSETS; do
  expect 0 "$variable" -- --help
done
exit "$failed"
