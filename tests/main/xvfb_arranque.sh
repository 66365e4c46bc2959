#!/usr/bin/env bash
# The built desktop program on a virtual X display, as a new user meets it: an empty home
# folder, keys and clicks sent with xdotool.
#
#   xvfb_arranque.sh QUORVEL [primeiro_arranque|sem_directoria]
#
# primeiro_arranque: the network chooser appears, the first network is chosen with the keyboard,
#   the main window opens and stays (still there 3 s later), the network and the database are
#   stored, and the exit button of the tool bar with "Sim" ends the program with status 0.
# sem_directoria: with QUORVEL_HOME naming a missing folder the program says so and, once the
#   message is answered, ends with a failure status instead of showing an empty chooser.
#
# Exit status 77 (skipped) only when Xvfb or xdotool is missing (xvfb_comum.sh).
set -uo pipefail

quorvel="${1:?usage: $0 QUORVEL [primeiro_arranque|sem_directoria]}"
caso="${2:-primeiro_arranque}"

. "$(dirname "$0")/xvfb_comum.sh"

[ "$caso" = sem_directoria ] && export QUORVEL_HOME="$tmp/nao-existe"
"$quorvel" >"$registo" 2>&1 &
pid=$!

if [ "$caso" = sem_directoria ]; then
  # The message has no title of its own (X shows the program's name): it is the program's
  # only window.
  caixa="$(espera_janela --classname '^quorvel$')" || { falha "no message about the application directory"; fim; }
  janela_visivel 'Escolha da Rede' && falha "the network chooser opened without an application directory"
  foca "$caixa"
  xdotool key Return
  espera_fim
  if [ -z "$estado" ]; then
    falha "the program is still running after the message"
    janela_visivel 'Escolha da Rede' && falha "an empty network chooser stayed open"
  elif [ "$estado" -eq 0 ]; then
    falha "exit status 0 without an application directory"
  fi
  fim
fi

# 1. The network chooser; the first network by keyboard.
redes="$(espera_janela '^Escolha da Rede Bancária$')" || { falha "the network chooser did not appear"; fim; }
foca "$redes"
xdotool key Down
xdotool key alt+o

# 2. The main window ("Quorvel " while no company is active).
principal="$(espera_janela '^Quorvel( $| - )')" || { falha "the main window did not appear"; fim; }

# 3. Three seconds on, everything is still there.
sleep 3
kill -0 "$pid" 2>/dev/null || falha "the program ended after the network was chosen"
janela_visivel '^Quorvel( $| - )' || falha "the main window is no longer visible"
janela_visivel 'Escolha da Rede' && falha "the network chooser is still open"
primeira_rede="$(head -n 1 "$XDG_DATA_HOME/Quorvel/BANCOS.INI" | cut -d'|' -f1)"
grep -qx "Rede=$primeira_rede" "$XDG_CONFIG_HOME/Quorvel/Quorvel.conf" 2>/dev/null ||
  falha "network $primeira_rede not stored in $XDG_CONFIG_HOME/Quorvel/Quorvel.conf"
[ -s "$XDG_DATA_HOME/Quorvel/BD/terminal.mdb" ] || falha "no database at $XDG_DATA_HOME/Quorvel/BD/terminal.mdb"
[ "$falhas" -eq 0 ] || fim

# 4. The exit button sits at the right end of the tool bar, under the menu bar. It takes no
# keyboard focus and has no shortcut, so it is clicked: down the right edge of the window
# until the question appears (clicks on the menu bar's empty end or the background do nothing).
eval "$(xdotool getwindowgeometry --shell "$principal")"
pergunta=""
for y in $(seq 24 6 120); do
  xdotool mousemove --sync $((X + WIDTH - 20)) $((Y + y)) click 1
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    pergunta="$(xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | head -n 1)"
    [ -n "$pergunta" ] && break 2
    sleep 0.1
  done
done
# A slow start may put the question up only now.
[ -n "$pergunta" ] || pergunta="$(espera_janela '^Quorvel$')" || { falha "the exit button did not ask to leave"; fim; }

# 5. "Deseja sair da aplicação?": the default button, "Sim".
foca "$pergunta"
xdotool key Return
espera_fim
if [ -z "$estado" ]; then
  falha "the program did not end after Sim"
elif [ "$estado" -ne 0 ]; then
  falha "exit status $estado after leaving through the exit button"
fi
fim
