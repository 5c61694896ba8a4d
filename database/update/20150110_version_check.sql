/* Version of 10.01.2015: the organisation record keeps what the weekly version check needs -
   the installation identifier (DINS, UAUT), the date of the last check (DAUT) and the latest
   version known (UVER). Existing rows get the columns' defaults. */
ALTER TABLE S_OFFIC
    ADD DINS TIMESTAMP,
    ADD UAUT VARCHAR(10) CHARACTER SET WIN1251 DEFAULT '' NOT NULL,
    ADD DAUT DATE,
    ADD UVER DATE;
COMMIT;
