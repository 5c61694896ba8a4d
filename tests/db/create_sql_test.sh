#!/usr/bin/env bash
# Builds a fresh database from database/create.sql and codes.sql with isql (embedded engine, no
# server) and checks the contracts the program relies on: the document list's order and filters,
# key exchange, number proposal, totals and balances, reports, clearing, the reference books'
# status filter, constraint names and error codes, foreign keys, the shared generator, empty
# texts and the code lists.
#
# Usage: create_sql_test.sh [<database folder>]   (default: the repository's database/)
# Exits non-zero when any check fails and prints what differed.
#
# All checks run in one isql session (each start of the embedded engine costs about half a
# second): every case writes a marker line, then its statements; the output is cut at the
# markers and each piece compared with the case's expected text.
set -u

DB_SRC=${1:-"$(cd "$(dirname "$0")/../../database" && pwd)"}
ISQL=${ISQL:-isql-fb}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/radur_create_sql.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# The embedded engine keeps its lock files in /tmp/firebird by default, which only root or the
# firebird group may write; a private lock folder lets any user run the test.
export FIREBIRD_LOCK="$WORK/lock"
mkdir -p "$FIREBIRD_LOCK"
DB="$WORK/test.fdb"
SCRIPT="$WORK/checks.sql"
FAILS=0

fail() {
    echo "FAIL $1"
    FAILS=$((FAILS + 1))
}

# ------------------------------------------------------------------ build the database

out=$(echo "CREATE DATABASE '$DB' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251;" | "$ISQL" -q -user SYSDBA 2>&1)
if [ ! -f "$DB" ]; then
    echo "FAIL cannot create an embedded database with $ISQL: $out"
    exit 1
fi
# Forced writes off: the checks commit after every case, and a synchronous write per commit
# would make the test many times slower. Nothing here needs to survive a power cut.
GFIX=${GFIX:-gfix}
command -v "$GFIX" >/dev/null && "$GFIX" -write async -user SYSDBA "$DB" >/dev/null 2>&1
out=$("$ISQL" -q -b -m -user SYSDBA -i "$DB_SRC/create.sql" "$DB" 2>&1)
[ -z "$out" ] && echo "ok   create.sql runs without errors" || { fail "create.sql runs without errors"; echo "$out"; exit 1; }
out=$("$ISQL" -q -b -m -user SYSDBA -ch WIN1251 -i "$DB_SRC/codes.sql" "$DB" 2>&1)
[ -z "$out" ] && echo "ok   codes.sql runs without errors" || { fail "codes.sql runs without errors"; echo "$out"; exit 1; }

# ------------------------------------------------------------------ case collection

NAMES=()
EXPECTS=()
MODES=()
printf 'SET HEADING OFF;\n' >"$SCRIPT"

# eq <name> <expected output> <sql>: the statements' whole output must equal the expected text
eq() {
    NAMES+=("$1"); EXPECTS+=("$2"); MODES+=(eq)
    printf "SELECT '@@%d' FROM RDB\$DATABASE;\n%s\nCOMMIT;\n" "$((${#NAMES[@]} - 1))" "$3" >>"$SCRIPT"
}
# has <name> <fragment> <sql>: the output must contain the fragment
has() {
    NAMES+=("$1"); EXPECTS+=("$2"); MODES+=(has)
    printf "SELECT '@@%d' FROM RDB\$DATABASE;\n%s\nCOMMIT;\n" "$((${#NAMES[@]} - 1))" "$3" >>"$SCRIPT"
}
# run <sql>: statements without a check of their own
run() { printf '%s\nCOMMIT;\n' "$1" >>"$SCRIPT"; }
# one line per word
words() { printf '%s\n' $1; }
lines() { printf '%s\n' "$@"; }
# gds code of a statement, caught inside the engine, followed by isql's own error text
refused() {
    printf 'SET TERM ^ ;\nEXECUTE BLOCK RETURNS (CODE INTEGER) AS BEGIN CODE = 0; %s; SUSPEND; WHEN ANY DO BEGIN CODE = GDSCODE; SUSPEND; END END^\nSET TERM ; ^\n%s;' "$1" "$1"
}

# ------------------------------------------------------------------ organisation record, generator

eq "S_OFFIC holds the one program record" "radur|2015-10-05|0|0.00|Windows|[]|[]|<null>" \
    "SELECT PROGR || '|' || VER || '|' || KORSC || '|' || SALDO || '|' || KODIR || '|[' || NAMEP || ']|[' || PATH1 || ']|'
            || COALESCE(CAST(DINS AS VARCHAR(30)), '<null>') FROM S_OFFIC;"
