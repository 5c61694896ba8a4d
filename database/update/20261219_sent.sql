/* Update of 19.12.2026: the sent mark of the documents. DVYG is the time the client-bank export
   wrote the order to a file (NULL: never sent); the document list's procedures return it as their
   last column, so the list can show it. The rows and their order stay as they were.
   The script may run again on a database that has it already (an update run twice, or one from
   an installation of the same version): the column is added only when missing, the procedures
   are replaced by the same ones, and the version mark is not changed. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'RADUR' AND RDB$FIELD_NAME = 'DVYG')) THEN
        EXECUTE STATEMENT 'ALTER TABLE RADUR ADD DVYG TIMESTAMP';
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;

/* The documents of the list. Every parameter NULL = no restriction; DF_ and DT_ bound the book
   date DAT_R (both inclusive). Order: DAT_R, then NMR (moving documents in the list relies on it). */
CREATE OR ALTER PROCEDURE RADUR_SEL (
    DF_    DATE,
    DT_    DATE,
    KLIEN_ VARCHAR(20) CHARACTER SET WIN1251,
    SCHET_ VARCHAR(5) CHARACTER SET WIN1251,
    STS_   INTEGER)
RETURNS (
    NMR   INTEGER,
    OPER  VARCHAR(2) CHARACTER SET WIN1251,
    DAT_R DATE,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    DATA  DATE,
    DOKU  VARCHAR(8) CHARACTER SET WIN1251,
    SUMMA NUMERIC(15,2),
    STT   VARCHAR(2) CHARACTER SET WIN1251,
    SCHET VARCHAR(5) CHARACTER SET WIN1251,
    VIDPL VARCHAR(10) CHARACTER SET WIN1251,
    NAZNA VARCHAR(210) CHARACTER SET WIN1251,
    NDS   VARCHAR(20) CHARACTER SET WIN1251,
    VIDOP VARCHAR(7) CHARACTER SET WIN1251,
    NAZNP VARCHAR(7) CHARACTER SET WIN1251,
    NOMGB VARCHAR(7) CHARACTER SET WIN1251,
    DATAP DATE,
    OCHER VARCHAR(7) CHARACTER SET WIN1251,
    RPOLE VARCHAR(7) CHARACTER SET WIN1251,
    KBK   VARCHAR(20) CHARACTER SET WIN1251,
    OKATO VARCHAR(11) CHARACTER SET WIN1251,
    OSNPL VARCHAR(2) CHARACTER SET WIN1251,
    NPER  VARCHAR(10) CHARACTER SET WIN1251,
    NDOK  VARCHAR(8) CHARACTER SET WIN1251,
    DDOK  DATE,
    TYPPL VARCHAR(2) CHARACTER SET WIN1251,
    UIN   VARCHAR(20) CHARACTER SET WIN1251,
    STS   INTEGER,
    DVYG  TIMESTAMP)
AS
    DECLARE D1 DATE;
    DECLARE D2 DATE;
