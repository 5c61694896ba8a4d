#!/usr/bin/env bash
# Installs what the tests need, builds the program and the tests with warnings as errors, starts
# a Firebird server of the tests' own (scripts/fbserver.sh: its own root folder, security
# database and port on 127.0.0.1, never the machine's server) for the client/server tests, runs
# every test with CTest and stops that server again. Runs as an ordinary user once the packages
# are there; two runs at once (two checkouts) each have their own server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DRADUR_BUILD_TESTS=ON -DRADUR_WERROR=ON

export RADUR_TEST_PASSWORD="${RADUR_TEST_PASSWORD:-quorrelix}"
server_root=$(mktemp -d "${TMPDIR:-/tmp}/radur-fbserver.XXXXXX")
trap '"$root/scripts/fbserver.sh" stop "$server_root"' EXIT
RADUR_TEST_SERVER=$("$root/scripts/fbserver.sh" start "$server_root")
export RADUR_TEST_SERVER

cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)"
