#pragma once

// What every window of the program works with, in one place: the application data (the
// connection, the configuration, the error log), the program's datasets, the working date, the
// report period and the checks of the copy folders. It knows no window: the folder checks ask
// and tell through hooks that the main window sets (its dialogs over the start panel), and the
// tests set to answers of their own.
//
//     AppContext app(appData, datasets);
//     app.SetWorkDate(QDate::currentDate());
//     QVariant from = app.PeriodStart();      // the first question reads the database
//     if (app.CheckBackupFolder()) ...

#include "app/ReportPeriod.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class AppData;
class ProgramDatasets;

class AppContext : public QObject
{
    Q_OBJECT
public:
    // How a folder check talks to the user.
    struct FolderDialogs {
        // The folder is refused: `first` (may be empty) and `second` are the two lines of the
        // message; `backup` tells the backup folder from the archive folder.
        std::function<void(bool backup, const QString &first, const QString &second)> refuse;
        // The folder is missing: true when it should be made.
        std::function<bool(const QString &missing, const QString &question)> askMake;
        // Tells whether the folder was made.
        std::function<void(const QString &text)> tell;
    };

    AppContext(AppData &appData, ProgramDatasets &datasets, QObject *parent = nullptr);

    AppData &appData() { return m_appData; }
    ProgramDatasets &dm() { return m_dm; }

    // --- Working date ---------------------------------------------------------------------
    QDate WorkDate() const { return m_workDate; }
    void SetWorkDate(const QDate &date);

    // --- Report period --------------------------------------------------------------------
    // On first use both ends become the date of the latest document (NULL when there is none)
    // and the period counts as known.
    QVariant PeriodStart();
    QVariant PeriodEnd();
    void SetPeriodStart(const QVariant &date);
    void SetPeriodEnd(const QVariant &date);
    bool PeriodKnown() const { return m_period.known(); }

    // --- Copy folders ---------------------------------------------------------------------
    // The check before the backup and archive windows: a path of 3 characters or fewer and a
    // folder that meets the program's own folders are refused, a missing folder may be made.
    // True when the window may be opened. Without dialogs a check that would ask refuses.
    void SetFolderDialogs(FolderDialogs dialogs) { m_folderDialogs = std::move(dialogs); }
    bool CheckBackupFolder();
    bool CheckArchiveFolder();

signals:
    // After the working date changed.
    void workDateChanged(const QDate &date);

private:
    bool CheckFolder(const QString &folder, bool backup);

    AppData &m_appData;
    ProgramDatasets &m_dm;
    QDate m_workDate;
    ReportPeriod m_period;
    FolderDialogs m_folderDialogs;
};
