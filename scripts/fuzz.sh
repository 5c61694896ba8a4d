#!/usr/bin/env bash
# Fuzzes the bank statement reader with libFuzzer (clang 14, address and undefined-behaviour
# sanitizers) for SECONDS seconds (default 600), starting from the statements in
# tests/fuzz/corpus. Inputs up to 200 000 bytes, so lines beyond the reader's limit are tried;
# more than 512 MB of memory, 10 seconds for one input or any crash ends the run as a failure.
# Not part of the tests: run it by hand (it takes the given time and both cores' share).
#
#   scripts/fuzz.sh [SECONDS]        # the corpus and the findings stay in build-fuzz/
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${FUZZ_DIR:-$ROOT/build-fuzz}
SECS=${1:-600}

"$ROOT/scripts/deps.sh" fuzz
mkdir -p "$OUT/corpus" "$OUT/findings"
cp -n "$ROOT"/tests/fuzz/corpus/* "$OUT/corpus/" 2>/dev/null || true
# A statement with one line beyond the reader's limit, so the fuzzer starts from that path too.
if [ ! -f "$OUT/corpus/long-line.txt" ]; then
    { head -c 300 "$ROOT/tests/fuzz/corpus/windows-crlf.txt"; head -c 70000 /dev/zero | tr '\0' 'x'; printf '\r\n'; } \
        > "$OUT/corpus/long-line.txt"
fi

# shellcheck disable=SC2046
clang++-14 -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$ROOT/src" $(pkg-config --cflags Qt6Core) \
    "$ROOT/tests/fuzz/statement_fuzzer.cpp" "$ROOT/src/exchange/StatementReader.cpp" \
    "$ROOT/src/exchange/ClientBankFormat.cpp" "$ROOT/src/ground/CodePages.cpp" "$ROOT/src/ground/Value.cpp" \
    $(pkg-config --libs Qt6Core) -o "$OUT/statement_fuzzer"

cd "$OUT/findings"
"$OUT/statement_fuzzer" -max_total_time="$SECS" -max_len=200000 -rss_limit_mb=512 -timeout=10 \
    -print_final_stats=1 "$OUT/corpus" 2>&1 | tee "$OUT/fuzz.log" | grep -E '^#[0-9]+[[:space:]]+(pulse|DONE)|ERROR|SUMMARY' | tail -n 20
status=${PIPESTATUS[0]}
grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$OUT/fuzz.log" || true
exit "$status"
