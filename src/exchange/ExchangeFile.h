#pragma once

// Writing an exchange file so that the final name never holds a half-written file: the bytes go
// through SafeFile::Writer to a temporary file in the same folder, which takes the final name
// only once everything was written and reached the disk. A failure (a full disk, a denied
// folder, an error of the caller while it produces the bytes) leaves a file that existed before
// as it was and throws ExchangeError "Невозможно записать файл '<path>': <reason in Russian>".
//
//     ExchangeFile file(path);          // throws ExchangeError when the folder cannot be written
//     file.write(header);
//     for (...) file.write(record);
//     file.commit();                    // the file appears under its name; throws on failure
//
// Without commit() the temporary file is removed when the object goes.

#include "ground/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ExchangeFile
{
public:
    explicit ExchangeFile(const QString &path);
    ~ExchangeFile();
    ExchangeFile(const ExchangeFile &) = delete;
    ExchangeFile &operator=(const ExchangeFile &) = delete;

    void write(const QByteArray &bytes);
    void write(const char *data, qint64 size);
    void commit();

    // The file as a device that can only be written; its errorString() after a failed write is
    // the message of ExchangeError.
    QIODevice &device();
    QString path() const { return m_path; }

    // Writes `bytes` as the whole file in one go.
    static void writeAll(const QString &path, const QByteArray &bytes);

private:
    [[noreturn]] void fail();

    QString m_path;
    SafeFile::Writer m_file;
    std::unique_ptr<QIODevice> m_device;
};
