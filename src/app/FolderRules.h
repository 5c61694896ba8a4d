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

namespace FolderRules
{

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
