#!/usr/bin/env bash
# Starts a Firebird server on 127.0.0.1:3050 for the client/server tests, or stops the one
# this script started. "start" prints nothing but errors; the server's pid is kept in
# $FB_PIDFILE so that "stop" ends only a server we started ourselves.
#   scripts/fbserver.sh start|stop
# The SYSDBA password is set to $RADUR_TEST_PASSWORD (the program's default password
# setting unless given).
set -euo pipefail
FB_PIDFILE="${FB_PIDFILE:-/tmp/radur-fbserver.pid}"
PASSWORD="${RADUR_TEST_PASSWORD:-quorrelix}"
SECDB=/var/lib/firebird/3.0/system/security3.fdb

listening() { ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050 \|\*:3050 \|0.0.0.0:3050 '; }

can_login() {
    local dir
    dir=$(mktemp -d)
    chmod 777 "$dir"
    local ok=1
    if printf "create database '127.0.0.1/3050:%s/probe.fdb' user 'SYSDBA' password '%s';\ndrop database;\n" \
        "$dir" "$PASSWORD" | isql-fb -q >/dev/null 2>&1; then ok=0; fi
    rm -rf "$dir"
    return $ok
}

case "${1:-start}" in
start)
    if listening; then
        if can_login; then exit 0; fi
        echo "На 127.0.0.1:3050 уже работает сервер Firebird, но пароль SYSDBA не подходит" >&2
        exit 1
    fi
    # The password lives in the security database; the embedded engine can change it
    # while no server holds the file.
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$PASSWORD" \
        | isql-fb -q -user SYSDBA "$SECDB" >/dev/null
    mkdir -p /tmp/firebird
    # Run as root so the server opens the test databases that the tests (also root) make.
    setsid /usr/sbin/firebird >/tmp/radur-fbserver.log 2>&1 < /dev/null &
    echo $! > "$FB_PIDFILE"
    for _ in $(seq 1 50); do
        if listening; then exit 0; fi
        sleep 0.2
    done
    echo "Сервер Firebird не запустился, см. /tmp/radur-fbserver.log" >&2
    exit 1
    ;;
stop)
    if [ -f "$FB_PIDFILE" ]; then
        pid=$(cat "$FB_PIDFILE")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        rm -f "$FB_PIDFILE"
    fi
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
