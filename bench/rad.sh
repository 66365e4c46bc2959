#!/usr/bin/env bash
# RAD transfer figures on a file of 100 000 lines: the RAD screen's "&Transferir" (offscreen)
# and quorvel-cli rad importar (new rows, then the same file again: altered rows), against the
# same lines written one autocommitted statement per line (on a 2 000-line file: the per-line
# cost is what is compared). Medians of 3 runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada

n=100000
f="$tmp/rad_$n.txt"
pequeno="$tmp/rad_2000.txt"
"$B/bench/rad" gera "$n" "$f"
"$B/bench/rad" gera 2000 "$pequeno"
echo "== $n linhas ($(stat -c %s "$f") bytes)"

novo_bd() { rm -rf "$tmp/bd"; mkdir -p "$tmp/bd"; "$B/bench/rad" prepara; }

ecras=(); clis=(); clis2=(); antigos=()
for i in 1 2 3; do
  novo_bd
  ecras+=("$("$B/bench/rad" ecra "$f" | sed -E 's/^ecra: ([0-9.]+) s.*/\1/')")
  novo_bd
  clis+=("$(ms "$B/quorvel-cli" rad importar "$f")")
  clis2+=("$(ms "$B/quorvel-cli" rad importar "$f")")
  novo_bd
  antigos+=("$("$B/bench/rad" linha-a-linha "$pequeno" | sed -E 's/^linha-a-linha: ([0-9.]+) s.*/\1/')")
done
e=$(mediana "${ecras[@]}"); c=$(mediana "${clis[@]}"); c2=$(mediana "${clis2[@]}"); a=$(mediana "${antigos[@]}")
echo "ecrã (novos): ${e} s"
echo "quorvel-cli rad importar: ${c} ms (novos), ${c2} ms (alterados)"
awk -v a="$a" -v c="$c" -v n="$n" 'BEGIN {
  por_linha_antigo = a * 1000 / 2000; por_linha = c / n;
  printf "linha a linha, sem transacção: %.3f s para 2000 linhas = %.3f ms/linha (estimativa para %d: %.0f s)\n", a, por_linha_antigo, n, por_linha_antigo * n / 1000;
  printf "razão por linha (linha a linha / quorvel-cli): %.0f\n", (por_linha > 0 ? por_linha_antigo / por_linha : 0) }'
