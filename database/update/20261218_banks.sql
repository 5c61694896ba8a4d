/* Update of 18.12.2026: the directory of banks, the central bank's directory of bank
   identification codes as last loaded from its ED807 file: one row per BIK. KORSC is the account
   an order names for the bank (its correspondent account, for a treasury office its single
   treasury account). RSTR holds the codes of the
   participant's restrictions, comma-separated; DATEOUT its date of closing; DELETED 1 when it is
   marked for deletion. DLOAD is the business day of the file that wrote the row.
   The script may run again on a database that has the table (an update run twice): the table is
   made only when missing. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'S_BANK')) THEN
        EXECUTE STATEMENT '
CREATE TABLE S_BANK (
    BIK       CHAR(9)      CHARACTER SET WIN1251 NOT NULL,
    NAMEP     VARCHAR(160) CHARACTER SET WIN1251 DEFAULT '''' NOT NULL,
    TNP       VARCHAR(5)   CHARACTER SET WIN1251 DEFAULT '''' NOT NULL,
    NNP       VARCHAR(25)  CHARACTER SET WIN1251 DEFAULT '''' NOT NULL,
    PTTYPE    SMALLINT DEFAULT 0 NOT NULL,
    KORSC     VARCHAR(20)  CHARACTER SET WIN1251 DEFAULT '''' NOT NULL,
    DELETED   SMALLINT DEFAULT 0 NOT NULL,
    DATEOUT   DATE,
    RSTR      VARCHAR(60)  CHARACTER SET WIN1251 DEFAULT '''' NOT NULL,
    DLOAD     DATE,
    CONSTRAINT PK_S_BANK PRIMARY KEY (BIK)
)';
END^
SET TERM ; ^
COMMIT;
