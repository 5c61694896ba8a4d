#!/usr/bin/env bash
# A Firebird server of its own for the client/server tests, apart from any server the machine
# runs: its own root folder (firebird.conf, databases.conf, security database with its own
# SYSDBA password, lock folder, log), its own port on 127.0.0.1 (the first free one from 3053
# on), running as the user who starts it. The machine's server, its service, its configuration
# and its SYSDBA password are never touched, and two test runs at once each get their own.
#
#   scripts/fbserver.sh start DIR   makes DIR the server's root, starts it and prints its
#                                   address for RADUR_TEST_SERVER ("127.0.0.1/3053")
#   scripts/fbserver.sh stop DIR    ends the server started in DIR and removes DIR
#
# The SYSDBA password is $RADUR_TEST_PASSWORD (the program's default password setting unless
# given). Firebird 3 takes its root folder from the FIREBIRD variable; the engine, its plugins
# and messages stay the system's, its character set module is copied in.
set -euo pipefail
PASSWORD="${RADUR_TEST_PASSWORD:-quorrelix}"
FIRST_PORT="${RADUR_TEST_FIRST_PORT:-3053}"
SERVER_BIN="${FB_SERVER_BIN:-/usr/sbin/firebird}"

usage() {
    sed -n '8,9p' "$0" >&2
    exit 2
}

[ $# -eq 2 ] || usage
dir="$(realpath -m "$2")"

port_in_use() { [ -n "$(ss -Htln "sport = :$1" 2>/dev/null)" ]; }
# The process listening on port $1 when ss may show it (our own processes, or any for root).
listener() { ss -Htlnp "sport = :$1" 2>/dev/null | sed -n 's/.*pid=\([0-9]*\),.*/\1/p' | head -n 1; }
# True when process $1 is a server started on this root.
ours() { [ -r "/proc/$1/environ" ] && tr '\0' '\n' <"/proc/$1/environ" | grep -qx "FIREBIRD=$dir"; }

# The server's root: its configuration and a new security database with SYSDBA and the password.
make_root() {
    mkdir -p "$dir/lock"
    chmod 700 "$dir" "$dir/lock"
    cat >"$dir/firebird.conf" <<CONF
RemoteServicePort = $1
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
AuthServer = Srp
UserManager = Srp
CONF
    printf 'security.db = %s/security3.fdb\n' "$dir" >"$dir/databases.conf"
    # The character sets: the system's list (read from the system's intl folder) names the
    # module below the root, and the engine loads no module that only links there: a copy.
    local lib
    lib=$(ls -d /usr/lib/*/firebird/3.0 | head -n 1)
    mkdir -p "$dir/intl"
    [ -f "$dir/intl/libfbintl.so" ] || cp "$lib/intl/libfbintl.so" "$dir/intl/libfbintl.so"
    [ -e "$dir/firebird.msg" ] || ln -s "$lib/firebird.msg" "$dir/firebird.msg"
    if [ ! -f "$dir/security3.fdb" ]; then
        FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" isql-fb -q >/dev/null <<SQL
create database '$dir/security3.fdb' user 'SYSDBA';
SQL
        FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null <<SQL
create user SYSDBA password '${PASSWORD//\'/\'\'}' using plugin Srp;
commit;
SQL
    fi
}

start() {
    if [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
        echo "127.0.0.1/$(cat "$dir/port")"
        return 0
    fi
    mkdir -p "$dir"
    local port=$FIRST_PORT
    for _ in $(seq 1 40); do
        while port_in_use "$port"; do port=$((port + 1)); done
        make_root "$port"
        # Without job control the background job is no group leader, so setsid runs the server
        # in place: $! is the server.
        FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" setsid "$SERVER_BIN" >"$dir/server.log" 2>&1 </dev/null &
        local pid=$! lp=""
        for _ in $(seq 1 50); do
            lp=$(listener "$port")
            if [ -n "$lp" ] && ours "$lp"; then
                echo "$lp" >"$dir/pid"
                echo "$port" >"$dir/port"
                echo "127.0.0.1/$port"
                return 0
            fi
            # Another run took the port between the look and the start: try the next one.
            port_in_use "$port" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        port=$((port + 1))
    done
    echo "Сервер Firebird не запустился, см. $dir/server.log" >&2
    return 1
}

stop() {
    if [ -f "$dir/pid" ]; then
        local pid
        pid=$(cat "$dir/pid")
        # Only the server this root started: the pid must still be a server on our root.
        if ours "$pid"; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            ! ours "$pid" || kill -9 "$pid" 2>/dev/null || true
        fi
    fi
    # Only a folder this script made: it holds the server's own configuration.
    if [ -f "$dir/firebird.conf" ] && grep -q "^SecurityDatabase = $dir/security3.fdb\$" "$dir/firebird.conf"; then
        rm -rf "$dir"
    fi
}

case "$1" in
start) start ;;
stop) stop ;;
*) usage ;;
esac
