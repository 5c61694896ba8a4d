/*
  radur: structure of a new database.

  Run against an empty database created with SQL dialect 3 and the default character set WIN1251
  (for example page size 8192); this script does not create or connect to the database itself.
  After it, run codes.sql (the fixed code lists).

  The script uses only plain statements, comments, SET TERM and COMMIT, so that both isql and the
  script runner of the program itself can execute it. It holds ASCII text only.

  Rules kept throughout:
  - Every key NMR comes from the one generator ENTITY_ID, so keys are unique across all tables.
  - Empty texts are stored as empty texts: text columns are NOT NULL DEFAULT '', and the
    BEFORE INSERT OR UPDATE triggers turn a NULL that a caller sends into ''. (BANKB is the
    exception: there NULL means "not found yet", see its table.)
  - Documents refer to clients and sub-accounts by code. A document without client or
    sub-account keeps '' in KLIEN / SCHET; the foreign keys sit on the shadow columns
    KLIEN_FK / SCHET_FK, which the trigger keeps equal to NULLIF(KLIEN, '') / NULLIF(SCHET, '').
    See the comment above the foreign keys.
*/

/* ------------------------------------------------------------------ generator, exception */

CREATE GENERATOR ENTITY_ID;

CREATE EXCEPTION E_RADUR_ARG 'Invalid argument of a stored procedure';
CREATE EXCEPTION E_S_OFFIC_ONE 'S_OFFIC holds exactly one row';

COMMIT;

/* ------------------------------------------------------------------ tables */

/* Bank documents: payment orders (kp), payment requests (dp), statement entries (kt, dt). */
CREATE TABLE RADUR (
    NMR       INTEGER NOT NULL,
    OPER      VARCHAR(2)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DAT_R     DATE,
    KLIEN     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DATA      DATE,
    DOKU      VARCHAR(8)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    SUMMA     NUMERIC(15,2) DEFAULT 0,
    STT       VARCHAR(2)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    SCHET     VARCHAR(5)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    VIDPL     VARCHAR(10)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAZNA     VARCHAR(210) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NDS       VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    VIDOP     VARCHAR(7)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAZNP     VARCHAR(7)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NOMGB     VARCHAR(7)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DATAP     DATE,
    OCHER     VARCHAR(7)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    RPOLE     VARCHAR(7)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    KBK       VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    OKATO     VARCHAR(11)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    OSNPL     VARCHAR(2)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NPER      VARCHAR(10)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NDOK      VARCHAR(8)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DDOK      DATE,
    TYPPL     VARCHAR(2)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    UIN       VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    STS       INTEGER DEFAULT 0 NOT NULL,
    /* shadow columns of the foreign keys; maintained by RADUR_BIU, never written by the program */
    KLIEN_FK  VARCHAR(20)  CHARACTER SET WIN1251,
    SCHET_FK  VARCHAR(5)   CHARACTER SET WIN1251,
    /* when the client-bank export wrote the order to a file; NULL: never sent */
    DVYG      TIMESTAMP,
    CONSTRAINT PK_RADUR PRIMARY KEY (NMR)
);

/* Register of documents loaded from the file of the bank, waiting to be accepted into RADUR.
   KLIEN, SCHET and DAT_B stay NULL ("no value") until the counterparty, the sub-account or the
   matching book entry is found; the program tests for that, so NULL is kept here as it is sent.
   No foreign keys: the register is a staging area that the next import replaces; a code that
   has gone from the books is caught by the foreign keys of RADUR when the row is accepted. */
CREATE TABLE BANKB (
    NMR       INTEGER NOT NULL,
    OPER      VARCHAR(2)   CHARACTER SET WIN1251 DEFAULT '',
    DAT_R     DATE,
    KLIEN     VARCHAR(20)  CHARACTER SET WIN1251,
    DATA      DATE,
    DOKU      VARCHAR(8)   CHARACTER SET WIN1251 DEFAULT '',
    SUMMA     NUMERIC(15,2) DEFAULT 0,
    SCHET     VARCHAR(5)   CHARACTER SET WIN1251,
    NAZNA     VARCHAR(210) CHARACTER SET WIN1251 DEFAULT '',
    STS       VARCHAR(1)   CHARACTER SET WIN1251 DEFAULT '',
    SIMP      VARCHAR(3)   CHARACTER SET WIN1251 DEFAULT '',
    DAT_B     DATE,
    PLATE     VARCHAR(180) CHARACTER SET WIN1251 DEFAULT '',
    INN       VARCHAR(12)  CHARACTER SET WIN1251 DEFAULT '',
    KPP       VARCHAR(9)   CHARACTER SET WIN1251 DEFAULT '',
    R_SCH     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '',
    BANK      VARCHAR(90)  CHARACTER SET WIN1251 DEFAULT '',
    BIK       VARCHAR(9)   CHARACTER SET WIN1251 DEFAULT '',
    K_SCH     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '',
    CONSTRAINT PK_BANKB PRIMARY KEY (NMR)
);

/* The organisation and the program-wide settings: exactly one row, created below. */
CREATE TABLE S_OFFIC (
    SCHET     VARCHAR(5)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAMEP     VARCHAR(90)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    PLATE     VARCHAR(180) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    INN       VARCHAR(12)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    KPP       VARCHAR(9)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    R_SCH     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    RADUR     VARCHAR(90)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    BIK       VARCHAR(9)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    K_SCH     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    RUK_DOL   VARCHAR(30)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    RUK_FIO   VARCHAR(30)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    GLB_FIO   VARCHAR(30)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    BUH_FIO   VARCHAR(30)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    SALDO     NUMERIC(15,2) DEFAULT 0 NOT NULL,
    KORSC     INTEGER DEFAULT 0 NOT NULL,
    PROGR     VARCHAR(5)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    VER       DATE,
    PATH1     VARCHAR(255) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    PATH2     VARCHAR(255) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    KODIR     VARCHAR(10)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DINS      TIMESTAMP,
    UAUT      VARCHAR(10)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DAUT      DATE,
    UVER      DATE
);

