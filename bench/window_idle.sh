#!/bin/sh
# The window's idle CPU and peak memory on the title screen, under a
# virtual display: velmora is started, left to reach the title screen, and
# its CPU time over the next seconds and its peak resident memory are read
# from /proc. Goals: under 25 % of a core, under 100 MB.
#
#   bench/window_idle.sh [VELMORA] [SECONDS]
# SDL_RENDER_DRIVER=opengl|software picks another renderer than the
# window's own choice, for a comparison.
set -eu
exe=${1:-build/release/host/cli/velmora}
seconds=${2:-10}
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  exe=$1; seconds=$2
  "$exe" >/dev/null 2>&1 &
  pid=$!
  sleep 12  # the loading screen, then the title
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  t0=$(ticks); sleep "$seconds"; t1=$(ticks)
  hz=$(getconf CLK_TCK)
  peak=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
  kill -TERM $pid; sleep 1; kill -KILL $pid 2>/dev/null || true; wait $pid 2>/dev/null || true
  awk -v t="$((t1 - t0))" -v hz="$hz" -v s="$seconds" -v peak="$peak" "BEGIN {
    cpu = t / hz / s * 100; mb = peak / 1024
    printf \"idle_cpu_pct %.1f goal_ratio %.2f\\n\", cpu, cpu / 25
    printf \"peak_mb %.1f goal_ratio %.2f\\n\", mb, mb / 100 }"
' sh "$exe" "$seconds"
