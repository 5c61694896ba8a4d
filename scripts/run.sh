#!/usr/bin/env bash
# Installs what is missing, builds the program (radur and radur-cli, no tests: GoogleTest is not
# needed), makes a program folder with a new database holding the demo data (build/program,
# embedded mode), checks it and starts radur on it. Without a display (no DISPLAY or
# WAYLAND_DISPLAY) radur cannot show its window: scripts/screenshot.sh shows it instead.
# Runs as an ordinary user once the packages are there (deps.sh asks sudo only for missing ones).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
"$root/scripts/build.sh" -- radur radur-cli
build="${BUILD_DIR:-$root/build}"
bin="$build/bin"
prog="$build/program"

if [ ! -f "$prog/data/radur.fdb" ]; then
    mkdir -p "$prog/data"
    printf '[db]\r\nmode=fbembed\r\nserver=\r\nport=\r\npath=\\data\\radur.fdb\r\n[backup]\r\ndir=\\backup\r\nname=yyyymmddhh\r\n[archive]\r\ndir=\\archive\r\nname=yyyymmdd\r\n[buffer]\r\ndir=\\buffer\r\n' > "$prog/radur.ini"
    "$bin/radur-cli" create-db --demo "$prog/data/radur.fdb"
fi
"$bin/radur-cli" check --dir "$prog"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Нет дисплея: снимок окна программы делает scripts/screenshot.sh" >&2
    exit 0
fi
exec "$bin/radur" --dir "$prog"
