/*
 * Converts the code page choice to and from its stored text and encodes text in the chosen page.
 */
#include "exchange/ClientBankFormat.h"

#include "ground/CodePages.h"

namespace ClientBank
{

QString codePageName(CodePage cp)
{
    return cp == CodePage::Dos ? QStringLiteral("DOS") : QStringLiteral("Windows");
}

// Blanks around the text and its case do not matter, so " dos " gives CodePage::Dos. When the
// result is false, `out` keeps its former value.
bool parseCodePage(const QString &text, CodePage &out)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Windows"), Qt::CaseInsensitive) == 0) {
        out = CodePage::Windows;
        return true;
    }
    if (t.compare(QLatin1String("DOS"), Qt::CaseInsensitive) == 0) {
        out = CodePage::Dos;
        return true;
    }
    return false;
}

const QStringList &codePageNames()
{
    static const QStringList names{QStringLiteral("Windows"), QStringLiteral("DOS")};
    return names;
}

QByteArray encode(const QString &text, CodePage cp)
{
    return cp == CodePage::Dos ? CodePages::ToIbm866(text) : CodePages::ToWindows1251(text);
}

} // namespace ClientBank
