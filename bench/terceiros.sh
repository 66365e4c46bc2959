#!/usr/bin/env bash
# Suppliers figures with 10 000 suppliers of the active company: quorvel-cli fornecedores importar
# and listar (table and CSV), and the suppliers screen (opening with the list filled, saving one
# change and reloading), offscreen. Medians of 5 runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
instala_pacotes
compila build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON >/dev/null
B="$ROOT/build/bench"
N="${1:-10000}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
arvore_bancada "$tmp"

ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
mediana() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

"$B/bench/terceiros" gera "$N" "$tmp/fornecedores.csv"
imp=(); lst=(); csv=()
for i in 1 2 3 4 5; do
  rm -f "$tmp/bd/"*.mdb
  "$B/bench/terceiros" prepara
  imp+=("$(ms "$B/quorvel-cli" fornecedores importar "$tmp/fornecedores.csv")")
  lst+=("$(ms "$B/quorvel-cli" fornecedores listar)")
  csv+=("$(ms "$B/quorvel-cli" fornecedores listar --csv)")
done
echo "quorvel-cli com $N fornecedores: importar $(mediana "${imp[@]}") ms; listar $(mediana "${lst[@]}") ms;" \
     "listar --csv $(mediana "${csv[@]}") ms (medianas de 5, processo inteiro)"
"$B/bench/terceiros" ecra
