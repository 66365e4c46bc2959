#!/usr/bin/env bash
# quorvel-cli sepa on a supplier-payment file of 100 000 details to 10 000 suppliers of the
# company (found by their NIBs): conversion, the message's schema check and the write. Whole
# process, median of 5 runs, and the peak memory of one run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
N="${1:-100000}"
"$B/bench/terceiros" prepara

# 10 000 suppliers (accounts 0035 0001 00000000001...), each paid ten times.
"$B/bench/terceiros" gera 10000 "$tmp/fornecedores.csv"
"$B/quorvel-cli" fornecedores importar "$tmp/fornecedores.csv" >/dev/null
cd_ordenante=$("$B/quorvel-cli" nib 35 2 98765432109)
cd_um=$("$B/quorvel-cli" nib 35 1 1)
python3 - "$N" "$cd_ordenante" "$cd_um" > "$tmp/ordem.for" <<'PY'
import datetime, sys
n, cdo, cd_um = int(sys.argv[1]), sys.argv[2], sys.argv[3]
cd = lambda nib19: '%02d' % (98 - int(nib19) * 100 % 97)
assert cd('0035000100000000001') == cd_um
dia = (datetime.date.today() + datetime.timedelta(7)).strftime('%Y%m%d')
out = sys.stdout.buffer
rec = lambda s: out.write(s.ljust(80, b'0')[:80] + b'\r\n')
rec(b'PS21040000035000298765432109' + cdo.encode() + b'EUR' + dia.encode() + b'Bancada'.ljust(20))
total = 0
for i in range(1, n + 1):
    v = i % 5000 + 125
    total += v
    nib19 = '00350001' + str((i - 1) % 10000 + 1).zfill(11)
    ref1 = ('Fact. %d' % i).encode().ljust(20)
    ref2 = ('Ref %d' % i).encode().ljust(15)
    rec(b'PS2204000' + (nib19 + cd(nib19)).encode() + str(v).zfill(13).encode() + ref1 + ref2 + b'00')
rec(b'PS2904000000000' + str(n).zfill(14).encode() + str(total).zfill(13).encode())
PY
"$B/quorvel-cli" sepa "$tmp/ordem.for" >/dev/null   # checks the file converts (set -e)
t=()
for i in 1 2 3 4 5; do
  t+=("$(ms "$B/quorvel-cli" sepa "$tmp/ordem.for")")
done
pico=$(/usr/bin/time -f %M "$B/quorvel-cli" sepa "$tmp/ordem.for" 2>&1 >/dev/null | tail -1)
tamanho=$(stat -c %s "$tmp/ordem.for.xml")
echo "quorvel-cli sepa com $N detalhes: $(mediana "${t[@]}") ms (mediana de 5, processo inteiro, com a" \
     "verificação do esquema); memória máxima $((pico / 1024)) MiB; XML de $((tamanho / 1048576)) MiB"
