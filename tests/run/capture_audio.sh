#!/bin/sh
# The bot's first minute, captured from the loopback mix, is not silent.
set -u
bin=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$bin" --headless --bot --seed 2 --frames 3600 --data-dir "$d/data" --capture-audio "$d/a.wav" >"$d/out" 2>&1 || { cat "$d/out"; exit 1; }
python3 - "$d/a.wav" <<'PY'
import array, sys, wave
w = wave.open(sys.argv[1])
if w.getnchannels() != 2 or w.getframerate() < 8000 or w.getnframes() < 50 * w.getframerate():
    sys.exit(f"short or odd capture: {w.getnchannels()} channels, {w.getnframes()} frames")
a = array.array("h", w.readframes(w.getnframes()))
# Heard through the minute, not one blip: most seconds carry sound (music under everything, steps, drawers).
second = 2 * w.getframerate()
peaks = [max(abs(x) for x in a[i:i + second]) for i in range(0, len(a) - second + 1, second)]
heard = sum(1 for p in peaks if p > 300)
print(f"{heard} of {len(peaks)} seconds heard, peak {max(peaks)}")
sys.exit(0 if heard >= len(peaks) * 3 // 4 else "the capture is silent for most of the minute")
PY
