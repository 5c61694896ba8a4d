/*
 * Passes bytes to a SafeFile::Writer, either directly or through a write-only QIODevice adapter,
 * so both ways fill one file in the order of the calls. A failed direct call throws ExchangeError,
 * while the adapter only sets the same message as its errorString() and leaves the throwing to its
 * user. commit() has to come last.
 */
#include "exchange/ExchangeFile.h"

#include "exchange/ExchangeError.h"

#include <QDir>
#include <QIODevice>

namespace
{

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Невозможно записать файл '%1': %2").arg(QDir::toNativeSeparators(path), reason);
}

class ExchangeDevice : public QIODevice
{
public:
    explicit ExchangeDevice(SafeFile::Writer &file) : m_file(file) { QIODevice::open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_file.write(data, size))
            return size;
        setErrorString(cannotWrite(m_file.path(), m_file.reason()));
        return -1;
    }

private:
    SafeFile::Writer &m_file;
};

} // namespace

ExchangeFile::ExchangeFile(const QString &path) : m_path(path)
{
    if (!m_file.open(path))
        fail();
}

// The temporary file goes with the writer unless commit() put it in place.
ExchangeFile::~ExchangeFile() = default;

void ExchangeFile::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void ExchangeFile::write(const char *data, qint64 size)
{
    if (!m_file.write(data, size))
        fail();
}

QIODevice &ExchangeFile::device()
{
    // Made on first use. m_device is declared after m_file, so it is destroyed before the writer
    // it refers to.
    if (!m_device)
        m_device = std::make_unique<ExchangeDevice>(m_file);
    return *m_device;
}

void ExchangeFile::commit()
{
    if (!m_file.commit())
        fail();
}

void ExchangeFile::fail()
{
    m_file.cancel();
    throw ExchangeError(cannotWrite(m_path, m_file.reason()));
}

void ExchangeFile::writeAll(const QString &path, const QByteArray &bytes)
{
    // When write() throws, commit() is not reached and the path keeps what it had.
    ExchangeFile file(path);
    file.write(bytes);
    file.commit();
}
