/* Turns a database of the current version (made by radur-cli create-db, with or without the demo
   data) into one of the version of 01.09.2014, as an installation of that version holds it: the
   organisation record without the columns of the version check, which came with 10.01.2015, and
   the version mark of 01.09.2014. The installer's tests update it with database/update/. */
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
END^
SET TERM ; ^
COMMIT;
ALTER TABLE S_OFFIC DROP DINS, DROP UAUT, DROP DAUT, DROP UVER;
COMMIT;
UPDATE S_OFFIC SET VER = DATE '2014-09-01';
COMMIT;
