#!/usr/bin/env bash
# Installs what the tests need, builds, starts a Firebird server on 127.0.0.1:3050 for the
# client/server tests (stopped again at the end, if this script started it), and runs
# every test with CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DRADUR_WERROR=ON

export RADUR_TEST_PASSWORD="${RADUR_TEST_PASSWORD:-quorrelix}"
export FB_PIDFILE="${FB_PIDFILE:-/tmp/radur-fbserver-$$.pid}"
"$root/scripts/fbserver.sh" start
trap '"$root/scripts/fbserver.sh" stop' EXIT
export RADUR_TEST_SERVER=127.0.0.1/3050

cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)"