eq "S_OFFIC_REF returns the 17 columns SCHET..VER" "17|SCHET|VER" \
    "SELECT COUNT(*) || '|' || TRIM(MIN(CASE WHEN RDB\$PARAMETER_NUMBER = 0 THEN RDB\$PARAMETER_NAME END)) || '|'
            || TRIM(MIN(CASE WHEN RDB\$PARAMETER_NUMBER = 16 THEN RDB\$PARAMETER_NAME END))
     FROM RDB\$PROCEDURE_PARAMETERS WHERE RDB\$PROCEDURE_NAME = 'S_OFFIC_REF' AND RDB\$PARAMETER_TYPE = 1;"
has "a second S_OFFIC row is refused" "E_S_OFFIC_ONE" "INSERT INTO S_OFFIC (PROGR) VALUES ('x');"
eq "ENTITY_ID is the only generator of the database" "ENTITY_ID" \
    "SELECT TRIM(RDB\$GENERATOR_NAME) FROM RDB\$GENERATORS WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0;"

# ------------------------------------------------------------------ fixture

eq "fixture loads" "" "
UPDATE S_OFFIC SET SALDO = 1000;
INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, R_SCH, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'ALFA', 'Альфа', 'ООО Альфа', '7701', '40702', '');
INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'BETA', 'Бета', '+');
INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'GAMMA', 'Гамма', '-');
INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'DELTA', 'Дельта', '#');
INSERT INTO S_SCHET (NMR, SCHET, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '51.01', 'Касса', '');
INSERT INTO S_SCHET (NMR, SCHET, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '51.02', 'Склад', '+');
INSERT INTO S_SCHET (NMR, SCHET, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '60.01', 'Поставщики', '-');
INSERT INTO S_SCHET (NMR, SCHET, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '51.', 'Расчетный счет', '#');
INSERT INTO S_NAZNA (NMR, NAZNA, NAMEP, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'N1', 'Оплата', '');
INSERT INTO S_NAZNA (NMR, NAZNA, NAMEP, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'N2', 'Возврат', '#');
INSERT INTO S_KBK (NMR, KBK, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '18210102010011000110', 'НДФЛ', '');
INSERT INTO S_KBK (NMR, KBK, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '18210301000011000110', 'НДС', '#');
INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '45382000', '45293554000', 'Москва', '');
INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV, STS) VALUES (GEN_ID(ENTITY_ID, 1), '40301000', '', 'Петербург', '#');
-- documents, inserted in this order (so NMR grows with the tag); NAZNA holds the tag
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', '2015-02-10', 'ALFA',  '2015-02-10', '5',   100,    '51.01', 0, 'd1');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'dt', '2015-03-02', 'BETA',  '2015-03-02', '',    250.50, '60.01', 1, 'd2');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kt', '2015-03-01', 'ALFA',  '2015-03-01', '7',   40,     '',      1, 'd3');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', '2015-03-01', 'GAMMA', '2015-02-28', '6',   60,     '51.02', 0, 'd4');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'dp', '2015-04-01', 'BETA',  '2015-04-01', '3',   500,    '51.01', 0, 'd5');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', '2014-12-30', 'ALFA',  '2014-12-30', '99',  10,     '',      0, 'd6');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', '2015-05-05', '',      '2015-05-05', '12a', 5,      '',      0, 'd7');
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', '2015-05-06', 'ALFA',  '2015-05-06', ' 9',  1,      '',      0, 'd8');
"

# ------------------------------------------------------------------ RADUR_SEL, RADUR_REF

while IFS='|' read -r name args expected; do
    eq "RADUR_SEL $name" "$(words "$expected")" "SELECT NAZNA FROM RADUR_SEL($args);"
