#!/bin/sh
# The soak's tally over a small folder of runs: a room the bot ran through from the seeker and came back to,
# and a main room it came back to from its trap room, count once - in the rooms entered of their group and in
# the rooms survived of the kinds met there; the furthest room of each seed is listed, and a run killed by
# the backstop is named with its last room line.
set -u
tally=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
cat >"$d/groups" <<'G'
group 0 "the way in", rooms 0-1: no monster
group 1 "the chase", rooms 2-4: the seeker
G
cat >"$d/log.1" <<'L'
seed 1 room    0 foyer         7.1 s  used Table1
seed 1 room    1 hall_a1       6.8 s  ran from the seeker  | met RoomMonster_Seek
seed 1 room    2 hall_b3       3.4 s  ran on through the next door  | met RoomMonster_Seek
seed 1 room    3 hall_a2       4.8 s  lost the seeker, went back to the room it ran through
seed 1 room    2 hall_b3      14.0 s  used Table1  | met RoomMonster_Seek
seed 1 room    3 hall_a2       9.0 s  used Table1
seed 1 trap    3 cellar_5     11.5 s  took Lockpick
seed 1 room    3 hall_a2       2.6 s  -
seed 1 room    4 hall_b4       5.5 s  used Table1, died of RoomMonster_Rush  | met RoomMonster_Rush
bot summary: 1 run(s), 4 rooms passed, 1 trap rooms visited, 0 run(s) won, 1 death(s), 0 stuck room(s), 90 game seconds, 5400 frames
  slowest frame: 3.20 ms (seed 1, room 2 hall_b3)
  died by RoomMonster_Rush: 1
L
cat >"$d/log.2" <<'L'
seed 2 room    0 foyer         7.1 s  used Table1
seed 2 room    1 hall_a1       6.0 s  died of RoomMonster_Rush  | met RoomMonster_Rush
bot summary: 1 run(s), 1 rooms passed, 0 trap rooms visited, 0 run(s) won, 1 death(s), 0 stuck room(s), 20 game seconds, 1200 frames
  slowest frame: 2.10 ms (seed 2, room 0 foyer)
L
printf 'seed 3 room    0 foyer         7.1 s  used Table1\n' >"$d/log.3"
: >"$d/err.1"; : >"$d/err.2"; : >"$d/err.3"
echo 0 >"$d/rc.1"; echo 0 >"$d/rc.2"; echo 137 >"$d/rc.3"
echo "51200 40.0" >"$d/time.1"; echo "40960 12.5" >"$d/time.2"; echo "30720 720.0" >"$d/time.3"
out=$(python3 "$tally" "$d" 3 1 600) || { echo "the tally failed:"; echo "$out"; exit 1; }
status=0
for want in \
  "soak: 3 seeds, 5 rooms passed, 0 won, 2 deaths, 0 stuck, 1 failed runs; peak memory 50 MB, slowest frame 3.2 ms (seed 1, room 2 hall_b3), slowest run 720.0 s" \
  "  furthest room: median 1, lowest 0 (seed 3); by seed: 1:4 2:1 3:0" \
  "  RoomMonster_Rush: 0 rooms survived, 2 deaths" \
  "  RoomMonster_Seek: 2 rooms survived, 0 deaths" \
  "  deaths in group 0-1 the way in: 1 of 5 rooms entered" \
  "  deaths in group 2-4 the chase: 1 of 3 rooms entered" \
  "  no answer: seed 3 killed after 720 s of wall clock; its last room line: seed 3 room    0 foyer         7.1 s  used Table1"
do
  printf '%s\n' "$out" | grep -qxF -- "$want" || { echo "no line: $want"; status=1; }
done
[ $status -eq 0 ] || { echo "the tally said:"; echo "$out"; }
exit $status
