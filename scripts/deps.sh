#!/usr/bin/env bash
# Installs the Debian packages the project needs: "run" for building and running the
# program, "test" adds what the tests need, "fuzz" what scripts/fuzz.sh needs. Only missing
# packages are installed, so a second call costs a few dpkg queries; installing needs root (sudo is used when this is not
# run as root), checking does not, so an ordinary user on a prepared machine needs neither.
set -euo pipefail

RUN_PKGS=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
          firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
          fonts-dejavu-core fonts-liberation2 libminizip-dev qt6-translations-l10n)
# The report tests read exported files back with poppler's pdftotext and with LibreOffice.
TEST_PKGS=(googletest libgtest-dev firebird3.0-server clang-format
           poppler-utils libreoffice-writer-nogui libreoffice-calc-nogui)
FUZZ_PKGS=(clang-14 libclang-rt-14-dev)

want=("${RUN_PKGS[@]}")
if [ "${1:-run}" = "test" ]; then
    want+=("${TEST_PKGS[@]}")
fi
if [ "${1:-run}" = "fuzz" ]; then
    want+=("${FUZZ_PKGS[@]}")
fi

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Устанавливаются пакеты: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    # firebird3.0-server is there for its server program: the tests start their own instance
    # of it (scripts/fbserver.sh); the service the package may start is not used or changed.
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
