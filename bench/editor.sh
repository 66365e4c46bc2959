#!/usr/bin/env bash
# File editor figures: opening a PS2 file of 9 998 details in the editor screen and saving it
# as a new file; a file of 100 000 details opened and scrolled to its end, with peak memory.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada

f="$tmp/ps2_9998.for"
"$B/bench/editor" gera 9998 "$f"
echo "== 9 998 detalhes ($(stat -c %s "$f") bytes)"
"$B/bench/editor" abrir "$f" 2>/dev/null

f="$tmp/ps2_100000.for"
"$B/bench/editor" gera 100000 "$f"
echo "== 100 000 detalhes ($(stat -c %s "$f") bytes)"
"$B/bench/editor" rolar "$f" 2>/dev/null
