#!/usr/bin/env bash
# Start-up time from process start to the main window shown (offscreen platform, working
# tree already created): median of 5 runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
instala_pacotes
compila build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF >/dev/null

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_DATA_HOME="$tmp/share" XDG_CONFIG_HOME="$tmp/config" XDG_CONFIG_DIRS="$tmp/etc"
unset QUORVEL_HOME QUORVEL_DBPATH
mkdir -p "$tmp/config/Quorvel"
printf '[Config]\nRede=VRZ\n' > "$tmp/config/Quorvel/Quorvel.conf"
# First run creates the working tree and the databases; it is not measured.
"$ROOT/build/release/quorvel" --medir-arranque >/dev/null 2>&1

runs=()
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  inner=$("$ROOT/build/release/quorvel" --medir-arranque 2>/dev/null | sed -n 's/arranque_ms=//p')
  end=$(date +%s%N)
  runs+=("$(( (end - start) / 1000000 )) $inner")
  echo "run $i: process ${runs[-1]%% *} ms (main() to window shown: $inner ms)"
done
median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p)
echo "median: ${median%% *} ms whole process, ${median##* } ms main() to window shown"
