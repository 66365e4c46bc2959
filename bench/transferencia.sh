#!/usr/bin/env bash
# quorvel-cli transferir from an older database of this program (SQLite) with 10 000 clients
# into a main database with an active company: whole process, the copy of the main database
# made before included. The main database is put back as it was before each run. Median of 5.
# Target: under 5 s.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
N="${1:-10000}"
"$B/bench/transferencia" prepara "$N" "$tmp/antiga.mdb"
cp "$QUORVEL_DBPATH/terminal.mdb" "$tmp/limpa.mdb"

tempos=()
for i in 1 2 3 4 5; do
  cp "$tmp/limpa.mdb" "$QUORVEL_DBPATH/terminal.mdb"
  rm -f "$QUORVEL_DBPATH"/terminal_*.mdb
  tempos+=("$(ms "$B/quorvel-cli" transferir "$tmp/antiga.mdb")")
done
# What a run prints: every client copied.
cp "$tmp/limpa.mdb" "$QUORVEL_DBPATH/terminal.mdb"
"$B/quorvel-cli" transferir "$tmp/antiga.mdb" | grep '^clientes:' || true
echo "quorvel-cli transferir de uma Base de Dados antiga com $N clientes: $(mediana "${tempos[@]}") ms" \
     "(mediana de 5, processo inteiro)"
