#!/usr/bin/env bash
# Suppliers figures with 10 000 suppliers of the active company: quorvel-cli fornecedores importar
# and listar (table and CSV), and the suppliers screen (opening with the list filled, saving one
# change and reloading), offscreen. Medians of 5 runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
N="${1:-10000}"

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
