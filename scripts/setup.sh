#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs (only those missing) and provides build helpers.
# Sourced by start.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool poppler-utils fonts-dejavu-core sqlite3
  qt6-translations-l10n
  pkg-config mdbtools-dev libglib2.0-dev libsqlite3-dev mdbtools
  libxml2-dev
  libqt6sql6-psql postgresql postgresql-common libpq-dev
)

instala_pacotes() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "A instalar: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# compila DIR [cmake options...]: configures (once) and builds the tree in $ROOT/DIR.
compila() {
  local dir="$ROOT/$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir"
}

# arvore_bancada DIR: for the benchmarks, an application directory copied from data/, an empty
# database folder and the network already chosen, all below DIR, on the offscreen platform.
arvore_bancada() {
  local dir="$1"
  export QT_QPA_PLATFORM=offscreen
  export QUORVEL_HOME="$dir/app" QUORVEL_DBPATH="$dir/bd" XDG_CONFIG_HOME="$dir/config" XDG_CONFIG_DIRS="$dir/etc"
  mkdir -p "$dir/app" "$dir/bd" "$dir/config/Quorvel"
  cp -r "$ROOT/data/." "$dir/app/"
  mkdir -p "$dir/app/TMP" "$dir/app/LOG"
  printf '[Config]\nRede=VRZ\n' > "$dir/config/Quorvel/Quorvel.conf"
}

# bancada: what every benchmark script starts with. The Release build with the benchmark
# programs ($B), and a working tree for the benchmarks in a temporary folder ($tmp, removed
# when the script ends).
bancada() {
  instala_pacotes
  compila build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON >/dev/null
  B="$ROOT/build/bench"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  arvore_bancada "$tmp"
}

# ms COMMAND...: how long the command took, in milliseconds (its output and status dropped).
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
# mediana N...: the middle of the numbers given.
mediana() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