done <<'EOF'
without restriction: ordered by DAT_R, then NMR|NULL, NULL, NULL, NULL, NULL|d6 d1 d3 d4 d2 d5 d7 d8
period, both bounds inclusive|'2015-03-01', '2015-03-02', NULL, NULL, NULL|d3 d4 d2
from a date on|'2015-04-01', NULL, NULL, NULL, NULL|d5 d7 d8
up to a date|NULL, '2015-02-10', NULL, NULL, NULL|d6 d1
by client|NULL, NULL, 'ALFA', NULL, NULL|d6 d1 d3 d8
by sub-account|NULL, NULL, NULL, '51.01', NULL|d1 d5
marked|NULL, NULL, NULL, NULL, 1|d3 d2
unmarked|NULL, NULL, NULL, NULL, 0|d6 d1 d4 d5 d7 d8
all filters together|'2015-03-01', '2015-03-31', 'ALFA', '', 1|d3
EOF
eq "RADUR_SEL returns the 28 columns, the sent mark last" "28|DVYG" \
    "SELECT COUNT(*) || '|' || MAX(IIF(RDB\$PARAMETER_NUMBER = 27, TRIM(RDB\$PARAMETER_NAME), NULL))
     FROM RDB\$PROCEDURE_PARAMETERS WHERE RDB\$PROCEDURE_NAME = 'RADUR_SEL' AND RDB\$PARAMETER_TYPE = 1;"
eq "RADUR_REF reads one document" "d4|kp|GAMMA|2015-02-28|6|60.00|51.02|0" \
    "SELECT R.NAZNA || '|' || OPER || '|' || KLIEN || '|' || DATA || '|' || DOKU || '|' || SUMMA || '|' || SCHET || '|' || STS
     FROM RADUR_REF((SELECT NMR FROM RADUR WHERE NAZNA = 'd4')) R;"

# ------------------------------------------------------------------ RADUR_CHNMR

run "CREATE TABLE TST_KEYS (NAZNA VARCHAR(10), NMR INTEGER);
     COMMIT;
     INSERT INTO TST_KEYS SELECT NAZNA, NMR FROM RADUR WHERE NAZNA IN ('d3', 'd4');"
KEYS_NOW="SELECT R.NAZNA || ':' || IIF(R.NMR = K.NMR, 'own key', 'key of ' || (SELECT O.NAZNA FROM TST_KEYS O WHERE O.NMR = R.NMR))
          FROM RADUR R JOIN TST_KEYS K ON K.NAZNA = R.NAZNA ORDER BY R.NAZNA;"
eq "RADUR_CHNMR exchanges the keys" "$(lines "d3:key of d4" "d4:key of d3")" "
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE A INTEGER; DECLARE B INTEGER;
BEGIN
    SELECT NMR FROM TST_KEYS WHERE NAZNA = 'd3' INTO A;
    SELECT NMR FROM TST_KEYS WHERE NAZNA = 'd4' INTO B;
    EXECUTE PROCEDURE RADUR_CHNMR(A, B);
END^
SET TERM ; ^
$KEYS_NOW"
eq "RADUR_CHNMR: each document keeps its other columns" \
    "$(lines "d3|kt|ALFA|2015-03-01|7|40.00||1" "d4|kp|GAMMA|2015-02-28|6|60.00|51.02|0")" \
    "SELECT NAZNA || '|' || OPER || '|' || KLIEN || '|' || DATA || '|' || DOKU || '|' || SUMMA || '|' || SCHET || '|' || STS
     FROM RADUR WHERE NAZNA IN ('d3', 'd4') ORDER BY NAZNA;"
eq "RADUR_CHNMR moves the document within its day" "$(words "d6 d1 d4 d3 d2 d5 d7 d8")" \
    "SELECT NAZNA FROM RADUR_SEL(NULL, NULL, NULL, NULL, NULL);"
eq "RADUR_CHNMR with a missing key or twice the same key changes nothing" "$(lines "d3:key of d4" "d4:key of d3")" "
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE A INTEGER;
BEGIN
    SELECT NMR FROM TST_KEYS WHERE NAZNA = 'd3' INTO A;
    EXECUTE PROCEDURE RADUR_CHNMR(A, -12345);
    EXECUTE PROCEDURE RADUR_CHNMR(-12345, A);
    EXECUTE PROCEDURE RADUR_CHNMR(A, A);
END^
SET TERM ; ^
$KEYS_NOW"

# ------------------------------------------------------------------ RADUR_NXT

# kp numbers dated 2015: 5, 6 (dated 2015-02-28), ' 9' (blanks do not matter), '12a' (not a number)
while IFS='|' read -r name args expected; do
    eq "RADUR_NXT $name" "$expected" "SELECT DOKU FROM RADUR_NXT($args);"
