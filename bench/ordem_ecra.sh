#!/usr/bin/env bash
# Supplier payment screen figures with 10 000 suppliers of the active company, in the Release
# build, offscreen: loading the 9 998 lines, writing the file through the screen, and the
# covering letter and listing rendered to PDF. Medians of 5.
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

"$B/bench/ordem_ecra" "$N"
