#!/usr/bin/env bash
# The built desktop program on a virtual X display, with several screens open at once and the
# active company changed among them, driven by keys from xdotool; the database is read with
# sqlite3 and quorvel-cli afterwards.
#
#   xvfb_empresas.sh QUORVEL QUORVEL_CLI [empresa_inserida|empresa_ticada|ordem_ticada]
#
# empresa_inserida: with "Alfa Comércio Lda" (creditor identification 123456) active, "Inserir"
#   on the companies screen and "Beta SA" typed; on the accounts screen, opened meanwhile, an
#   account opened for a change, the change cancelled and the screen left; "&Ok" on the
#   companies screen inserts "Beta SA" as a second company and leaves Alfa as it was.
# empresa_ticada: with the companies and the suppliers screens open, the second company is
#   ticked: the suppliers screen closes first; opened again it lists the second company's
#   supplier, and "&Eliminar" deletes that one, not the first company's of the same code.
# ordem_ticada: with the companies screen and the supplier payment order open, the order
#   loaded with the first company's suppliers, the second company is ticked: "Pretende
#   gravar ?" answered "Sim" keeps the first company active and the order open on its
#   ordering-account panel; the file then recorded carries the first company's account and
#   name in its header, and nothing of the second company.
#
# Exit status 77 (skipped) when Xvfb, xdotool or sqlite3 is missing.
set -uo pipefail

quorvel="${1:?usage: $0 QUORVEL QUORVEL_CLI [empresa_inserida|empresa_ticada|ordem_ticada]}"
cli="${2:?usage: $0 QUORVEL QUORVEL_CLI [empresa_inserida|empresa_ticada|ordem_ticada]}"
caso="${3:-empresa_inserida}"

if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "SKIP: sqlite3 is not installed (scripts/setup.sh installs it)"
  exit 77
fi

. "$(dirname "$0")/xvfb_comum.sh"

bd="$XDG_DATA_HOME/Quorvel/BD/terminal.mdb"
titulo_principal='^Quorvel( $| - )'

# The network is already chosen, so the program opens its main window at once.
mkdir -p "$XDG_CONFIG_HOME/Quorvel"
printf '[Config]\nRede=VRZ\n' >"$XDG_CONFIG_HOME/Quorvel/Quorvel.conf"

inicia() {
  local tentativa antes prazo
  for tentativa in 1 2 3; do
    touch "$registo"
    antes=$(wc -l <"$registo")
    "$quorvel" >>"$registo" 2>&1 &
    pid=$!
    # The virtual display refusing a connection right after it answered is the machine's
    # fault, not the program's: the program is started again.
    prazo=$((SECONDS + PRAZO))
    while [ "$SECONDS" -lt "$prazo" ] && kill -0 "$pid" 2>/dev/null &&
      ! xdotool search --onlyvisible --name "$titulo_principal" >/dev/null 2>&1; do
      sleep 0.2
    done
    if ! kill -0 "$pid" 2>/dev/null &&
      tail -n +"$((antes + 1))" "$registo" | grep -q "could not connect to display"; then
      echo "note: the display refused the program (attempt $tentativa); starting it again"
      sleep 1
      continue
    fi
    break
  done
  principal="$(espera_janela "$titulo_principal")" || { falha "the main window did not appear"; fim; }
}

sql() {
  sqlite3 -batch "$bd" "$1"
}

# Waits until the query gives the expected text (up to the deadline); then compares.
espera_bd() {
  local consulta="$1" esperado="$2" prazo=$((SECONDS + PRAZO)) obtido=""
  while [ "$SECONDS" -lt "$prazo" ]; do
    obtido="$(sql "$consulta" 2>/dev/null)"
    [ "$obtido" = "$esperado" ] && return 0
    sleep 0.2
  done
  falha "$consulta gave '$obtido' instead of '$esperado'"
  return 1
}

# Waits until no visible window has that title.
espera_fecho() {
  local prazo=$((SECONDS + PRAZO))
  while [ "$SECONDS" -lt "$prazo" ]; do
    janela_visivel "$1" || return 0
    sleep 0.2
  done
  return 1
}

