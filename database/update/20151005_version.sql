/* Version of 05.10.2015: the database's version mark. This script runs last of every update
   to this version; the program accepts the database only with this mark. */
UPDATE S_OFFIC SET VER = DATE '2015-10-05' WHERE PROGR = 'radur';
COMMIT;
