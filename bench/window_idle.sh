#!/bin/sh
# The window's idle CPU and peak memory on the title screen, under a
# virtual display: velmora is started, left to reach the title screen, and
# its CPU time over the next seconds and its peak resident memory are read
# from /proc. Goals: under 25 % of a core, under 100 MB.
#
# The lines after the two goals split the resident memory at the end (not
# at its peak) by where its pages come from: the files of an OpenGL driver
# (Mesa's drivers and the compiler and libraries only they load), the
# program's other files (its code and libraries), anonymous memory (the
# heap: pictures, textures, buffers, and what any driver allocates) and
# memory shared with the display server (the window's pixels).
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
  split=$(awk "
    /^[0-9a-f]+-[0-9a-f]+ / { file = \$6; next }
    /^Rss:/ {
      if (file == \"\" || file ~ /^\\[/) kind = \"anonymous\"
      else if (file ~ /^\\/SYSV|^\\/dev\\/shm|^\\/memfd:/) kind = \"shared_memory\"
      else if (file ~ /\\/dri\\/|libLLVM|libGL|libglapi|libEGL|libz3|libedit|libelf|libsensors|libdrm_|libxcb-dri|libxcb-glx|libxcb-present|libxshmfence|mesa_shader_cache/) kind = \"gl_driver_files\"
      else kind = \"other_files\"
      kb[kind] += \$2; total += \$2 }
    END {
      printf \"rss_mb %.1f\\n\", total / 1024
      n = split(\"gl_driver_files other_files anonymous shared_memory\", kinds, \" \")
      for (i = 1; i <= n; ++i) printf \"rss_%s_mb %.1f\\n\", kinds[i], kb[kinds[i]] / 1024 }
  " /proc/$pid/smaps)
  kill -TERM $pid; sleep 1; kill -KILL $pid 2>/dev/null || true; wait $pid 2>/dev/null || true
  awk -v t="$((t1 - t0))" -v hz="$hz" -v s="$seconds" -v peak="$peak" "BEGIN {
    cpu = t / hz / s * 100; mb = peak / 1024
    printf \"idle_cpu_pct %.1f goal_ratio %.2f\\n\", cpu, cpu / 25
    printf \"peak_mb %.1f goal_ratio %.2f\\n\", mb, mb / 100 }"
  echo "$split"
' sh "$exe" "$seconds"
