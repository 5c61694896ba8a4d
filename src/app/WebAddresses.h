#pragma once

// Addresses the program shows or calls: the maker's web site (the label at the bottom of the
// main window, the about box), the version-information endpoint of the weekly version check
// and the support mail. They are not stored in radur.ini, whose layout the installer shares;
// each may be replaced for one run by an environment variable (RADUR_SITE_URL,
// RADUR_VERSION_URL, RADUR_SUPPORT_MAIL), so that a test or a private build can point
// them elsewhere without rebuilding.

#include <QString>
#include <QUrl>

class WebAddresses
{
public:
    static const QString DefaultSiteUrl;     // "http://www.radur.example"
    static const QString DefaultVersionUrl;  // "http://www.radur.example/ver/radur.ver"
    static const QString DefaultSupportMail; // "support@radur.example"

    // The defaults with the environment's replacements applied.
    static WebAddresses current();

    QString siteUrl = DefaultSiteUrl;
    QString versionUrl = DefaultVersionUrl;
    QString supportMail = DefaultSupportMail;

    // The site address as people read it: without the scheme and the trailing "/"
    // ("www.radur.example").
    QString siteAddress() const;
    // The site with `path` ("/radur/dokum") appended; an empty path gives the root.
    QUrl siteLink(const QString &path = QString()) const;
    // "mailto:" the support address with the subject given.
    QUrl mailLink(const QString &subject) const;
};
