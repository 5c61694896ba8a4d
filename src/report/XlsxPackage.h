#pragma once

// The zip package of a workbook, written as it goes: minizip deflates each part into the
// program's one file writer, so the file takes its name only when the package is complete and
// an earlier file stays whole whatever fails. A part is either added whole (the small fixed
// parts) or written piece by piece between begin() and end() (the sheet). Every failure throws
// ReportError naming the file.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

namespace report
{

// Appends text as UTF-8 escaped for XML: &, < and > (and " in an attribute). Characters XML
// cannot hold are written in the spreadsheet's own escape _xHHHH_ in element text (and a text
// that looks like such an escape is kept as it is) and left out of attributes.
// For a QByteArray or a std::string.
template <typename Out> void appendXmlText(Out &out, QStringView text, bool attribute = false);

class XlsxPackage
{
public:
    explicit XlsxPackage(const QString &path);
    // Without commit(): the file is as it was before.
    ~XlsxPackage();
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // The content types, the relations, the document's properties and the workbook with one
    // sheet (xl/worksheets/sheet1.xml) and its styles (xl/styles.xml), which the caller writes.
    void addFixedParts(const QString &title, const QString &creator, const QString &sheetName);
    void add(const QString &name, const QByteArray &content);
    void begin(const QString &name);
    void write(const char *data, qsizetype size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    void end();
    // Writes the zip's directory and puts the file in place.
    void commit();

private:
    struct Sink;
    [[noreturn]] void fail();

    QString m_path;
    std::unique_ptr<Sink> m_sink;
    void *m_zip = nullptr;
};

} // namespace report
