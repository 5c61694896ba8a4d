#include "exchange/ExchangeFile.h"

#include "exchange/ExchangeError.h"

#include <QDir>

namespace
{

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Невозможно записать файл '%1': %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ExchangeFile::ExchangeFile(const QString &path) : m_path(path), m_file(path)
{
    // Renaming over a file another program holds open is allowed on Linux; what matters is
    // that the folder takes the temporary file and the final name can be replaced.
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly))
        fail();
}

ExchangeFile::~ExchangeFile()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

void ExchangeFile::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void ExchangeFile::write(const char *data, qint64 size)
{
    if (size > 0 && m_file.write(data, size) != size)
        fail();
}

void ExchangeFile::commit()
{
    if (!m_file.commit())
        fail();
}

void ExchangeFile::fail()
{
    const QString reason = m_file.errorString();
    if (m_file.isOpen())
        m_file.cancelWriting();
    throw ExchangeError(cannotWrite(m_path, reason));
}

void ExchangeFile::writeAll(const QString &path, const QByteArray &bytes)
{
    ExchangeFile file(path);
    file.write(bytes);
    file.commit();
}
