#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them one after the other, each on its own copy of
# its seed corpus (tests/fuzz/corpus_<target> into build/fuzz/corpus_<target>, where the inputs
# found are kept between runs) with its dictionary tests/fuzz/<target>.dict when there is one.
#   bash tests/fuzz/run.sh [seconds] [target]   (default 600 seconds per target, every target)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ALVOS=(fuzz_validadores fuzz_csv)
segundos="${1:-600}"
if [ $# -ge 2 ]; then
  [[ " ${ALVOS[*]} " == *" $2 "* ]] || { echo "Alvo desconhecido: $2 (${ALVOS[*]})" >&2; exit 2; }
  ALVOS=("$2")
fi
source "$ROOT/scripts/setup.sh"
PACKAGES+=(clang libclang-rt-14-dev)
instala_pacotes
compila build/fuzz -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_FUZZ=ON -DQUORVEL_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
export QT_QPA_PLATFORM=offscreen
for alvo in "${ALVOS[@]}"; do
  corpus="$ROOT/build/fuzz/corpus_$alvo"
  mkdir -p "$corpus"
  cp -n "$ROOT/tests/fuzz/corpus_$alvo"/* "$corpus"/ 2>/dev/null || true
  dicionario=()
  [ -f "$ROOT/tests/fuzz/$alvo.dict" ] && dicionario=(-dict="$ROOT/tests/fuzz/$alvo.dict")
  echo "== $alvo: $segundos s"
  # Crash and leak files go to build/fuzz, not to the folder the script is started from.
  "$ROOT/build/fuzz/$alvo" -max_total_time="$segundos" -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$ROOT/build/fuzz/$alvo-" "${dicionario[@]}" "$corpus"
done
