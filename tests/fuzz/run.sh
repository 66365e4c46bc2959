#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it on a copy of the seed corpus.
#   bash tests/fuzz/run.sh [seconds]   (default 600)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$ROOT/scripts/setup.sh"
PACKAGES+=(clang libclang-rt-14-dev)
instala_pacotes
compila build/fuzz -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_FUZZ=ON -DQUORVEL_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
corpus="$ROOT/build/fuzz/corpus"
mkdir -p "$corpus"
cp -n "$ROOT"/tests/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
"$ROOT/build/fuzz/fuzz_validadores" -max_total_time="${1:-600}" -max_len=4096 -timeout=20 \
  -rss_limit_mb=4096 -print_final_stats=1 "$corpus"
