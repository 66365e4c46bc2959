#!/usr/bin/env bash
# Supplier payment screen figures with 10 000 suppliers of the active company, in the Release
# build, offscreen: loading the 9 998 lines, writing the file through the screen, and the
# covering letter and listing rendered to PDF. Medians of 5.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
N="${1:-10000}"

"$B/bench/ordem_ecra" "$N"
