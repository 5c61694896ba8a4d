#pragma once

// The one error type of the report engine. Every fault a template or its data can have (a
// broken template file, a syntax error in an expression, an unknown field, variable or
// function, a division by zero, a file that cannot be written) ends as a ReportError whose
// message() is a whole Russian sentence for the user, with the place in the template when
// there is one. Nothing in the engine ends the program on bad input.

#include <QString>

#include <exception>
#include <string>

namespace report
{

class ReportError : public std::exception
{
public:
    explicit ReportError(const QString &what) : m_what(what), m_utf8(what.toStdString()) {}

    // The fault itself, without its place: "Неизвестное поле frxRADUR."SUMA"".
    const QString &fault() const { return m_what; }
    // Where it is: line and column in the template file (0 when unknown) and the element.
    int line() const { return m_line; }
    int column() const { return m_column; }
    const QString &element() const { return m_element; }

    // Adds the place unless one is known already (the innermost place wins).
    ReportError &at(int line, int column, const QString &element = QString())
    {
        if (m_line == 0 && line > 0) {
            m_line = line;
            m_column = column;
        }
        if (m_element.isEmpty())
            m_element = element;
        rebuild();
        return *this;
    }
    ReportError &inFile(const QString &file)
    {
        if (m_file.isEmpty())
            m_file = file;
        rebuild();
        return *this;
    }

    // The message for the user: the place (file, line, element), then the fault.
    QString message() const { return m_full.isEmpty() ? m_what : m_full; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    void rebuild()
    {
        QString place;
        if (!m_file.isEmpty())
            place = m_file;
        if (m_line > 0)
            place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("строка %1").arg(m_line);
        if (!m_element.isEmpty())
            place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + m_element;
        m_full = place.isEmpty() ? m_what : place + QStringLiteral(": ") + m_what;
        m_utf8 = m_full.toStdString();
    }

    QString m_what;
    QString m_file;
    int m_line = 0;
    int m_column = 0;
    QString m_element;
    QString m_full;
    std::string m_utf8;
};

} // namespace report
