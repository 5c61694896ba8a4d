/*
 * Builds the addresses from three public strings. current() starts from the member defaults and
 * lays the environment over them at each call; the other methods derive display text and links
 * from whatever the object then holds.
 */
#include "app/WebAddresses.h"

#include <QUrlQuery>

const QString WebAddresses::DefaultSiteUrl = QStringLiteral("http://www.radur.example");
const QString WebAddresses::DefaultVersionUrl = QStringLiteral("http://www.radur.example/ver/radur.ver");
const QString WebAddresses::DefaultSupportMail = QStringLiteral("support@radur.example");

namespace
{

void replaceFromEnv(QString &value, const char *name)
{
    // A variable that is unset or holds only blanks leaves the default in place.
    const QString env = qEnvironmentVariable(name).trimmed();
    if (!env.isEmpty())
        value = env;
}

} // namespace

WebAddresses WebAddresses::current()
{
    WebAddresses s;
    replaceFromEnv(s.siteUrl, "RADUR_SITE_URL");
    replaceFromEnv(s.versionUrl, "RADUR_VERSION_URL");
    replaceFromEnv(s.supportMail, "RADUR_SUPPORT_MAIL");
    return s;
}

QString WebAddresses::siteAddress() const
{
    QString text = siteUrl;
    const int scheme = text.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QUrl WebAddresses::siteLink(const QString &path) const
{
    QString base = siteUrl;
    // Exactly one slash joins the parts: "radur/dokum" and "/radur/dokum" give the same link.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (path.isEmpty())
        return QUrl(base + QLatin1Char('/'));
    return QUrl(path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path);
}

QUrl WebAddresses::mailLink(const QString &subject) const
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(supportMail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(query);
    return url;
}