# Opens an entry of the main window's menu bar with the keyboard: Alt, then Right to the
# entry (0 is "Manut. Ficheiros"); with a second number the entry's menu opens and that item
# (0 the first) is taken.
menu() {
  foca "$principal"
  xdotool key alt
  for _ in $(seq 1 "$1"); do xdotool key Right; done
  if [ $# -gt 1 ]; then
    xdotool key Down
    for _ in $(seq 1 "$2"); do xdotool key Down; done
  fi
  xdotool key Return
}
ENTRADA_GESTAO_BD=1
ENTRADA_CRIACAO_PS2=2
ENTRADA_SELECCAO_EMPRESAS=4
ENTRADA_MANUT_CONTAS=6

# Presses a button by its mnemonic (alt+letter): Qt animates the click for a tenth of a second
# before it acts, and keys sent meanwhile would go to the control that had the focus. Nothing
# outside the program shows when the click is done, so the wait is ten times that.
botao() {
  xdotool key "$1"
  sleep 1
}

# Answers the message box of that title (its default button).
responde() {
  local caixa
  caixa="$(espera_janela "$1")" || { falha "no message box \"$1\""; return 1; }
  foca "$caixa"
  xdotool key Return
}

# 1. A first start makes the working tree and the database, as for any new user.
inicia
[ -s "$bd" ] || { falha "no database at $bd"; fim; }
kill "$pid"
wait "$pid" 2>/dev/null
pid=""

if [ "$caso" = empresa_inserida ]; then
  sql "insert into empresas (DesignacaoEmpr, Id_Cred, Activa) values ('Alfa Comércio Lda', '123456', 1);
       insert into contas (Banco, Balcao, Conta, ChCkd, CodigoEmpr) values ('0901', '0000', '00012345678', '00', 1);"
  inicia

  menu "$ENTRADA_SELECCAO_EMPRESAS" 0
  empresas="$(espera_janela '^Manuten.* de Empresas$')" || { falha "the companies screen did not open"; fim; }
  foca "$empresas"
  botao alt+i
  xdotool type --delay 20 "Beta SA"
  # Leaving the designation with no creditor identification brings the reminder about it.
  xdotool key Tab
  responde '^Atenção$'

  menu "$ENTRADA_MANUT_CONTAS"
  contas="$(espera_janela '^Manuten.* de Contas$')" || { falha "the accounts screen did not open"; fim; }
  janela_visivel '^Manuten.* de Empresas$' || falha "the companies screen closed when the accounts screen opened"
  foca "$contas"
  # The first account, opened for a change (Enter on a row marks it and acts as "&Alterar"),
  # the change cancelled and the screen left.
  xdotool key Down Return
  sleep 1
  botao alt+c
  botao alt+s
  espera_fecho '^Manuten.* de Contas$' || falha "the accounts screen did not close"

  foca "$empresas"
  botao alt+o
  espera_bd "select DesignacaoEmpr || '|' || Id_Cred || '|' || Activa from empresas order by CodigoEmpr" \
    "Alfa Comércio Lda|123456|0
Beta SA|Null|1"
  fim
fi

if [ "$caso" = ordem_ticada ]; then
  # Each company with an ordering account in the network's bank and a supplier of its own.
  ck_alfa="$("$cli" nib 0901 0000 00011111111)" || { falha "quorvel-cli nib failed: $ck_alfa"; fim; }
  ck_beta="$("$cli" nib 0901 0000 00022222222)" || { falha "quorvel-cli nib failed: $ck_beta"; fim; }
  ck_f1="$("$cli" nib 0035 0001 00000000001)" || { falha "quorvel-cli nib failed: $ck_f1"; fim; }
  ck_f2="$("$cli" nib 0035 0001 00000000002)" || { falha "quorvel-cli nib failed: $ck_f2"; fim; }
  sql "insert into empresas (DesignacaoEmpr, Id_Cred, Activa) values ('Alfa', 'Null', 1), ('Beta', 'Null', 0);
       insert into contas (Banco, Balcao, Conta, ChCkd, CodigoEmpr)
         values ('0901', '0000', '00011111111', '$ck_alfa', 1),
                ('0901', '0000', '00022222222', '$ck_beta', 2);
       insert into fornecedores (Codigo, nome, importancia, banco, balcao, conta, chdgt, CodigoEmpr)
         values ('F1', 'De Alfa', 25, '0035', '0001', '00000000001', '$ck_f1', 1),
                ('F2', 'De Beta', 30, '0035', '0001', '00000000002', '$ck_f2', 2);"
  inicia

  menu "$ENTRADA_SELECCAO_EMPRESAS" 0
  empresas="$(espera_janela '^Manuten.* de Empresas$')" || { falha "the companies screen did not open"; fim; }
  menu "$ENTRADA_CRIACAO_PS2" 0
  ordem="$(espera_janela '^Pagamento a Fornecedores$')" || { falha "the order screen did not open"; fim; }
  janela_visivel '^Manuten.* de Empresas$' || falha "the companies screen closed when the order screen opened"

  # The order opens with the focus on "&Inserir": back over the (empty) lines to
  # "Processamento de todos os fornecedores", which Space takes; Alfa's supplier is loaded.
  foca "$ordem"
  xdotool key shift+Tab shift+Tab space
  sleep 1

  # Beta ticked: the order holds a line, so it asks first; "Sim" keeps it to be recorded.
  foca "$empresas"
  xdotool key Down Down space
  caixa="$(espera_janela '^ATENÇÃO$')" || { falha "no \"Pretende gravar ?\" after the company was ticked"; fim; }
  foca "$caixa"
  botao alt+s
  espera_fecho '^ATENÇÃO$' || falha "the question stayed open"
  sleep 1
  espera_bd "select CodigoEmpr from empresas where Activa" 1
  janela_visivel '^Pagamento a Fornecedores$' || { falha "the order screen closed after \"Sim\""; fim; }
  [ "$falhas" -eq 0 ] || fim

  # The ordering-account panel, focus on the operation code's "?": the first code, Alfa's
  # account through "NIB's:" (Shift+Tab from the bank field), Enter from the name to the date,
  # Enter on the date confirms; Space on "OK" writes to the recommended folder.
  data="$(date -d '+7 days' +%F)"
  while [ "$(date -d "$data" +%u)" -gt 5 ]; do data="$(date -d "$data + 1 day" +%F)"; done
  foca "$ordem"
  xdotool key space
  sleep 1
  botao alt+o
  xdotool key shift+Tab space
  sleep 1
  xdotool key Down Return
  sleep 1
  xdotool key Return
  xdotool type --delay 20 "$data"
  xdotool key Return
  sleep 1
  xdotool key space
  responde '^Atenção$'
  caixa="$(espera_janela '^Imprimir Report$')" || { falha "no \"Pretende imprimir?\" after the file was recorded"; fim; }
  foca "$caixa"
  botao alt+n
  # The SEPA message is offered with No as the default: Enter answers No.
  caixa="$(espera_janela '^Exportar SEPA \(XML\)$')" || { falha "no SEPA offer after the file was recorded"; fim; }
  foca "$caixa"
  xdotool key Return
  espera_fecho '^Pagamento a Fornecedores$' || falha "the order screen did not close after recording"
  if xdotool search --name '^Exportar SEPA \(XML\) - ' >/dev/null 2>&1; then
    falha "Enter on the SEPA offer opened the SEPA screen"
  fi

  # Recorded as Alfa: its account (positions 18-28) and name (42-61) in the header, its
  # supplier's line, nothing of Beta; Alfa still the active company.
  ficheiros=("$XDG_DATA_HOME"/Quorvel/TRANSFER/FORNECED/*.for)
  if [ ! -f "${ficheiros[0]}" ] || [ "${#ficheiros[@]}" -ne 1 ]; then
    falha "one .for file expected in TRANSFER/FORNECED, found: ${ficheiros[*]}"
    fim
  fi
  cabecalho="$(head -c 80 "${ficheiros[0]}")"
  conta="$(printf '%s' "$cabecalho" | cut -c18-28)"
  nome="$(printf '%s' "$cabecalho" | cut -c42-61)"
  [ "$conta" = 00011111111 ] || falha "the header's account is '$conta' instead of Alfa's 00011111111"
  [ "$nome" = "$(printf '%-20s' Alfa)" ] || falha "the header's name is '$nome' instead of 'Alfa'"
  grep -q 00000000001 "${ficheiros[0]}" || falha "the file does not hold Alfa's supplier line"
  if grep -q -e 00022222222 -e 00000000002 -e Beta "${ficheiros[0]}"; then
    falha "the file holds Beta's data: $(cat "${ficheiros[0]}")"
  fi
  espera_bd "select CodigoEmpr from empresas where Activa" 1
  fim
fi

# empresa_ticada
sql "insert into empresas (DesignacaoEmpr, Id_Cred, Activa) values ('Alfa', 'Null', 1), ('Beta', 'Null', 0);
     insert into fornecedores (Codigo, nome, importancia, banco, balcao, conta, chdgt, CodigoEmpr)
       values ('X1', 'De Alfa', 10, '0035', '0001', '00000000001', '00', 1),
              ('X1', 'De Beta', 20, '0035', '0001', '00000000002', '00', 2);"
inicia

menu "$ENTRADA_SELECCAO_EMPRESAS" 0
empresas="$(espera_janela '^Manuten.* de Empresas$')" || { falha "the companies screen did not open"; fim; }
menu "$ENTRADA_GESTAO_BD" 1
fornecedores="$(espera_janela '^Manuten.* de Fornecedores$')" || { falha "the suppliers screen did not open"; fim; }
janela_visivel '^Manuten.* de Empresas$' || falha "the companies screen closed when the suppliers screen opened"

# The second company ticked with the keyboard (Space on its line).
foca "$empresas"
xdotool key Down Down space
espera_bd "select CodigoEmpr from empresas where Activa" 2
espera_fecho '^Manuten.* de Fornecedores$' || falha "the suppliers screen is still open after the company changed"
[ "$falhas" -eq 0 ] || fim

# Opened again, the screen shows the second company's supplier; "&Eliminar" deletes it.
menu "$ENTRADA_GESTAO_BD" 1
fornecedores="$(espera_janela '^Manuten.* de Fornecedores$')" || { falha "the suppliers screen did not open again"; fim; }
foca "$fornecedores"
# Enter on the row marks it (and opens it for a change, cancelled at once).
xdotool key Down Return
sleep 1
botao alt+c
botao alt+e
responde '^Quorvel$'
espera_bd "select Codigo || '|' || CodigoEmpr || '|' || nome from fornecedores" "X1|1|De Alfa"

# The command line, on the same home, works for the company made active on the screens.
listagem="$("$cli" fornecedores listar 2>&1)"
[ "$(printf '%s\n' "$listagem" | grep -c 'X1')" -eq 0 ] ||
  falha "quorvel-cli still lists a supplier of the active company: $listagem"
fim