done <<'EOF'
is 1 + the largest numeric number of the year|'kp', '2015-07-01'|10
looks at the year of D_ only (2014)|'kp', '2014-01-01'|100
starts at 1 in a year without documents|'kp', '2016-01-01'|1
counts per operation|'dp', '2015-12-31'|4
gives 1 when the year has only empty numbers|'dt', '2015-03-02'|1
gives 1 for an unknown operation|'zz', '2015-03-02'|1
EOF
eq "RADUR_NXT reads leading zeros as a number and passes over '41-1' and '500.5'" "42" "
INSERT INTO RADUR (NMR, OPER, DAT_R, DATA, DOKU, SUMMA, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kt', '2017-01-01', '2017-01-01', '00000041', 1, 'n1');
INSERT INTO RADUR (NMR, OPER, DAT_R, DATA, DOKU, SUMMA, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kt', '2017-01-01', '2017-01-01', '41-1', 1, 'n2');
INSERT INTO RADUR (NMR, OPER, DAT_R, DATA, DOKU, SUMMA, NAZNA) VALUES (GEN_ID(ENTITY_ID, 1), 'kt', '2017-01-01', '2017-01-01', '500.5', 1, 'n3');
SELECT DOKU FROM RADUR_NXT('kt', '2017-06-30');
DELETE FROM RADUR WHERE NAZNA IN ('n1', 'n2', 'n3');"

# ------------------------------------------------------------------ totals and balances

# opening balance 1000; before March: kp 10 and kp 100 -> 890; March: dt 250.50, kt 40, kp 60
while IFS='|' read -r name args expected; do
    eq "RADUR_SUM $name" "$expected" \
        "SELECT SALDO_F || '|' || SUM_D || '|' || SUM_K || '|' || OBORO_D || '|' || OBORO_K || '|' || SALDO_T FROM RADUR_SUM($args);"
done <<'EOF'
for a period|'2015-03-01', '2015-03-31', NULL, NULL, NULL|890.00|250.50|100.00|150.50|0.00|1040.50
without any restriction|NULL, NULL, NULL, NULL, NULL|1000.00|750.50|216.00|534.50|0.00|1534.50
by client: sums filtered, balances of the account|'2015-03-01', '2015-03-31', 'ALFA', NULL, NULL|890.00|0.00|40.00|0.00|40.00|1040.50
by sub-account and mark|'2015-03-01', '2015-03-31', NULL, '60.01', 1|890.00|250.50|0.00|250.50|0.00|1040.50
for a period without documents|'2020-01-01', '2020-12-31', NULL, NULL, NULL|1534.50|0.00|0.00|0.00|0.00|1534.50
EOF
eq "PR_SALDO" "890.00|1040.50" "SELECT SALDO_F || '|' || SALDO_T FROM PR_SALDO('2015-03-01', '2015-03-31');"
eq "PR_SALDO without bounds" "1000.00|1534.50" "SELECT SALDO_F || '|' || SALDO_T FROM PR_SALDO(NULL, NULL);"

# ------------------------------------------------------------------ reports

eq "PR_OPERA: the documents of the period with the client's name" \
    "$(lines "kp|2015-03-01|Гамма|2015-02-28|6|60.00|51.02|d4" "kt|2015-03-01|Альфа|2015-03-01|7|40.00||d3" \
             "dt|2015-03-02|Бета|2015-03-02||250.50|60.01|d2")" \
    "SELECT OPER || '|' || DAT_R || '|' || KLIEN_NAMEP || '|' || DATA || '|' || DOKU || '|' || SUMMA || '|' || SCHET || '|' || NAZNA
     FROM PR_OPERA('2015-03-01', '2015-03-31');"
eq "PR_OBORO with sub-accounts" \
    "$(lines "||0.00|56.00" "51.01|Касса|500.00|100.00" "51.02|Склад|0.00|60.00" "60.01|Поставщики|250.50|0.00")" \
    "SELECT SCHET || '|' || SCHET_NAMEV || '|' || DEBIT || '|' || CREDIT FROM PR_OBORO(NULL, NULL, TRUE);"
eq "PR_OBORO by account" \
    "$(lines "||0.00|56.00" "51|Расчетный счет|500.00|160.00" "60||250.50|0.00")" \
    "SELECT SCHET || '|' || SCHET_NAMEV || '|' || DEBIT || '|' || CREDIT FROM PR_OBORO(NULL, NULL, FALSE);"
eq "PR_OBORO for a period" "$(lines "||0.00|40.00" "51.02|Склад|0.00|60.00" "60.01|Поставщики|250.50|0.00")" \
    "SELECT SCHET || '|' || SCHET_NAMEV || '|' || DEBIT || '|' || CREDIT FROM PR_OBORO('2015-03-01', '2015-03-31', TRUE);"
eq "PR_RASH: the credit side of one client" \
    "$(lines "2015-02-10|2015-02-10|5|Альфа|51.01|100.00" "2015-03-01|2015-03-01|7|Альфа||40.00")" \
    "SELECT DAT_R || '|' || DATA || '|' || DOKU || '|' || KLIEN_NAMEP || '|' || SCHET || '|' || SUMMA
     FROM PR_RASH('k', '2015-01-01', '2015-03-31', 'ALFA', NULL);"
eq "PR_RASH: the debit side of one sub-account" "2015-04-01|3|Бета|500.00" \
    "SELECT DAT_R || '|' || DOKU || '|' || KLIEN_NAMEP || '|' || SUMMA FROM PR_RASH('d', NULL, NULL, NULL, '51.01');"
eq "PR_RASH: a document without client has an empty name" "12a|[]" \
    "SELECT R.DOKU || '|[' || KLIEN_NAMEP || ']' FROM PR_RASH('k', '2015-05-05', '2015-05-05', NULL, NULL) R;" 
eq "PR_REGIS: payment orders and requests with the client's requisites" \
    "$(lines "2015-02-10|5|100.00|d1|ООО Альфа|7701|40702" "2015-03-01|6|60.00|d4|||" "2015-04-01|3|500.00|d5|||")" \
    "SELECT DAT_R || '|' || DOKU || '|' || SUMMA || '|' || NAZNA || '|' || KLIEN_PLATE || '|' || KLIEN_INN || '|' || KLIEN_R_SCH
     FROM PR_REGIS('2015-01-01', '2015-04-30');"

# ------------------------------------------------------------------ reference books

while IFS='|' read -r proc col arg expected; do
    eq "$proc($arg)" "$(words "$expected")" "SELECT $col FROM $proc($arg);"
done <<'EOF'
S_KLIEN_SEL|KLIEN|NULL|ALFA BETA DELTA GAMMA
S_KLIEN_SEL|KLIEN|'+'|ALFA BETA
S_KLIEN_SEL|KLIEN|'-'|ALFA GAMMA
S_KLIEN_SEL|KLIEN|''|ALFA BETA GAMMA
S_SCHET_SEL|SCHET|NULL|51. 51.01 51.02 60.01
S_SCHET_SEL|SCHET|'+'|51.01 51.02
S_SCHET_SEL|SCHET|'-'|51.01 60.01
S_SCHET_SEL|SCHET|''|51.01 51.02 60.01
S_NAZNA_SEL|NAZNA|NULL|N1 N2
S_NAZNA_SEL|NAZNA|'+'|N1
S_KBK_SEL|KBK|NULL|18210102010011000110 18210301000011000110
S_KBK_SEL|KBK|''|18210102010011000110
S_OKATO_SEL|OKTMO|NULL|40301000 45382000
S_OKATO_SEL|OKTMO|''|45382000
S_OKATO_SEL|OKTMO|'-'|45382000
EOF
eq "S_KLIEN_REF_KLIEN returns the one client" "ALFA|Альфа|ООО Альфа|7701|40702|" \
    "SELECT KLIEN || '|' || NAMEP || '|' || PLATE || '|' || INN || '|' || R_SCH || '|' || STS FROM S_KLIEN_REF_KLIEN('ALFA');"
eq "S_KLIEN_REF_KLIEN of an unknown code returns nothing" "" "SELECT KLIEN FROM S_KLIEN_REF_KLIEN('NONE');"
eq "the *_REF procedures read one row by key" "$(lines "51.02|Склад|+" "BETA|Бета|+" "N1|Оплата|" "НДФЛ" "45382000|45293554000|Москва")" "
SELECT S.SCHET || '|' || S.NAMEV || '|' || S.STS FROM S_SCHET_REF((SELECT NMR FROM S_SCHET WHERE SCHET = '51.02')) S;
SELECT S.KLIEN || '|' || S.NAMEP || '|' || S.STS FROM S_KLIEN_REF((SELECT NMR FROM S_KLIEN WHERE KLIEN = 'BETA')) S;
SELECT S.NAZNA || '|' || S.NAMEP || '|' || S.STS FROM S_NAZNA_REF((SELECT NMR FROM S_NAZNA WHERE NAZNA = 'N1')) S;
SELECT S.NAMEV FROM S_KBK_REF((SELECT NMR FROM S_KBK WHERE KBK = '18210102010011000110')) S;
SELECT S.OKTMO || '|' || S.OKATO || '|' || S.NAMEV FROM S_OKATO_REF((SELECT NMR FROM S_OKATO WHERE OKTMO = '45382000')) S;"

# ------------------------------------------------------------------ refusals: gds code and the name in the text

while IFS='|' read -r name stmt code fragment; do
    NAMES+=("$name"); EXPECTS+=("$code|$fragment"); MODES+=(refused)
    printf "SELECT '@@%d' FROM RDB\$DATABASE;\n%s\nCOMMIT;\n" "$((${#NAMES[@]} - 1))" "$(refused "$stmt")" >>"$SCRIPT"
done <<'EOF'
a duplicate sub-account code|INSERT INTO S_SCHET (NMR, SCHET, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '51.01', 'x')|335544665|UNQ$S_SCHET_SCHET
a duplicate KBK|INSERT INTO S_KBK (NMR, KBK, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '18210301000011000110', 'x')|335544665|UNQ$S_KBK_KBK
a duplicate OKTMO/OKATO pair|INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '40301000', '', 'x')|335544665|UNQ$S_OKATO_OKATO
a duplicate client code|INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP) VALUES (GEN_ID(ENTITY_ID, 1), 'BETA', 'x')|335544665|UNQ$S_KLIEN_KLIEN
a duplicate purpose code|UPDATE S_NAZNA SET NAZNA = 'N1' WHERE NAZNA = 'N2'|335544665|UNQ$S_NAZNA_NAZNA
a blank sub-account name|INSERT INTO S_SCHET (NMR, SCHET, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '70.01', '  ')|335544558|CHK_S_SCHET_NAMEV
a NULL client name|INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP) VALUES (GEN_ID(ENTITY_ID, 1), 'NEW', NULL)|335544558|CHK_S_KLIEN_NAMEP
an emptied purpose text|UPDATE S_NAZNA SET NAMEP = '' WHERE NAZNA = 'N1'|335544558|CHK_S_NAZNA_NAMEP
an empty KBK name|INSERT INTO S_KBK (NMR, KBK, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '1', '')|335544558|CHK_S_KBK_NAMEV
an empty territory name|INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '1', '', '')|335544558|CHK_S_OKATO_NAMEV
deleting a client used by documents|DELETE FROM S_KLIEN WHERE KLIEN = 'ALFA'|335544466|violation of FOREIGN KEY constraint "FK_RADUR_KLIEN"
deleting a sub-account used by documents|DELETE FROM S_SCHET WHERE SCHET = '51.02'|335544466|violation of FOREIGN KEY constraint "FK_RADUR_SCHET"
a document of an unknown client|INSERT INTO RADUR (NMR, OPER, KLIEN) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', 'NOBODY')|335544466|FK_RADUR_KLIEN
a document of an unknown sub-account|UPDATE RADUR SET SCHET = '99.99' WHERE NAZNA = 'd1'|335544466|FK_RADUR_SCHET
clearing with an unknown mode|EXECUTE PROCEDURE ZZ_CLEAR('XYZ')|335544517|E_RADUR_ARG
EOF
eq "the refused statements changed nothing" "8|4|4|2|2|2" \
    "SELECT (SELECT COUNT(*) FROM RADUR) || '|' || (SELECT COUNT(*) FROM S_KLIEN) || '|' || (SELECT COUNT(*) FROM S_SCHET) || '|'
            || (SELECT COUNT(*) FROM S_NAZNA) || '|' || (SELECT COUNT(*) FROM S_KBK) || '|' || (SELECT COUNT(*) FROM S_OKATO)
     FROM RDB\$DATABASE;"
