/* Turns a database of the current version (made by radur-cli create-db, with or without the demo
   data) into one of the version of 01.09.2014, as an installation of that version holds it: the
   organisation record without the columns of the version check, which came with 10.01.2015, and
   the version mark of 01.09.2014. The installer's tests update it with database/update/. */
ALTER TABLE S_OFFIC DROP DINS, DROP UAUT, DROP DAUT, DROP UVER;
COMMIT;
UPDATE S_OFFIC SET VER = DATE '2014-09-01';
COMMIT;
