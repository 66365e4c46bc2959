#!/usr/bin/env bash
# The main database's figures on a throw-away PostgreSQL server (Debian's pg_virtualenv) against
# the local SQLite file, on the same machine: 10 000 suppliers imported, listed (table and CSV)
# and shown by the suppliers screen, a RAD file of 100 000 lines transferred, and an older
# database of 10 000 clients transferred. One run each (whole quorvel-cli processes; the
# screen's figures are its own medians of 5).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
"$B/bench/terceiros" gera 10000 "$tmp/fornecedores.csv"
"$B/bench/rad" gera 100000 "$tmp/rad.txt"
# The older database (a local file in both runs), made on a scratch main database.
"$B/bench/transferencia" prepara 10000 "$tmp/antiga.mdb"

mede() {
  "$B/bench/rad" prepara # a company of creditor 123456
  "$B/quorvel-cli" empresas activar 1 >/dev/null
  local imp lst csv ecra rad trf
  imp=$(ms "$B/quorvel-cli" fornecedores importar "$tmp/fornecedores.csv")
  lst=$(ms "$B/quorvel-cli" fornecedores listar)
  csv=$(ms "$B/quorvel-cli" fornecedores listar --csv)
  ecra=$("$B/bench/terceiros" ecra)
  rad=$(ms "$B/quorvel-cli" rad importar "$tmp/rad.txt")
  trf=$(ms "$B/quorvel-cli" transferir "$tmp/antiga.mdb")
  echo "$1: importar 10 000 fornecedores $imp ms; listar $lst ms; listar --csv $csv ms;" \
       "rad importar 100 000 linhas $rad ms; transferir 10 000 clientes $trf ms"
  echo "  $ecra"
}
export B tmp
export -f mede ms

rm -rf "$tmp/bd" && mkdir -p "$tmp/bd"
mede "SQLite (ficheiro local)"
pg_virtualenv bash -c 'export QUORVEL_BASE_DADOS=postgresql:; mede "PostgreSQL (servidor local)"' 2>&1 |
  grep -v -e '^Creating new PostgreSQL cluster' -e '^Dropping cluster'