eq "the same OKTMO with another OKATO, and entries without OKATO, are accepted" "" "
INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '45382000', '45293560000', 'Москва-2');
INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV) VALUES (GEN_ID(ENTITY_ID, 1), '11111111', '', 'Без ОКАТО');"

# ------------------------------------------------------------------ foreign keys: what is allowed

eq "deleting an unused client and sub-account works" "" \
    "DELETE FROM S_KLIEN WHERE KLIEN = 'DELTA'; DELETE FROM S_SCHET WHERE SCHET = '51.';"
eq "a changed client or sub-account code carries over to the documents" \
    "$(lines "d1|ALFA-2|51.11" "d3|ALFA-2|" "d5|BETA|51.11" "d6|ALFA-2|" "d7||" "d8|ALFA-2|")" "
UPDATE S_KLIEN SET KLIEN = 'ALFA-2' WHERE KLIEN = 'ALFA';
UPDATE S_SCHET SET SCHET = '51.11' WHERE SCHET = '51.01';
SELECT NAZNA || '|' || KLIEN || '|' || SCHET FROM RADUR WHERE KLIEN IN ('ALFA-2', '') OR SCHET = '51.11' ORDER BY NAZNA;"
eq "the documents are found under the new code" "$(words "d6 d1 d3 d8")" \
    "SELECT NAZNA FROM RADUR_SEL(NULL, NULL, 'ALFA-2', NULL, NULL);"
