#!/usr/bin/env bash
# Installs the Debian packages that are missing, asking apt only for those:
# with --game what the game needs to build and run in its window; without,
# that and what the tests need too (GoogleTest, Google Benchmark, the JDK
# for the bridge test, clang-format, a virtual display).
# On a machine without apt-get or dpkg it installs nothing: it tries the
# configure step instead and, when that fails, names the missing libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

game=(
  build-essential cmake ninja-build pkg-config
  libxml2-dev libfreetype-dev zlib1g-dev libpng-dev fonts-dejavu-core fonts-noto-color-emoji
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
)
tests=(
  git clang-format libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless xvfb xauth
)

packages=("${game[@]}")
preset=test
case "${1:-}" in
  --game) preset=play ;;
  "") packages+=("${tests[@]}") ;;
  *) echo "usage: tools/setup-debian.sh [--game]" >&2; exit 2 ;;
esac

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "no apt-get or dpkg here: trying the configure step with what is installed"
  for tool in cmake ninja; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "missing: $tool (install it with the system's package manager)" >&2
      exit 1
    fi
  done
  log=$(mktemp)
  if cmake --preset "$preset" >"$log" 2>&1; then
    rm -f "$log"
    exit 0
  fi
  # The build names every missing library in one line; other failures are
  # shown whole.
  if grep -q "velmora: missing libraries" "$log"; then
    grep -m1 -o "velmora: missing libraries.*" "$log" >&2
  else
    cat "$log" >&2
  fi
  rm -f "$log"
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
