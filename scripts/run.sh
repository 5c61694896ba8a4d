#!/usr/bin/env bash
# Installs what is missing, builds, makes a program folder with a new database holding the demo data
# (build/program, embedded mode) and runs the program's main job on it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
bin="$build/bin"
prog="$build/program"

if [ ! -f "$prog/data/radur.fdb" ]; then
    mkdir -p "$prog/data"
    printf '[db]\r\nmode=fbembed\r\nserver=\r\nport=\r\npath=\\data\\radur.fdb\r\n[backup]\r\ndir=\\backup\r\nname=yyyymmddhh\r\n[archive]\r\ndir=\\archive\r\nname=yyyymmdd\r\n[buffer]\r\ndir=\\buffer\r\n' > "$prog/radur.ini"
    "$bin/radur-cli" create-db --demo "$prog/data/radur.fdb"
fi
"$bin/radur-cli" check --dir "$prog"
"$bin/radur-cli" words 1234.56