eq "a document can change its client and drop its sub-account" "GAMMA|[]" "
UPDATE RADUR SET KLIEN = 'GAMMA', SCHET = '' WHERE NAZNA = 'd1';
SELECT KLIEN || '|[' || SCHET || ']' FROM RADUR WHERE NAZNA = 'd1';"
eq "the old client's next code change does not touch that document" "GAMMA|ALFA" "
UPDATE S_KLIEN SET KLIEN = 'ALFA' WHERE KLIEN = 'ALFA-2';
SELECT KLIEN || '|' || (SELECT KLIEN FROM RADUR WHERE NAZNA = 'd3') FROM RADUR WHERE NAZNA = 'd1';"

# ------------------------------------------------------------------ empty texts, shared keys

eq "empty and NULL texts of a document are stored as '', a NULL mark as 0" "[][][][][][]0" "
INSERT INTO RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, UIN, NDS, STS)
VALUES (GEN_ID(ENTITY_ID, 1), 'kp', '2015-06-01', '', '2015-06-01', '', 0, NULL, '', NULL, NULL, NULL);
SELECT '[' || KLIEN || '][' || DOKU || '][' || SCHET || '][' || NAZNA || '][' || UIN || '][' || NDS || ']' || STS
FROM RADUR WHERE DATA = '2015-06-01';"
eq "empty and NULL texts of a client are stored as ''" "[][][]" "
INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP, INN, STS) VALUES (GEN_ID(ENTITY_ID, 1), 'EMPTY', 'Пустой', NULL, NULL);
SELECT '[' || INN || '][' || PLATE || '][' || STS || ']' FROM S_KLIEN WHERE KLIEN = 'EMPTY';"
eq "keys are unique across documents and books, all from ENTITY_ID" "0|1" "
SELECT (COUNT(*) - COUNT(DISTINCT NMR)) || '|' || IIF(MAX(NMR) <= GEN_ID(ENTITY_ID, 0), 1, 0)
FROM (SELECT NMR FROM RADUR UNION ALL SELECT NMR FROM S_KLIEN UNION ALL SELECT NMR FROM S_SCHET
      UNION ALL SELECT NMR FROM S_NAZNA UNION ALL SELECT NMR FROM S_KBK UNION ALL SELECT NMR FROM S_OKATO);"

