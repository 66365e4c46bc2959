#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug), and in a Release build. Each build runs the suite
# through ctest (one process per test) and as one process, since faults can hide in either.
# Last, the Release suite runs once more with the main database on a throw-away PostgreSQL
# server: the tests that need one (skipped elsewhere) run too, and every other test runs
# against that engine.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
instala_pacotes
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

corre() {
  local dir="$ROOT/$1"
  echo "== $1: ctest"
  (cd "$dir" && ctest --output-on-failure -j2 --timeout 300)
  echo "== $1: one process"
  (cd "$dir" && ./tests/quorvel_tests --gtest_brief=1)
}

compila build/asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF
corre build/asan
compila build/release-tests -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=OFF
corre build/release-tests

# pg_virtualenv (postgresql-common) makes a temporary cluster, sets the PG* variables those
# tests look for, runs the command and drops the cluster; -t keeps the cluster in a temporary
# folder also as root, so that two runs on one machine do not meet. QUORVEL_TESTES_SERVIDOR=1
# puts every test's main database on that server, so the whole suite runs on both engines.
echo "== build/release-tests: one process, the main database on a PostgreSQL server"
(cd "$ROOT/build/release-tests" && QUORVEL_TESTES_SERVIDOR=1 pg_virtualenv -t ./tests/quorvel_tests --gtest_brief=1)
