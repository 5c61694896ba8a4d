#pragma once

// One row of the register of loaded bank documents (BANKB), as the statement import makes it
// and as the register's re-check and acceptance read it back. Its members are the table's
// columns. An empty KLIEN or SCHET and an invalid date are NULL in the table (KLIEN, SCHET and
// DAT_B stay so until a client and a book entry are found). NMR is the key the database gave
// the row, 0 for a row not written yet.

#include "ground/Value.h"

#include <QDate>
#include <QString>

struct RegisterRow {
    int NMR = 0;
    QString OPER;
    QDate DAT_R;
    QString KLIEN;
    QDate DATA;
    QString DOKU;
    Money SUMMA;
    QString SCHET;
    QString NAZNA;
    QString STS;
    QString SIMP;
    QDate DAT_B;
    QString PLATE;
    QString INN;
    QString KPP;
    QString R_SCH;
    QString BANK;
    QString BIK;
    QString K_SCH;
};
