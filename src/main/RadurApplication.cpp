/*
 * Guards event delivery against escaping exceptions and installs the process-wide default locale.
 */
#include "main/RadurApplication.h"

#include "uikit/ExceptionGuard.h"

#include <QLocale>

RadurApplication::RadurApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool RadurApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays false if delivery throws, so the caller sees the event as unhandled.
    bool result = false;
    ExceptionGuard::guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

void RadurApplication::setupFormats()
{
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Affects only QLocale objects default-constructed afterwards, so call it early.
    QLocale::setDefault(locale);
}
