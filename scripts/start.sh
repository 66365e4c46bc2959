#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvel on its default working tree
# (~/.local/share/Quorvel, created on the first start).
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
instala_pacotes
compila build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF
exec "$ROOT/build/release/quorvel" "$@"
