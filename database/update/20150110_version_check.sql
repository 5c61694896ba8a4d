/* Version of 10.01.2015: the organisation record keeps what the weekly version check needs -
   the installation identifier (DINS, UAUT), the date of the last check (DAUT) and the latest
   version known (UVER). Existing rows get the columns' defaults; the record's trigger turns a
   NULL UAUT into '' like its other texts. */
ALTER TABLE S_OFFIC
    ADD DINS TIMESTAMP,
    ADD UAUT VARCHAR(10) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    ADD DAUT DATE,
    ADD UVER DATE;
COMMIT;

SET TERM ^ ;
ALTER TRIGGER S_OFFIC_BIU ACTIVE BEFORE INSERT OR UPDATE POSITION 1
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
SET TERM ; ^
COMMIT;
