#pragma once

// The check of a folder before the backup and archive windows open on it: a path of three
// characters or fewer ("C:\", "/") is refused, a missing folder may be made (with all missing
// parents) when the user agrees, an existing one passes. The windows ask and tell through their
// dialogs; the rules and the texts are here, so that radur-cli and the tests use the same.
//
//     switch (FolderRules::state(folder)) {
//     case FolderRules::Refused: show(FolderRules::refusedText()); break;
//     case FolderRules::Missing: if (ask(FolderRules::missingText(folder), ...)) FolderRules::make(folder); ...

#include <QString>

class RadurIni;

namespace FolderRules
{

// Where the backup copies and the archive copies go must lie apart from the folders of the
// program itself: the backup copies are deleted from the backup folder once they are in an
// archive copy, and an archive copy takes the backup folder's whole tree with it, so a backup
// folder that is the data folder (or holds it) would take the working database away. A copy
// folder is refused when it is, contains or lies above a kept folder; one below them (the usual
// "\backup", "\archive" of the program folder) is fine. The installer checks an installation's
// settings with it before an update touches anything, the settings card before it stores them.
//
//     const QString why = FolderRules::copyFolderError(FolderRules::BackupFolder, backup, kept);
//     if (!why.isEmpty()) refuse(why);

enum CopyFolder {
    BackupFolder,  // [backup] dir
    ArchiveFolder, // [archive] dir
};

// The folders a copy folder must keep clear of; an empty one is not checked.
struct KeptFolders {
    QString program;      // the program folder
    QString data;         // the folder of the database file (when it is on this computer)
    QString installation; // the installation folder, when it is not the program folder
};

// Empty when `folder` (a path as the program uses it, "/" separators) lies apart from every kept
// folder or is empty; otherwise the Russian message naming the setting and both folders. Links
// are followed as far as the folders exist, so a link to the data folder is the data folder.
QString copyFolderError(CopyFolder which, const QString &folder, const KeptFolders &kept);

// The kept folders of the program's configuration: its program folder, and the database's
// folder when the database is on this computer.
KeptFolders keptFolders(const RadurIni &config);

// copyFolderError for the backup and then the archive folder of the configuration; the first
// refusal, or empty.
QString copyFoldersError(const RadurIni &config);

enum State {
    Refused, // too short to be a folder of its own
    Missing, // may be made
    Exists,
};

State state(const QString &folder);

// Makes the folder with all missing parents; true when it exists afterwards.
bool make(const QString &folder);

// "Неправильно указан каталог"
QString refusedText();
// "Каталог <folder> не существует"
QString missingText(const QString &folder);
// The question after it: "Создать" for the backup folder, "Создать?" for the archive folder.
QString createQuestion(bool backup);
// "Каталог создан" or "Каталог НЕ создан".
QString madeText(bool made);

} // namespace FolderRules