BEGIN
    /* One statement for each kind of filter, so that each finds its rows through an index in
       the list's order instead of reading the whole book: by client, by sub-account, by period,
       or all. A period open at one end is closed by the earliest or latest date there is; a
       document without a book date is listed only when no period is set. */
    IF (DF_ IS NOT NULL OR DT_ IS NOT NULL) THEN
    BEGIN
        D1 = COALESCE(DF_, DATE '0001-01-01');
        D2 = COALESCE(DT_, DATE '9999-12-31');
    END
    IF (KLIEN_ IS NOT NULL AND D1 IS NULL) THEN
        FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
                   R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
                   R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
            FROM RADUR R
            WHERE R.KLIEN = :KLIEN_
              AND (:SCHET_ IS NULL OR R.SCHET = :SCHET_)
              AND (:STS_ IS NULL OR R.STS = :STS_)
            PLAN (R ORDER IX_RADUR_KLIEN INDEX (IX_RADUR_KLIEN))
            ORDER BY R.KLIEN, R.DAT_R, R.NMR
            INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
                 :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
                 :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
        DO
            SUSPEND;
    ELSE IF (KLIEN_ IS NOT NULL) THEN
        FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
                   R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
                   R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
            FROM RADUR R
            WHERE R.KLIEN = :KLIEN_
              AND R.DAT_R BETWEEN :D1 AND :D2
              AND (:SCHET_ IS NULL OR R.SCHET = :SCHET_)
              AND (:STS_ IS NULL OR R.STS = :STS_)
            PLAN (R ORDER IX_RADUR_KLIEN INDEX (IX_RADUR_KLIEN))
            ORDER BY R.KLIEN, R.DAT_R, R.NMR
            INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
                 :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
                 :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
        DO
            SUSPEND;
    ELSE IF (SCHET_ IS NOT NULL AND D1 IS NULL) THEN
        FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
                   R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
                   R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
            FROM RADUR R
            WHERE R.SCHET = :SCHET_
              AND (:STS_ IS NULL OR R.STS = :STS_)
            PLAN (R ORDER IX_RADUR_SCHET INDEX (IX_RADUR_SCHET))
            ORDER BY R.SCHET, R.DAT_R, R.NMR
            INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
                 :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
                 :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
        DO
            SUSPEND;
    ELSE IF (SCHET_ IS NOT NULL) THEN
        FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
                   R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
                   R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
            FROM RADUR R
            WHERE R.SCHET = :SCHET_
              AND R.DAT_R BETWEEN :D1 AND :D2
              AND (:STS_ IS NULL OR R.STS = :STS_)
            PLAN (R ORDER IX_RADUR_SCHET INDEX (IX_RADUR_SCHET))
            ORDER BY R.SCHET, R.DAT_R, R.NMR
            INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
                 :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
                 :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
        DO
            SUSPEND;
    ELSE IF (D1 IS NOT NULL) THEN
        FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
                   R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
                   R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
            FROM RADUR R
            WHERE R.DAT_R BETWEEN :D1 AND :D2
              AND (:STS_ IS NULL OR R.STS = :STS_)
            PLAN (R ORDER IX_RADUR_DAT_R INDEX (IX_RADUR_DAT_R))
            ORDER BY R.DAT_R, R.NMR
            INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
                 :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
                 :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
        DO
            SUSPEND;
    ELSE
        FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
                   R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
                   R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
            FROM RADUR R
            WHERE (:STS_ IS NULL OR R.STS = :STS_)
            ORDER BY R.DAT_R, R.NMR
            INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
                 :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
                 :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
        DO
            SUSPEND;
END^

/* One document by key (an input cannot share the name NMR with the output column). */
CREATE OR ALTER PROCEDURE RADUR_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    OPER  VARCHAR(2) CHARACTER SET WIN1251,
    DAT_R DATE,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    DATA  DATE,
    DOKU  VARCHAR(8) CHARACTER SET WIN1251,
    SUMMA NUMERIC(15,2),
    STT   VARCHAR(2) CHARACTER SET WIN1251,
    SCHET VARCHAR(5) CHARACTER SET WIN1251,
    VIDPL VARCHAR(10) CHARACTER SET WIN1251,
    NAZNA VARCHAR(210) CHARACTER SET WIN1251,
    NDS   VARCHAR(20) CHARACTER SET WIN1251,
    VIDOP VARCHAR(7) CHARACTER SET WIN1251,
    NAZNP VARCHAR(7) CHARACTER SET WIN1251,
    NOMGB VARCHAR(7) CHARACTER SET WIN1251,
    DATAP DATE,
    OCHER VARCHAR(7) CHARACTER SET WIN1251,
    RPOLE VARCHAR(7) CHARACTER SET WIN1251,
    KBK   VARCHAR(20) CHARACTER SET WIN1251,
    OKATO VARCHAR(11) CHARACTER SET WIN1251,
    OSNPL VARCHAR(2) CHARACTER SET WIN1251,
    NPER  VARCHAR(10) CHARACTER SET WIN1251,
    NDOK  VARCHAR(8) CHARACTER SET WIN1251,
    DDOK  DATE,
    TYPPL VARCHAR(2) CHARACTER SET WIN1251,
    UIN   VARCHAR(20) CHARACTER SET WIN1251,
    STS   INTEGER,
    DVYG  TIMESTAMP)
AS
BEGIN
    FOR SELECT R.NMR, R.OPER, R.DAT_R, R.KLIEN, R.DATA, R.DOKU, R.SUMMA, R.STT, R.SCHET, R.VIDPL,
               R.NAZNA, R.NDS, R.VIDOP, R.NAZNP, R.NOMGB, R.DATAP, R.OCHER, R.RPOLE, R.KBK, R.OKATO,
               R.OSNPL, R.NPER, R.NDOK, R.DDOK, R.TYPPL, R.UIN, R.STS, R.DVYG
        FROM RADUR R
        WHERE R.NMR = :NMR_
        INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :STT, :SCHET, :VIDPL,
             :NAZNA, :NDS, :VIDOP, :NAZNP, :NOMGB, :DATAP, :OCHER, :RPOLE, :KBK, :OKATO,
             :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL, :UIN, :STS, :DVYG
    DO
        SUSPEND;
END^

SET TERM ; ^
COMMIT;
