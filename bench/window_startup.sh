#!/usr/bin/env bash
# Window start-up of the game against the yardstick (a bare SDL2 program that opens a 720 x 1280
# window and presents one frame), side by side on the same display: the time from process start to
# the first presented frame and on to exit (`mindtrio --frames 1`), and the peak resident memory.
# Targets: the game within 1.5 x the yardstick's time and within 40 MiB of its memory.
#
#   bench/window_startup.sh [BUILD_DIR] [RUNS]      (defaults: build/release, 30)
#
# Without $DISPLAY a virtual display is started for the run (Xvfb) and stopped afterwards.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/release}
runs=${2:-30}
game="$build/mindtrio"
yardstick="$build/yardstick_window"
for exe in "$game" "$yardstick"; do
    [[ -x "$exe" ]] || { echo "window_startup: $exe is not built" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "window_startup: /usr/bin/time is needed" >&2; exit 2; }

xvfb_pid=""
work=$(mktemp -d)
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
    command -v Xvfb >/dev/null || { echo "window_startup: no display and no Xvfb" >&2; exit 2; }
    Xvfb :97 -screen 0 1280x1440x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:97
    sleep 1
fi

# One run: prints "<milliseconds> <peak KiB>".
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>"$work/err" || {
        echo "window_startup: $* failed:" >&2
        cat "$work/err" >&2
        exit 1
    }
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/yard"
: >"$work/game"
run_game() { measure "$game" --frames 1 --window 720x1280 --data-dir "$work/data"; }
run_yard() { measure "$yardstick"; }
run_game >/dev/null  # warm the file cache for both before counting
run_yard >/dev/null
for ((i = 0; i < runs; i++)); do
    # Alternating who goes first keeps a drifting machine from favouring either.
    if ((i % 2)); then
        run_yard >>"$work/yard"
        run_game >>"$work/game"
    else
        run_game >>"$work/game"
        run_yard >>"$work/yard"
    fi
done

yard_us=$(cut -d' ' -f1 "$work/yard" | median)
game_us=$(cut -d' ' -f1 "$work/game" | median)
yard_kib=$(cut -d' ' -f2 "$work/yard" | median)
game_kib=$(cut -d' ' -f2 "$work/game" | median)
awk -v yu="$yard_us" -v gu="$game_us" -v yk="$yard_kib" -v gk="$game_kib" -v n="$runs" 'BEGIN {
    printf "runs: %d each, display %s\n", n, ENVIRON["DISPLAY"]
    printf "start to first frame and exit (median): yardstick %.1f ms, game %.1f ms, ratio %.2f (target <= 1.50)\n", yu / 1000, gu / 1000, gu / yu
    printf "peak resident memory (median): yardstick %.1f MiB, game %.1f MiB, difference %.1f MiB (target <= 40)\n", yk / 1024, gk / 1024, (gk - yk) / 1024
}'
