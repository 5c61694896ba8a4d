/*
 * Translates the program's entry masks into Qt's, character by character, from the part before the
 * first ";". "99.99" becomes "00.00;_", the tail making "_" the blank.
 */
#include "common/EditMask.h"

QString toQtInputMask(const QString &mask)
{
    const QString body = mask.section(QLatin1Char(';'), 0, 0);
    if (body.isEmpty())
        return QString();
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        QChar mapped;
        switch (c.unicode()) {
        // The two notations give "0" and "9" opposite meanings, so they trade places.
        case '9':
            mapped = QLatin1Char('0');
            break;
        case '0':
            mapped = QLatin1Char('9');
            break;
        case 'a':
            mapped = QLatin1Char('n');
            break;
        case 'A':
            mapped = QLatin1Char('N');
            break;
        case 'l':
            mapped = QLatin1Char('a');
            break;
        case 'L':
            mapped = QLatin1Char('A');
            break;
        case 'c':
            mapped = QLatin1Char('x');
            break;
        case 'C':
            mapped = QLatin1Char('X');
            break;
        case '#':
            mapped = QLatin1Char('#');
            break;
        case '>':
        case '<':
            mapped = c;
            break;
        // Dropped, since Qt would read it as a case switch.
        case '!':
            continue;
        case '\\':
            // Copied still escaped, skipping translation; a backslash ending the mask adds
            // nothing.
            if (i + 1 < body.size()) {
                out += QLatin1Char('\\');
                out += body[++i];
            }
            continue;
        default:
            // A literal that Qt would take for a mask character needs escaping: "N" becomes "\N".
            if (qtSpecial.contains(c))
                out += QLatin1Char('\\');
            out += c;
            continue;
        }
        out += mapped;
    }
    return out + QStringLiteral(";_");
}