/* Reference books. STS: '' both sides, '+' debit only, '-' credit only, '#' switched off. */
CREATE TABLE S_SCHET (
    NMR       INTEGER NOT NULL,
    SCHET     VARCHAR(5)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAMEV     VARCHAR(45)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    STS       VARCHAR(1)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    CONSTRAINT PK_S_SCHET PRIMARY KEY (NMR),
    CONSTRAINT UNQ$S_SCHET_SCHET UNIQUE (SCHET),
    CONSTRAINT CHK_S_SCHET_NAMEV CHECK (TRIM(NAMEV) <> '')
);

CREATE TABLE S_NAZNA (
    NMR       INTEGER NOT NULL,
    NAZNA     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAMEP     VARCHAR(210) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    STS       VARCHAR(1)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    CONSTRAINT PK_S_NAZNA PRIMARY KEY (NMR),
    CONSTRAINT UNQ$S_NAZNA_NAZNA UNIQUE (NAZNA),
    CONSTRAINT CHK_S_NAZNA_NAMEP CHECK (TRIM(NAMEP) <> '')
);

CREATE TABLE S_KLIEN (
    NMR       INTEGER NOT NULL,
    KLIEN     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAMEP     VARCHAR(90)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    PLATE     VARCHAR(180) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    INN       VARCHAR(12)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    KPP       VARCHAR(9)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    R_SCH     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    RADUR     VARCHAR(90)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    BIK       VARCHAR(9)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    K_SCH     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    STS       VARCHAR(1)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    CONSTRAINT PK_S_KLIEN PRIMARY KEY (NMR),
    CONSTRAINT UNQ$S_KLIEN_KLIEN UNIQUE (KLIEN),
    CONSTRAINT CHK_S_KLIEN_NAMEP CHECK (TRIM(NAMEP) <> '')
);

CREATE TABLE S_KBK (
    NMR       INTEGER NOT NULL,
    KBK       VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAMEV     VARCHAR(30)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    STS       VARCHAR(1)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    CONSTRAINT PK_S_KBK PRIMARY KEY (NMR),
    CONSTRAINT UNQ$S_KBK_KBK UNIQUE (KBK),
    CONSTRAINT CHK_S_KBK_NAMEV CHECK (TRIM(NAMEV) <> '')
);

/* Territory codes. OKTMO is the code in use; OKATO is the older code, often empty on entries
   made after 2014, and the two are not one-to-one. The uniqueness therefore covers the pair:
   an entry is a duplicate when both codes equal those of another entry. A unique key on OKATO
   alone would refuse the second entry without an OKATO code. */
CREATE TABLE S_OKATO (
    NMR       INTEGER NOT NULL,
    OKTMO     VARCHAR(11)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    OKATO     VARCHAR(11)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NAMEV     VARCHAR(30)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    STS       VARCHAR(1)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    CONSTRAINT PK_S_OKATO PRIMARY KEY (NMR),
    CONSTRAINT UNQ$S_OKATO_OKATO UNIQUE (OKTMO, OKATO),
    CONSTRAINT CHK_S_OKATO_NAMEV CHECK (TRIM(NAMEV) <> '')
);

/* Fixed code lists: T = 'S' payer statuses, 'O' bases of tax payments, 'T' payment types.
   NPP keeps the order of the official list. Filled by codes.sql. */
CREATE TABLE S_STT (
    T         CHAR(1)      CHARACTER SET WIN1251 NOT NULL,
    STT       VARCHAR(2)   CHARACTER SET WIN1251 NOT NULL,
    NAMEV     VARCHAR(240) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NPP       INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_S_STT PRIMARY KEY (T, STT)
);

/* The central bank's directory of bank identification codes, as last loaded from its ED807
   file: one row per BIK. KORSC is the account an order names for the bank (its correspondent
   account, for a treasury office its single treasury account). RSTR holds the codes of the
   participant's restrictions, comma-separated; DATEOUT its date of closing; DELETED 1 when it is
   marked for deletion. DLOAD is the business day of the file that wrote the row. */
CREATE TABLE S_BANK (
    BIK       CHAR(9)      CHARACTER SET WIN1251 NOT NULL,
    NAMEP     VARCHAR(160) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    TNP       VARCHAR(5)   CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    NNP       VARCHAR(25)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    PTTYPE    SMALLINT DEFAULT 0 NOT NULL,
    KORSC     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DELETED   SMALLINT DEFAULT 0 NOT NULL,
    DATEOUT   DATE,
    RSTR      VARCHAR(60)  CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    DLOAD     DATE,
    CONSTRAINT PK_S_BANK PRIMARY KEY (BIK)
);

COMMIT;

/* ------------------------------------------------------------------ foreign keys, indexes */

/* The client and the sub-account of a document must exist in their books. Deleting a client or a
   sub-account still used by documents is refused with the foreign key error of the engine itself
   (isc_foreign_key), and changing the code in the book carries over to the documents.
   The keys are declared on the shadow columns, which hold NULL instead of '' (a document
   without client or sub-account), because a foreign key is not checked for NULL while ''
   would need a book entry with an empty code. RADUR_BIU keeps KLIEN and KLIEN_FK (SCHET and
   SCHET_FK) in step in both directions: a change made by the program to KLIEN is copied to
   KLIEN_FK, a change made by the cascade to KLIEN_FK is copied back to KLIEN. */
ALTER TABLE RADUR ADD CONSTRAINT FK_RADUR_KLIEN
    FOREIGN KEY (KLIEN_FK) REFERENCES S_KLIEN (KLIEN) ON UPDATE CASCADE;
ALTER TABLE RADUR ADD CONSTRAINT FK_RADUR_SCHET
    FOREIGN KEY (SCHET_FK) REFERENCES S_SCHET (SCHET) ON UPDATE CASCADE;

CREATE INDEX IX_RADUR_DAT_R ON RADUR (DAT_R, NMR);
CREATE INDEX IX_RADUR_DATA ON RADUR (DATA);
/* The document list filtered by client or by sub-account, in its order (see RADUR_SEL). */
CREATE INDEX IX_RADUR_KLIEN ON RADUR (KLIEN, DAT_R, NMR);
CREATE INDEX IX_RADUR_SCHET ON RADUR (SCHET, DAT_R, NMR);

COMMIT;

/* ------------------------------------------------------------------ triggers */

SET TERM ^ ;