# ------------------------------------------------------------------ register of bank documents

eq "BANKB_SEL: the register in book order; KLIEN, SCHET without value stay NULL" \
    "$(lines "b2|UNKNOWN|99.99|" "b1|<null>|<null>|*")" "
INSERT INTO BANKB (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, SIMP, DAT_B, PLATE, INN)
VALUES (GEN_ID(ENTITY_ID, 1), 'dt', '2015-03-05', NULL, '2015-03-04', '15', 12.30, NULL, 'b1', '*', '', NULL, 'ООО Ромашка', '7702');
INSERT INTO BANKB (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS)
VALUES (GEN_ID(ENTITY_ID, 1), 'kt', '2015-03-04', 'UNKNOWN', '2015-03-04', '16', 1, '99.99', 'b2', '');
SELECT NAZNA || '|' || COALESCE(KLIEN, '<null>') || '|' || COALESCE(SCHET, '<null>') || '|' || STS FROM BANKB_SEL;"
eq "BANKB_REF" "b1|ООО Ромашка|7702|12.30" \
    "SELECT B.NAZNA || '|' || PLATE || '|' || INN || '|' || SUMMA FROM BANKB_REF((SELECT NMR FROM BANKB WHERE NAZNA = 'b1')) B;"

# ------------------------------------------------------------------ fixed code lists

