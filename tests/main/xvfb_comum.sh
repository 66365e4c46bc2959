# Shared by the scripts that run the built desktop program on a virtual X display (sourced,
# not run): the skip when Xvfb or xdotool is missing, the display of our own, a new
# user's empty home, and the helpers that wait for windows and send them keys.
#
# The sourcing script sets $caso (its case, for the PASS line) before sourcing, and $pid and
# $registo (the program's output) once it starts the program.

for programa in Xvfb xdotool; do
  if ! command -v "$programa" >/dev/null 2>&1; then
    echo "SKIP: $programa is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

# A virtual display of our own. The server picks a free display number itself and tells it once
# it accepts connections (-displayfd): a number another server has just left, or one a server
# starting at the same moment takes, can never be handed to the program as ours (a search for a
# free number before starting the server, as xvfb-run does, can).
ecra_tmp="$(mktemp -d)"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$ecra_tmp/numero" >"$ecra_tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
termina_ecra() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$ecra_tmp"
}
trap termina_ecra EXIT
prazo_ecra=$((SECONDS + 30))
until [ -s "$ecra_tmp/numero" ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -ge "$prazo_ecra" ]; then
    echo "FAIL: the virtual display did not start"
    cat "$ecra_tmp/xvfb.log"
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=":$(tr -d '\n' < "$ecra_tmp/numero")"
unset XAUTHORITY

# The display answers before any program is started on it.
prazo_ecra=$((SECONDS + 30))
until xdotool getdisplaygeometry >/dev/null 2>&1; do
  if [ "$SECONDS" -ge "$prazo_ecra" ]; then
    echo "FAIL: the virtual display $DISPLAY never answered"
    exit 1
  fi
  sleep 0.1
done

# Generous: a build with the sanitizers starts several times slower.
PRAZO=90

tmp="$(mktemp -d)"
pid=""
falhas=0
registo="$tmp/quorvel.log"

termina() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$tmp"
  termina_ecra
}
trap termina EXIT

falha() {
  echo "FAIL: $*"
  falhas=$((falhas + 1))
}

fim() {
  if [ "$falhas" -ne 0 ]; then
    echo "--- program output"
    cat "$registo" 2>/dev/null
    exit 1
  fi
  echo "PASS: $caso"
  exit 0
}

# A new user: nothing configured, nothing created yet.
export HOME="$tmp/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CONFIG_DIRS="$tmp/etc/xdg"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QUORVEL_HOME QUORVEL_DBPATH WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# Prints the id of the first visible window whose title matches the pattern (or, with
# --classname first, whose class does), waiting for it up to the deadline; nothing (status 1)
# when none appeared.
espera_janela() {
  local criterio=--name
  if [ "$1" = --classname ]; then
    criterio=--classname
    shift
  fi
  local padrao="$1" prazo=$((SECONDS + PRAZO)) w
  while [ "$SECONDS" -lt "$prazo" ]; do
    w="$(xdotool search --onlyvisible "$criterio" "$padrao" 2>/dev/null | head -n 1)"
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits for the program to end and sets $estado to its exit status ("" when it is still
# running at the deadline).
espera_fim() {
  local prazo=$((SECONDS + PRAZO))
  estado=""
  while [ "$SECONDS" -lt "$prazo" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      estado=$?
      pid=""
      return 0
    fi
    sleep 0.2
  done
}

# Without a window manager nobody hands out the keyboard: give it to the window.
foca() {
  xdotool windowfocus --sync "$1" 2>/dev/null
}

janela_visivel() {
  xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}