CREATE TRIGGER RADUR_BIU FOR RADUR ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    /* a code changed by the cascade of a book comes back into the visible column */
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.KLIEN_FK IS DISTINCT FROM OLD.KLIEN_FK AND NEW.KLIEN IS NOT DISTINCT FROM OLD.KLIEN) THEN
            NEW.KLIEN = NEW.KLIEN_FK;
        IF (NEW.SCHET_FK IS DISTINCT FROM OLD.SCHET_FK AND NEW.SCHET IS NOT DISTINCT FROM OLD.SCHET) THEN
            NEW.SCHET = NEW.SCHET_FK;
    END
    NEW.OPER  = COALESCE(NEW.OPER, '');
    NEW.KLIEN = COALESCE(NEW.KLIEN, '');
    NEW.DOKU  = COALESCE(NEW.DOKU, '');
    NEW.STT   = COALESCE(NEW.STT, '');
    NEW.SCHET = COALESCE(NEW.SCHET, '');
    NEW.VIDPL = COALESCE(NEW.VIDPL, '');
    NEW.NAZNA = COALESCE(NEW.NAZNA, '');
    NEW.NDS   = COALESCE(NEW.NDS, '');
    NEW.VIDOP = COALESCE(NEW.VIDOP, '');
    NEW.NAZNP = COALESCE(NEW.NAZNP, '');
    NEW.NOMGB = COALESCE(NEW.NOMGB, '');
    NEW.OCHER = COALESCE(NEW.OCHER, '');
    NEW.RPOLE = COALESCE(NEW.RPOLE, '');
    NEW.KBK   = COALESCE(NEW.KBK, '');
    NEW.OKATO = COALESCE(NEW.OKATO, '');
    NEW.OSNPL = COALESCE(NEW.OSNPL, '');
    NEW.NPER  = COALESCE(NEW.NPER, '');
    NEW.NDOK  = COALESCE(NEW.NDOK, '');
    NEW.TYPPL = COALESCE(NEW.TYPPL, '');
    NEW.UIN   = COALESCE(NEW.UIN, '');
    NEW.STS   = COALESCE(NEW.STS, 0);
    NEW.KLIEN_FK = NULLIF(NEW.KLIEN, '');
    NEW.SCHET_FK = NULLIF(NEW.SCHET, '');
END^

CREATE TRIGGER S_OFFIC_BI FOR S_OFFIC ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM S_OFFIC)) THEN
        EXCEPTION E_S_OFFIC_ONE;
END^

CREATE TRIGGER S_OFFIC_BIU FOR S_OFFIC ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    NEW.SCHET   = COALESCE(NEW.SCHET, '');
    NEW.NAMEP   = COALESCE(NEW.NAMEP, '');
    NEW.PLATE   = COALESCE(NEW.PLATE, '');
    NEW.INN     = COALESCE(NEW.INN, '');
    NEW.KPP     = COALESCE(NEW.KPP, '');
    NEW.R_SCH   = COALESCE(NEW.R_SCH, '');
    NEW.RADUR   = COALESCE(NEW.RADUR, '');
    NEW.BIK     = COALESCE(NEW.BIK, '');
    NEW.K_SCH   = COALESCE(NEW.K_SCH, '');
    NEW.RUK_DOL = COALESCE(NEW.RUK_DOL, '');
    NEW.RUK_FIO = COALESCE(NEW.RUK_FIO, '');
    NEW.GLB_FIO = COALESCE(NEW.GLB_FIO, '');
    NEW.BUH_FIO = COALESCE(NEW.BUH_FIO, '');
    NEW.SALDO   = COALESCE(NEW.SALDO, 0);
    NEW.KORSC   = COALESCE(NEW.KORSC, 0);
    NEW.PROGR   = COALESCE(NEW.PROGR, '');
    NEW.PATH1   = COALESCE(NEW.PATH1, '');
    NEW.PATH2   = COALESCE(NEW.PATH2, '');
    NEW.KODIR   = COALESCE(NEW.KODIR, '');
    NEW.UAUT    = COALESCE(NEW.UAUT, '');
END^

/* In the books a NULL name becomes '' before the check constraint looks at it, so an
   emptied name is always refused by the check (a CHECK passes on NULL). */
CREATE TRIGGER S_SCHET_BIU FOR S_SCHET ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.SCHET = COALESCE(NEW.SCHET, '');
    NEW.NAMEV = COALESCE(NEW.NAMEV, '');
    NEW.STS   = COALESCE(NEW.STS, '');
END^

CREATE TRIGGER S_NAZNA_BIU FOR S_NAZNA ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.NAZNA = COALESCE(NEW.NAZNA, '');
    NEW.NAMEP = COALESCE(NEW.NAMEP, '');
    NEW.STS   = COALESCE(NEW.STS, '');
END^

CREATE TRIGGER S_KLIEN_BIU FOR S_KLIEN ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.KLIEN = COALESCE(NEW.KLIEN, '');
    NEW.NAMEP = COALESCE(NEW.NAMEP, '');
    NEW.PLATE = COALESCE(NEW.PLATE, '');
    NEW.INN   = COALESCE(NEW.INN, '');
    NEW.KPP   = COALESCE(NEW.KPP, '');
    NEW.R_SCH = COALESCE(NEW.R_SCH, '');
    NEW.RADUR = COALESCE(NEW.RADUR, '');
    NEW.BIK   = COALESCE(NEW.BIK, '');
    NEW.K_SCH = COALESCE(NEW.K_SCH, '');
    NEW.STS   = COALESCE(NEW.STS, '');
END^

CREATE TRIGGER S_KBK_BIU FOR S_KBK ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.KBK   = COALESCE(NEW.KBK, '');
    NEW.NAMEV = COALESCE(NEW.NAMEV, '');
    NEW.STS   = COALESCE(NEW.STS, '');
END^

CREATE TRIGGER S_OKATO_BIU FOR S_OKATO ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.OKTMO = COALESCE(NEW.OKTMO, '');
    NEW.OKATO = COALESCE(NEW.OKATO, '');
    NEW.NAMEV = COALESCE(NEW.NAMEV, '');
    NEW.STS   = COALESCE(NEW.STS, '');
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ documents */

SET TERM ^ ;

/* The documents of the list. Every parameter NULL = no restriction; DF_ and DT_ bound the book
   date DAT_R (both inclusive). Order: DAT_R, then NMR (moving documents in the list relies on it). */
