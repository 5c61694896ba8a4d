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
    explicit ReportError(const QString &what) : what_(what), utf8_(what.toStdString()) {}

    // The fault itself, without its place: "Неизвестное поле frxRADUR."SUMA"".
    const QString &fault() const { return what_; }
    // Where it is: line and column in the template file (0 when unknown) and the element.
    int line() const { return line_; }
    int column() const { return column_; }
    const QString &element() const { return element_; }

    // Adds the place unless one is known already (the innermost place wins).
    ReportError &at(int line, int column, const QString &element = QString())
    {
        if (line_ == 0 && line > 0) {
            line_ = line;
            column_ = column;
        }
        if (element_.isEmpty())
            element_ = element;
        rebuild();
        return *this;
    }
    ReportError &inFile(const QString &file)
    {
        if (file_.isEmpty())
            file_ = file;
        rebuild();
        return *this;
    }

    // The message for the user: the place (file, line, element), then the fault.
    QString message() const { return full_.isEmpty() ? what_ : full_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    void rebuild()
    {
        QString place;
        if (!file_.isEmpty())
            place = file_;
        if (line_ > 0)
            place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("строка %1").arg(line_);
        if (!element_.isEmpty())
            place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + element_;
        full_ = place.isEmpty() ? what_ : place + QStringLiteral(": ") + what_;
        utf8_ = full_.toStdString();
    }

    QString what_;
    QString file_;
    int line_ = 0;
    int column_ = 0;
    QString element_;
    QString full_;
    std::string utf8_;
};

} // namespace report
