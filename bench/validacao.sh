#!/usr/bin/env bash
# Validation figures: core throughput, quorvel-cli validar against cat, its peak memory,
# and the screen's time, on valid PS2 files of 100 000 and 1 000 000 details (medians of 5 runs).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
PACKAGES+=(time)
bancada

for n in 100000 1000000; do
  f="$tmp/ps2_$n.for"
  "$B/bench/validacao" gera "$n" "$f"
  echo "== $n detalhes ($(stat -c %s "$f") bytes)"
  "$B/bench/validacao" nucleo "$f"
  cats=(); clis=()
  for i in 1 2 3 4 5; do
    cats+=("$(ms cat "$f")")
    clis+=("$(ms "$B/quorvel-cli" validar "$f")")
  done
  c=$(mediana "${cats[@]}"); v=$(mediana "${clis[@]}")
  echo "cat: ${c} ms; quorvel-cli validar: ${v} ms; razão: $(awk -v a="$v" -v b="$c" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')"
  /usr/bin/time -f "memória máxima de quorvel-cli validar: %M KiB" "$B/quorvel-cli" validar "$f" >/dev/null
  if [ "$n" = 100000 ]; then "$B/bench/validacao" ecra "$f" 2>/dev/null; fi
  if [ "$n" = 1000000 ]; then "$B/bench/validacao" cancelar "$f" 2>/dev/null; fi
done