CREATE PROCEDURE RADUR_SEL (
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
CREATE PROCEDURE RADUR_REF (NMR_ INTEGER)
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

/* Number to propose for a new document of operation OPER_ dated D_:
   1 + the largest number among the documents of the same operation whose date DATA lies in
   the same calendar year as D_ (the year of today when D_ is NULL). Only numbers made of
   digits alone (blanks around them ignored) count; "12a", "A-5" or "" are passed over.
   Without any counted number the answer is "1". Numbering starts afresh every year.
   The answer has no leading zeros; after 99999999 it would not fit the column and the call
   fails, which the program treats as "no proposal". */
CREATE PROCEDURE RADUR_NXT (
    OPER_ VARCHAR(2) CHARACTER SET WIN1251,
    D_    DATE)
RETURNS (
    DOKU VARCHAR(8) CHARACTER SET WIN1251)
AS
DECLARE VARIABLE Y_FROM DATE;
DECLARE VARIABLE Y_NEXT DATE;
DECLARE VARIABLE NUM VARCHAR(8) CHARACTER SET WIN1251;
DECLARE VARIABLE TOP BIGINT;
BEGIN
    Y_FROM = CAST(EXTRACT(YEAR FROM COALESCE(:D_, CURRENT_DATE)) || '-01-01' AS DATE);
    Y_NEXT = DATEADD(1 YEAR TO Y_FROM);
    TOP = 0;
    FOR SELECT TRIM(R.DOKU)
        FROM RADUR R
        WHERE R.OPER = :OPER_ AND R.DATA >= :Y_FROM AND R.DATA < :Y_NEXT
        INTO :NUM
    DO
        IF (NUM SIMILAR TO '[0-9]+') THEN
            IF (CAST(NUM AS BIGINT) > TOP) THEN
                TOP = CAST(NUM AS BIGINT);
    DOKU = CAST(TOP + 1 AS VARCHAR(20));
    SUSPEND;
END^

/* The two documents exchange their keys; all other columns stay with their document. Used to
   move a document up or down among the documents of one book date. The first key is parked on
   a fresh generator value meanwhile, which no row can hold. Nothing happens when the keys are
   equal or one of the documents does not exist (any more). */
CREATE PROCEDURE RADUR_CHNMR (
    NMR1_ INTEGER,
    NMR2_ INTEGER)
AS
DECLARE VARIABLE PARKED INTEGER;
BEGIN
    IF (NMR1_ IS NULL OR NMR2_ IS NULL OR NMR1_ = NMR2_) THEN
        EXIT;
    IF (NOT EXISTS (SELECT 1 FROM RADUR WHERE NMR = :NMR1_)
        OR NOT EXISTS (SELECT 1 FROM RADUR WHERE NMR = :NMR2_)) THEN
        EXIT;
    PARKED = GEN_ID(ENTITY_ID, 1);
    UPDATE RADUR SET NMR = :PARKED WHERE NMR = :NMR1_;
    UPDATE RADUR SET NMR = :NMR1_ WHERE NMR = :NMR2_;
    UPDATE RADUR SET NMR = :NMR2_ WHERE NMR = :PARKED;
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ balances and reports */

SET TERM ^ ;

/* Balance of the account of the organisation at the start and at the end of a period.
   Every document moves the money as it stands in the book: an operation beginning with 'd'
   (dt, dp) adds its SUMMA, one beginning with 'k' (kt, kp) subtracts it, on its book date DAT_R.
   (A payment order stays "kp" when the statement of the bank confirms it: the import moves it to
   the statement date instead of adding a "kt" entry, so orders must count.)
   SALDO_F = S_OFFIC.SALDO + movement of the documents before DF_ (SALDO when DF_ is NULL);
   SALDO_T = SALDO_F + movement of the documents from DF_ to DT_ (inclusive; a NULL bound is open). */
CREATE PROCEDURE PR_SALDO (
    DF_ DATE,
    DT_ DATE)
RETURNS (
    SALDO_F NUMERIC(15,2),
    SALDO_T NUMERIC(15,2))
AS
DECLARE VARIABLE MOVED NUMERIC(18,2);
BEGIN
    SALDO_F = NULL;
    SELECT FIRST 1 SALDO FROM S_OFFIC INTO :SALDO_F;
    SALDO_F = COALESCE(SALDO_F, 0);
    IF (DF_ IS NOT NULL) THEN
    BEGIN
        SELECT SUM(CASE WHEN R.OPER STARTING WITH 'd' THEN R.SUMMA
                        WHEN R.OPER STARTING WITH 'k' THEN -R.SUMMA ELSE 0 END)
            FROM RADUR R
            WHERE R.DAT_R < :DF_
            INTO :MOVED;
        SALDO_F = SALDO_F + COALESCE(MOVED, 0);
    END
    SELECT SUM(CASE WHEN R.OPER STARTING WITH 'd' THEN R.SUMMA
                    WHEN R.OPER STARTING WITH 'k' THEN -R.SUMMA ELSE 0 END)
        FROM RADUR R
        WHERE (:DF_ IS NULL OR R.DAT_R >= :DF_)
          AND (:DT_ IS NULL OR R.DAT_R <= :DT_)
        INTO :MOVED;
    SALDO_T = SALDO_F + COALESCE(MOVED, 0);
    SUSPEND;
END^

/* Totals of the document list for its current filter (the parameters of RADUR_SEL):
   SUM_D, SUM_K   - "operations": sums of the listed documents beginning with 'd' and with 'k';
   OBORO_D,
   OBORO_K        - "turnover": the net movement of the listed documents, SUM_D - SUM_K, shown on
                    the debit side when positive and on the credit side when negative; the
                    other side is 0 (both 0 when the sides balance or nothing was listed);
   SALDO_F,
   SALDO_T        - balance of the account at the start and end of the period DF_..DT_ as in
                    PR_SALDO. The balances belong to the account as a whole; KLIEN_, SCHET_ and
                    STS_ do not change them. With a filter by period alone
                    SALDO_T = SALDO_F + OBORO_D - OBORO_K. */
CREATE PROCEDURE RADUR_SUM (
    DF_    DATE,
    DT_    DATE,
    KLIEN_ VARCHAR(20) CHARACTER SET WIN1251,
    SCHET_ VARCHAR(5) CHARACTER SET WIN1251,
    STS_   INTEGER)
RETURNS (
    SALDO_F NUMERIC(15,2),
    SUM_D   NUMERIC(15,2),
    SUM_K   NUMERIC(15,2),
    OBORO_D NUMERIC(15,2),
    OBORO_K NUMERIC(15,2),
    SALDO_T NUMERIC(15,2))
AS
BEGIN
    SELECT S.SALDO_F, S.SALDO_T FROM PR_SALDO(:DF_, :DT_) S INTO :SALDO_F, :SALDO_T;
    SELECT COALESCE(SUM(CASE WHEN R.OPER STARTING WITH 'd' THEN R.SUMMA ELSE 0 END), 0),
           COALESCE(SUM(CASE WHEN R.OPER STARTING WITH 'k' THEN R.SUMMA ELSE 0 END), 0)
        FROM RADUR R
        WHERE (:DF_ IS NULL OR R.DAT_R >= :DF_)
          AND (:DT_ IS NULL OR R.DAT_R <= :DT_)
          AND (:KLIEN_ IS NULL OR R.KLIEN = :KLIEN_)
          AND (:SCHET_ IS NULL OR R.SCHET = :SCHET_)
          AND (:STS_ IS NULL OR R.STS = :STS_)
        INTO :SUM_D, :SUM_K;
    IF (SUM_D >= SUM_K) THEN
    BEGIN
        OBORO_D = SUM_D - SUM_K;
        OBORO_K = 0;
    END
    ELSE
    BEGIN
        OBORO_D = 0;
        OBORO_K = SUM_K - SUM_D;
    END
    SUSPEND;
END^

/* List of operations: every document of the period, in the order of the book. */
CREATE PROCEDURE PR_OPERA (
    DF_ DATE,
    DT_ DATE)
RETURNS (
    OPER        VARCHAR(2) CHARACTER SET WIN1251,
    DAT_R       DATE,
    KLIEN_NAMEP VARCHAR(90) CHARACTER SET WIN1251,
    DATA        DATE,
    DOKU        VARCHAR(8) CHARACTER SET WIN1251,
    SUMMA       NUMERIC(15,2),
    SCHET       VARCHAR(5) CHARACTER SET WIN1251,
    NAZNA       VARCHAR(210) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT R.OPER, R.DAT_R, COALESCE(K.NAMEP, ''), R.DATA, R.DOKU, R.SUMMA, R.SCHET, R.NAZNA
        FROM RADUR R
        LEFT JOIN S_KLIEN K ON K.KLIEN = R.KLIEN
        WHERE (:DF_ IS NULL OR R.DAT_R >= :DF_)
          AND (:DT_ IS NULL OR R.DAT_R <= :DT_)
        ORDER BY R.DAT_R, R.NMR
        INTO :OPER, :DAT_R, :KLIEN_NAMEP, :DATA, :DOKU, :SUMMA, :SCHET, :NAZNA
    DO
        SUSPEND;
END^

/* Turnover sheet: debit ('d...') and credit ('k...') sums of the period per corr. account.
   STS_ true (or NULL) - one row per sub-account as stored, e.g. "51.01" and "51.02";
   STS_ false          - one row per account, the part before the point ("51"), summing its
                         sub-accounts.
   Documents without a sub-account give the row with the empty code. SCHET_NAMEV is the name of
   the book entry with that code; for an account it is the entry "51." or "51" when there is one,
   otherwise empty. Ordered by code. */
CREATE PROCEDURE PR_OBORO (
    DF_  DATE,
    DT_  DATE,
    STS_ BOOLEAN)
RETURNS (
    SCHET       VARCHAR(5) CHARACTER SET WIN1251,
    SCHET_NAMEV VARCHAR(45) CHARACTER SET WIN1251,
    DEBIT       NUMERIC(15,2),
    CREDIT      NUMERIC(15,2))
AS
DECLARE VARIABLE BY_SUB BOOLEAN;
BEGIN
    BY_SUB = COALESCE(STS_, TRUE);
    FOR SELECT G.CODE, SUM(G.D), SUM(G.K)
        FROM (SELECT CASE WHEN :BY_SUB OR POSITION('.' IN R.SCHET) = 0 THEN R.SCHET
                          ELSE SUBSTRING(R.SCHET FROM 1 FOR POSITION('.' IN R.SCHET) - 1) END AS CODE,
                     CASE WHEN R.OPER STARTING WITH 'd' THEN R.SUMMA ELSE 0 END AS D,
                     CASE WHEN R.OPER STARTING WITH 'k' THEN R.SUMMA ELSE 0 END AS K
              FROM RADUR R
              WHERE (:DF_ IS NULL OR R.DAT_R >= :DF_)
                AND (:DT_ IS NULL OR R.DAT_R <= :DT_)) G
        GROUP BY G.CODE
        ORDER BY G.CODE
        INTO :SCHET, :DEBIT, :CREDIT
    DO
    BEGIN
        SCHET_NAMEV = NULL;
        IF (BY_SUB) THEN
            SELECT FIRST 1 B.NAMEV FROM S_SCHET B WHERE B.SCHET = :SCHET INTO :SCHET_NAMEV;
        ELSE
            SELECT FIRST 1 B.NAMEV FROM S_SCHET B
                WHERE B.SCHET = :SCHET || '.' OR B.SCHET = :SCHET
                ORDER BY B.SCHET
                INTO :SCHET_NAMEV;
        SCHET_NAMEV = COALESCE(SCHET_NAMEV, '');
        DEBIT = COALESCE(DEBIT, 0);
        CREDIT = COALESCE(CREDIT, 0);
        SUSPEND;
    END
END^

/* Day and client statements of one side: the documents of the period whose operation begins
   with OPER_ ('d' received, 'k' paid; NULL both), optionally of one client and one sub-account
   (NULL = all). In the order of the book (DAT_R, NMR); reports grouped by client sort themselves. */
CREATE PROCEDURE PR_RASH (
    OPER_  CHAR(1) CHARACTER SET WIN1251,
    DF_    DATE,
    DT_    DATE,
    KLIEN_ VARCHAR(20) CHARACTER SET WIN1251,
    SCHET_ VARCHAR(5) CHARACTER SET WIN1251)
RETURNS (
    DAT_R       DATE,
    DATA        DATE,
    DOKU        VARCHAR(8) CHARACTER SET WIN1251,
    KLIEN_NAMEP VARCHAR(90) CHARACTER SET WIN1251,
    SCHET       VARCHAR(5) CHARACTER SET WIN1251,
    SUMMA       NUMERIC(15,2))
AS
BEGIN
    FOR SELECT R.DAT_R, R.DATA, R.DOKU, COALESCE(K.NAMEP, ''), R.SCHET, R.SUMMA
        FROM RADUR R
        LEFT JOIN S_KLIEN K ON K.KLIEN = R.KLIEN
        WHERE (:OPER_ IS NULL OR R.OPER STARTING WITH :OPER_)
          AND (:DF_ IS NULL OR R.DAT_R >= :DF_)
          AND (:DT_ IS NULL OR R.DAT_R <= :DT_)
          AND (:KLIEN_ IS NULL OR R.KLIEN = :KLIEN_)
          AND (:SCHET_ IS NULL OR R.SCHET = :SCHET_)
        ORDER BY R.DAT_R, R.NMR
        INTO :DAT_R, :DATA, :DOKU, :KLIEN_NAMEP, :SCHET, :SUMMA
    DO
        SUSPEND;
END^

/* Register of the payment documents the organisation drew up: payment orders (kp) and payment
   requests (dp) of the period, with the requisites of the counterparty, in the order of the book. */
CREATE PROCEDURE PR_REGIS (
    DF_ DATE,
    DT_ DATE)
RETURNS (
    DAT_R       DATE,
    DATA        DATE,
    DOKU        VARCHAR(8) CHARACTER SET WIN1251,
    SUMMA       NUMERIC(15,2),
    NAZNA       VARCHAR(210) CHARACTER SET WIN1251,
    NDS         VARCHAR(20) CHARACTER SET WIN1251,
    KLIEN_PLATE VARCHAR(180) CHARACTER SET WIN1251,
    KLIEN_INN   VARCHAR(12) CHARACTER SET WIN1251,
    KLIEN_R_SCH VARCHAR(20) CHARACTER SET WIN1251,
    KLIEN_RADUR VARCHAR(90) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT R.DAT_R, R.DATA, R.DOKU, R.SUMMA, R.NAZNA, R.NDS,
               COALESCE(K.PLATE, ''), COALESCE(K.INN, ''), COALESCE(K.R_SCH, ''), COALESCE(K.RADUR, '')
        FROM RADUR R
        LEFT JOIN S_KLIEN K ON K.KLIEN = R.KLIEN
        WHERE R.OPER IN ('kp', 'dp')
          AND (:DF_ IS NULL OR R.DAT_R >= :DF_)
          AND (:DT_ IS NULL OR R.DAT_R <= :DT_)
        ORDER BY R.DAT_R, R.NMR
        INTO :DAT_R, :DATA, :DOKU, :SUMMA, :NAZNA, :NDS, :KLIEN_PLATE, :KLIEN_INN, :KLIEN_R_SCH, :KLIEN_RADUR
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ register of bank documents */

SET TERM ^ ;

CREATE PROCEDURE BANKB_SEL
RETURNS (
    NMR   INTEGER,
    OPER  VARCHAR(2) CHARACTER SET WIN1251,
    DAT_R DATE,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    DATA  DATE,
    DOKU  VARCHAR(8) CHARACTER SET WIN1251,
    SUMMA NUMERIC(15,2),
    SCHET VARCHAR(5) CHARACTER SET WIN1251,
    NAZNA VARCHAR(210) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251,
    SIMP  VARCHAR(3) CHARACTER SET WIN1251,
    DAT_B DATE,
    PLATE VARCHAR(180) CHARACTER SET WIN1251,
    INN   VARCHAR(12) CHARACTER SET WIN1251,
    KPP   VARCHAR(9) CHARACTER SET WIN1251,
    R_SCH VARCHAR(20) CHARACTER SET WIN1251,
    BANK  VARCHAR(90) CHARACTER SET WIN1251,
    BIK   VARCHAR(9) CHARACTER SET WIN1251,
    K_SCH VARCHAR(20) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.OPER, B.DAT_R, B.KLIEN, B.DATA, B.DOKU, B.SUMMA, B.SCHET, B.NAZNA, B.STS,
               B.SIMP, B.DAT_B, B.PLATE, B.INN, B.KPP, B.R_SCH, B.BANK, B.BIK, B.K_SCH
        FROM BANKB B
        ORDER BY B.DAT_R, B.NMR
        INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :SCHET, :NAZNA, :STS,
             :SIMP, :DAT_B, :PLATE, :INN, :KPP, :R_SCH, :BANK, :BIK, :K_SCH
    DO
        SUSPEND;
END^

CREATE PROCEDURE BANKB_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    OPER  VARCHAR(2) CHARACTER SET WIN1251,
    DAT_R DATE,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    DATA  DATE,
    DOKU  VARCHAR(8) CHARACTER SET WIN1251,
    SUMMA NUMERIC(15,2),
    SCHET VARCHAR(5) CHARACTER SET WIN1251,
    NAZNA VARCHAR(210) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251,
    SIMP  VARCHAR(3) CHARACTER SET WIN1251,
    DAT_B DATE,
    PLATE VARCHAR(180) CHARACTER SET WIN1251,
    INN   VARCHAR(12) CHARACTER SET WIN1251,
    KPP   VARCHAR(9) CHARACTER SET WIN1251,
    R_SCH VARCHAR(20) CHARACTER SET WIN1251,
    BANK  VARCHAR(90) CHARACTER SET WIN1251,
    BIK   VARCHAR(9) CHARACTER SET WIN1251,
    K_SCH VARCHAR(20) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.OPER, B.DAT_R, B.KLIEN, B.DATA, B.DOKU, B.SUMMA, B.SCHET, B.NAZNA, B.STS,
               B.SIMP, B.DAT_B, B.PLATE, B.INN, B.KPP, B.R_SCH, B.BANK, B.BIK, B.K_SCH
        FROM BANKB B
        WHERE B.NMR = :NMR_
        INTO :NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :SCHET, :NAZNA, :STS,
             :SIMP, :DAT_B, :PLATE, :INN, :KPP, :R_SCH, :BANK, :BIK, :K_SCH
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ reference books */

/* STS_ of the *_SEL procedures:
     NULL      - every row, switched-off ones included (maintenance, filter and report cards);
     '+' / '-' - the rows usable on that side: STS '' or STS equal to STS_ (so never '#');
     anything else, normally '' - the rows not switched off (STS <> '#').
   STS_ is CHAR(1), so '' arrives as one blank; that falls into the last case. */

SET TERM ^ ;

CREATE PROCEDURE S_SCHET_SEL (STS_ CHAR(1) CHARACTER SET WIN1251)
RETURNS (
    NMR   INTEGER,
    SCHET VARCHAR(5) CHARACTER SET WIN1251,
    NAMEV VARCHAR(45) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.SCHET, B.NAMEV, B.STS
        FROM S_SCHET B
        WHERE :STS_ IS NULL
           OR (:STS_ IN ('+', '-') AND (B.STS = '' OR B.STS = :STS_))
           OR (:STS_ NOT IN ('+', '-') AND B.STS <> '#')
        ORDER BY B.SCHET
        INTO :NMR, :SCHET, :NAMEV, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_SCHET_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    SCHET VARCHAR(5) CHARACTER SET WIN1251,
    NAMEV VARCHAR(45) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.SCHET, B.NAMEV, B.STS
        FROM S_SCHET B
        WHERE B.NMR = :NMR_
        INTO :NMR, :SCHET, :NAMEV, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_NAZNA_SEL (STS_ CHAR(1) CHARACTER SET WIN1251)
RETURNS (
    NMR   INTEGER,
    NAZNA VARCHAR(20) CHARACTER SET WIN1251,
    NAMEP VARCHAR(210) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.NAZNA, B.NAMEP, B.STS
        FROM S_NAZNA B
        WHERE :STS_ IS NULL
           OR (:STS_ IN ('+', '-') AND (B.STS = '' OR B.STS = :STS_))
           OR (:STS_ NOT IN ('+', '-') AND B.STS <> '#')
        ORDER BY B.NAZNA
        INTO :NMR, :NAZNA, :NAMEP, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_NAZNA_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    NAZNA VARCHAR(20) CHARACTER SET WIN1251,
    NAMEP VARCHAR(210) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.NAZNA, B.NAMEP, B.STS
        FROM S_NAZNA B
        WHERE B.NMR = :NMR_
        INTO :NMR, :NAZNA, :NAMEP, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_KLIEN_SEL (STS_ CHAR(1) CHARACTER SET WIN1251)
RETURNS (
    NMR   INTEGER,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    NAMEP VARCHAR(90) CHARACTER SET WIN1251,
    PLATE VARCHAR(180) CHARACTER SET WIN1251,
    INN   VARCHAR(12) CHARACTER SET WIN1251,
    KPP   VARCHAR(9) CHARACTER SET WIN1251,
    R_SCH VARCHAR(20) CHARACTER SET WIN1251,
    RADUR VARCHAR(90) CHARACTER SET WIN1251,
    BIK   VARCHAR(9) CHARACTER SET WIN1251,
    K_SCH VARCHAR(20) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.KLIEN, B.NAMEP, B.PLATE, B.INN, B.KPP, B.R_SCH, B.RADUR, B.BIK, B.K_SCH, B.STS
        FROM S_KLIEN B
        WHERE :STS_ IS NULL
           OR (:STS_ IN ('+', '-') AND (B.STS = '' OR B.STS = :STS_))
           OR (:STS_ NOT IN ('+', '-') AND B.STS <> '#')
        ORDER BY B.KLIEN
        INTO :NMR, :KLIEN, :NAMEP, :PLATE, :INN, :KPP, :R_SCH, :RADUR, :BIK, :K_SCH, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_KLIEN_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    NAMEP VARCHAR(90) CHARACTER SET WIN1251,
    PLATE VARCHAR(180) CHARACTER SET WIN1251,
    INN   VARCHAR(12) CHARACTER SET WIN1251,
    KPP   VARCHAR(9) CHARACTER SET WIN1251,
    R_SCH VARCHAR(20) CHARACTER SET WIN1251,
    RADUR VARCHAR(90) CHARACTER SET WIN1251,
    BIK   VARCHAR(9) CHARACTER SET WIN1251,
    K_SCH VARCHAR(20) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.KLIEN, B.NAMEP, B.PLATE, B.INN, B.KPP, B.R_SCH, B.RADUR, B.BIK, B.K_SCH, B.STS
        FROM S_KLIEN B
        WHERE B.NMR = :NMR_
        INTO :NMR, :KLIEN, :NAMEP, :PLATE, :INN, :KPP, :R_SCH, :RADUR, :BIK, :K_SCH, :STS
    DO
        SUSPEND;
END^

/* The one client with code KLIEN_ (whatever its status); no row when there is none. */
CREATE PROCEDURE S_KLIEN_REF_KLIEN (KLIEN_ VARCHAR(20) CHARACTER SET WIN1251)
RETURNS (
    NMR   INTEGER,
    KLIEN VARCHAR(20) CHARACTER SET WIN1251,
    NAMEP VARCHAR(90) CHARACTER SET WIN1251,
    PLATE VARCHAR(180) CHARACTER SET WIN1251,
    INN   VARCHAR(12) CHARACTER SET WIN1251,
    KPP   VARCHAR(9) CHARACTER SET WIN1251,
    R_SCH VARCHAR(20) CHARACTER SET WIN1251,
    RADUR VARCHAR(90) CHARACTER SET WIN1251,
    BIK   VARCHAR(9) CHARACTER SET WIN1251,
    K_SCH VARCHAR(20) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.KLIEN, B.NAMEP, B.PLATE, B.INN, B.KPP, B.R_SCH, B.RADUR, B.BIK, B.K_SCH, B.STS
        FROM S_KLIEN B
        WHERE B.KLIEN = :KLIEN_
        INTO :NMR, :KLIEN, :NAMEP, :PLATE, :INN, :KPP, :R_SCH, :RADUR, :BIK, :K_SCH, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_KBK_SEL (STS_ CHAR(1) CHARACTER SET WIN1251)
RETURNS (
    NMR   INTEGER,
    KBK   VARCHAR(20) CHARACTER SET WIN1251,
    NAMEV VARCHAR(30) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.KBK, B.NAMEV, B.STS
        FROM S_KBK B
        WHERE :STS_ IS NULL
           OR (:STS_ IN ('+', '-') AND (B.STS = '' OR B.STS = :STS_))
           OR (:STS_ NOT IN ('+', '-') AND B.STS <> '#')
        ORDER BY B.KBK
        INTO :NMR, :KBK, :NAMEV, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_KBK_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    KBK   VARCHAR(20) CHARACTER SET WIN1251,
    NAMEV VARCHAR(30) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.KBK, B.NAMEV, B.STS
        FROM S_KBK B
        WHERE B.NMR = :NMR_
        INTO :NMR, :KBK, :NAMEV, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_OKATO_SEL (STS_ CHAR(1) CHARACTER SET WIN1251)
RETURNS (
    NMR   INTEGER,
    OKTMO VARCHAR(11) CHARACTER SET WIN1251,
    OKATO VARCHAR(11) CHARACTER SET WIN1251,
    NAMEV VARCHAR(30) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.OKTMO, B.OKATO, B.NAMEV, B.STS
        FROM S_OKATO B
        WHERE :STS_ IS NULL
           OR (:STS_ IN ('+', '-') AND (B.STS = '' OR B.STS = :STS_))
           OR (:STS_ NOT IN ('+', '-') AND B.STS <> '#')
        ORDER BY B.OKTMO, B.OKATO
        INTO :NMR, :OKTMO, :OKATO, :NAMEV, :STS
    DO
        SUSPEND;
END^

CREATE PROCEDURE S_OKATO_REF (NMR_ INTEGER)
RETURNS (
    NMR   INTEGER,
    OKTMO VARCHAR(11) CHARACTER SET WIN1251,
    OKATO VARCHAR(11) CHARACTER SET WIN1251,
    NAMEV VARCHAR(30) CHARACTER SET WIN1251,
    STS   VARCHAR(1) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT B.NMR, B.OKTMO, B.OKATO, B.NAMEV, B.STS
        FROM S_OKATO B
        WHERE B.NMR = :NMR_
        INTO :NMR, :OKTMO, :OKATO, :NAMEV, :STS
    DO
        SUSPEND;
END^

/* One fixed code list ('S', 'O' or 'T'), in the order of the official list. */
CREATE PROCEDURE S_STT_SEL (T_ CHAR(1) CHARACTER SET WIN1251)
RETURNS (
    STT   VARCHAR(2) CHARACTER SET WIN1251,
    NAMEV VARCHAR(240) CHARACTER SET WIN1251)
AS
BEGIN
    FOR SELECT C.STT, C.NAMEV
        FROM S_STT C
        WHERE C.T = :T_
        ORDER BY C.NPP, C.STT
        INTO :STT, :NAMEV
    DO
        SUSPEND;
END^

/* The organisation record: the 17 columns SCHET to VER. */
CREATE PROCEDURE S_OFFIC_REF
RETURNS (
    SCHET   VARCHAR(5) CHARACTER SET WIN1251,
    NAMEP   VARCHAR(90) CHARACTER SET WIN1251,
    PLATE   VARCHAR(180) CHARACTER SET WIN1251,
    INN     VARCHAR(12) CHARACTER SET WIN1251,
    KPP     VARCHAR(9) CHARACTER SET WIN1251,
    R_SCH   VARCHAR(20) CHARACTER SET WIN1251,
    RADUR   VARCHAR(90) CHARACTER SET WIN1251,
    BIK     VARCHAR(9) CHARACTER SET WIN1251,
    K_SCH   VARCHAR(20) CHARACTER SET WIN1251,
    RUK_DOL VARCHAR(30) CHARACTER SET WIN1251,
    RUK_FIO VARCHAR(30) CHARACTER SET WIN1251,
    GLB_FIO VARCHAR(30) CHARACTER SET WIN1251,
    BUH_FIO VARCHAR(30) CHARACTER SET WIN1251,
    SALDO   NUMERIC(15,2),
    KORSC   INTEGER,
    PROGR   VARCHAR(5) CHARACTER SET WIN1251,
    VER     DATE)
AS
BEGIN
    FOR SELECT O.SCHET, O.NAMEP, O.PLATE, O.INN, O.KPP, O.R_SCH, O.RADUR, O.BIK, O.K_SCH,
               O.RUK_DOL, O.RUK_FIO, O.GLB_FIO, O.BUH_FIO, O.SALDO, O.KORSC, O.PROGR, O.VER
        FROM S_OFFIC O
        INTO :SCHET, :NAMEP, :PLATE, :INN, :KPP, :R_SCH, :RADUR, :BIK, :K_SCH,
             :RUK_DOL, :RUK_FIO, :GLB_FIO, :BUH_FIO, :SALDO, :KORSC, :PROGR, :VER
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ clearing */

SET TERM ^ ;

/* T_ = 'DOC': deletes every document (RADUR) and the register of loaded bank documents (BANKB).
   T_ = 'ALL': the same, then the reference books S_SCHET, S_NAZNA, S_KLIEN, S_KBK, S_OKATO.
   The organisation record S_OFFIC, the fixed code lists S_STT and the generator stay as they
   are (keys are never reused). Any other T_ is refused, so that a wrong call deletes nothing. */
CREATE PROCEDURE ZZ_CLEAR (T_ VARCHAR(3) CHARACTER SET WIN1251)
AS
DECLARE VARIABLE MODE VARCHAR(3) CHARACTER SET WIN1251;
BEGIN
    MODE = UPPER(TRIM(COALESCE(T_, '')));
    IF (MODE NOT IN ('DOC', 'ALL')) THEN
        EXCEPTION E_RADUR_ARG 'ZZ_CLEAR: mode must be DOC or ALL';
    DELETE FROM RADUR;
    DELETE FROM BANKB;
    IF (MODE = 'ALL') THEN
    BEGIN
        DELETE FROM S_SCHET;
        DELETE FROM S_NAZNA;
        DELETE FROM S_KLIEN;
        DELETE FROM S_KBK;
        DELETE FROM S_OKATO;
    END
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------ the organisation record */

INSERT INTO S_OFFIC (SCHET, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH, RUK_DOL, RUK_FIO,
                     GLB_FIO, BUH_FIO, SALDO, KORSC, PROGR, VER, PATH1, PATH2, KODIR, DINS, UAUT,
                     DAUT, UVER)
VALUES ('', '', '', '', '', '', '', '', '', '', '', '', '', 0, 0, 'radur', DATE '2015-10-05', '', '',
        'Windows', NULL, '', NULL, NULL);

COMMIT;
