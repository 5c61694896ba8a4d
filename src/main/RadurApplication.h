#pragma once

// The application object of radur. Qt's event loop must never see an exception: every event
// is delivered inside the exception guard, so an exception that no window handled ends in the
// application-wide handler (which the main window points at the data module: a log entry and
// the Russian message in the error dialog), after which the program goes on.

#include <QApplication>

class RadurApplication : public QApplication
{
    Q_OBJECT
public:
    RadurApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Program-wide formats: the Russian locale (decimal comma, dates "dd.MM.yyyy") without
    // digit grouping.
    static void setupFormats();
};
