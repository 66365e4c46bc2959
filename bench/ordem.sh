#!/usr/bin/env bash
# quorvel-cli ordem with 9 998 supplier lines: the file alone, and the file with its covering
# letter and listing in a PDF, offscreen. Whole process, medians of 5 runs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
bancada
N="${1:-9998}"
"$B/bench/terceiros" prepara

# Every line credits the same account, with the check digits the program computes.
cd_linha=$("$B/quorvel-cli" nib 35 1 12345678901)
{
  echo "codigo;referencia1;referencia2;importancia;banco;balcao;conta;chdgt"
  for ((i = 1; i <= N; i++)); do
    echo "F$i;Fact. $i;Ref $i;$((i % 5000 + 1)),25;0035;0001;12345678901;$cd_linha"
  done
} > "$tmp/linhas.csv"
dia=$(python3 -c 'import datetime as d; t=d.date.today()+d.timedelta(7)
while t.weekday()>4: t+=d.timedelta(1)
print(t)')
cd_ordenante=$("$B/quorvel-cli" nib 35 2 98765432109)
args=(ordem fornecedores "$tmp/linhas.csv" --conta "0035.0002.98765432109.$cd_ordenante" --data "$dia" --codigo-operacao 4)
"$B/quorvel-cli" "${args[@]}" >/dev/null   # checks the lines are accepted (set -e)
so=(); pdf=()
for i in 1 2 3 4 5; do
  so+=("$(ms "$B/quorvel-cli" "${args[@]}")")
  pdf+=("$(ms "$B/quorvel-cli" "${args[@]}" --pdf "$tmp/ordem.pdf")")
done
echo "quorvel-cli ordem com $N linhas: ficheiro $(mediana "${so[@]}") ms; ficheiro, carta e listagem em PDF" \
     "$(mediana "${pdf[@]}") ms (medianas de 5, processo inteiro)"
