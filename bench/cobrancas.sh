#!/usr/bin/env bash
# Collection orders with 10 000 clients of a company with a creditor identification and a RAD
# table of 100 000 rows: every client loaded into the collection list, each checked against the
# company's authorisations (core and screen), offscreen. Medians of 5 runs. Target: under 1 s.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
"$B/bench/cobrancas" "${1:-10000}" "${2:-100000}"
