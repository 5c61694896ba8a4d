#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A settings file in the Windows ini layout, as radur.ini, config.ini and setup.ini are written:
// "[section]" lines, "key=value" lines, Windows-1251 text, lines ended by CR LF.
//
// Reading follows the Windows profile functions: section and key names are compared without
// regard to case, the first matching section and the first matching line win, a value is the
// text after the first "=" (blanks around key and value are dropped, nothing else is parsed, so
// "192.168.0.5/3051" comes back as written), lines beginning with ";" are comments.
// A missing file reads as a file without sections.
//
// Changing keeps the file as the user left it: a key that exists is rewritten in its own line, a
// new key goes to the end of its section, a new section to the end of the file, and every other
// line (comments, blank lines, unknown sections) is written back as it stands.
class IniFile
{
public:
    using Entry = QPair<QString, QString>; // key, value

    // Reads the file at once; see exists() and readError() for how that went.
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return m_fileName; }
    // True when the file was there when it was read.
    bool exists() const { return m_exists; }
    // Why an existing file could not be read ("Не удалось прочитать файл <name>: <reason>");
    // empty when it was read (or did not exist).
    const QString &readError() const { return m_readError; }

    // The key=value lines of the section, in file order (empty when there is no such section).
    QList<Entry> readSection(const QString &section) const;
    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    // The value of the first line of the section whose key matches; defaultValue when the section
    // or the key is missing (an empty value is a value: callers that treat it as missing say so).
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;

    // Sets the key in memory; save() writes the file. Line breaks in the value become blanks, so
    // that a value can never add lines (and keys) of its own to the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the whole file under a temporary name and then puts it in place, so a failed write
    // leaves the old file as it was (SafeFile::Writer). On failure errorText (when given) gets the
    // message naming the file and the reason in Russian; a file that could not be read is not
    // written over, and errorText is readError().
    bool save(QString *errorText = nullptr);

private:
    struct Range {
        qsizetype header = -1; // line of "[section]", -1 when the section is missing
        qsizetype end = -1;    // first line after the section
    };

    Range findSection(const QString &section) const;
    qsizetype findKey(const Range &range, const QString &key) const;

    QString m_fileName;
    QStringList m_lines;
    bool m_exists = false;
    QString m_readError;
};