for kind_file in S:payer-status.tsv O:payment-basis.tsv T:payment-type.tsv; do
    kind=${kind_file%%:*}
    file="$DB_SRC/codes/${kind_file#*:}"
    eq "S_STT_SEL('$kind') returns ${kind_file#*:} in its order" \
        "$(grep -v '^#' "$file" | grep -v '^[[:space:]]*$' | sed 's/\t/|/')" \
        "SELECT STT || '|' || NAMEV FROM S_STT_SEL('$kind');"
done
eq "S_STT_SEL('S') gives the payer statuses 01 to 24" "24|01|24" \
    "SELECT COUNT(*) || '|' || MIN(STT) || '|' || MAX(STT) FROM S_STT_SEL('S');"
eq "S_STT_SEL of an unknown list is empty" "" "SELECT STT FROM S_STT_SEL('X');"

# ------------------------------------------------------------------ clearing

COUNTS="SELECT (SELECT COUNT(*) FROM RADUR) || ' ' || (SELECT COUNT(*) FROM BANKB) || ' ' || (SELECT COUNT(*) FROM S_KLIEN) || ' '
               || (SELECT COUNT(*) FROM S_SCHET) || ' ' || (SELECT COUNT(*) FROM S_NAZNA) || ' ' || (SELECT COUNT(*) FROM S_KBK) || ' '
               || (SELECT COUNT(*) FROM S_OKATO) || ' ' || (SELECT COUNT(*) FROM S_OFFIC) || ' ' || (SELECT COUNT(*) FROM S_STT)
        FROM RDB\$DATABASE;"
eq "counts before clearing: documents, register, 5 books, S_OFFIC, codes" "9 2 4 3 2 2 4 1 59" "$COUNTS"
eq "ZZ_CLEAR('DOC') deletes the documents and the register only" "0 0 4 3 2 2 4 1 59" \
    "EXECUTE PROCEDURE ZZ_CLEAR('DOC'); $COUNTS"
eq "ZZ_CLEAR('ALL') deletes the books too, keeps S_OFFIC and the code lists" "0 0 0 0 0 0 0 1 59" \
    "INSERT INTO RADUR (NMR, OPER, KLIEN) VALUES (GEN_ID(ENTITY_ID, 1), 'kp', 'BETA'); EXECUTE PROCEDURE ZZ_CLEAR('ALL'); $COUNTS"
eq "S_OFFIC is untouched by clearing" "radur|2015-10-05|1000.00" "SELECT PROGR || '|' || VER || '|' || SALDO FROM S_OFFIC;"

# ------------------------------------------------------------------ run and compare

printf "SELECT '@@end' FROM RDB\$DATABASE;\n" >>"$SCRIPT"
iconv -f UTF-8 -t CP1251 "$SCRIPT" >"$SCRIPT.1251"
"$ISQL" -q -m -user SYSDBA -ch WIN1251 -i "$SCRIPT.1251" "$DB" 2>&1 | iconv -f CP1251 -t UTF-8 |
    sed -e 's/[[:space:]]*$//' -e 's/^[[:space:]]*//' -e '/^$/d' -e '/^After line /d' >"$WORK/out.txt"

# cut the output at the markers: piece <n> holds what case n printed
awk -v dir="$WORK" '/^@@/ { file = dir "/piece_" substr($0, 3); printf "" > file; next } file { print > file }' "$WORK/out.txt"
if ! grep -q '^@@end$' "$WORK/out.txt"; then
    fail "the check script did not run to its end"
    tail -20 "$WORK/out.txt"
fi

for i in "${!NAMES[@]}"; do
    actual=$(cat "$WORK/piece_$i" 2>/dev/null)
    name=${NAMES[$i]}
    expected=${EXPECTS[$i]}
    case ${MODES[$i]} in
        eq) ok=$([ "$actual" == "$expected" ] && echo 1) ;;
        has) ok=$([[ "$actual" == *"$expected"* ]] && echo 1) ;;
        refused)
            code=${expected%%|*}
            fragment=${expected#*|}
            ok=$([ "$(head -1 <<<"$actual")" == "$code" ] && [[ "$actual" == *"$fragment"* ]] && echo 1)
            expected="gds code $code first, then a text containing: $fragment"
            ;;
    esac
    if [ -n "$ok" ]; then
        echo "ok   $name"
    else
        fail "$name"
        if [ "${MODES[$i]}" == eq ]; then
            diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/     /'
        else
            echo "     expected: $expected"
            printf '%s\n' "$actual" | sed 's/^/     got: /'
        fi
    fi
done

if [ "$FAILS" -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
fi
echo "all ${#NAMES[@]} checks passed"
