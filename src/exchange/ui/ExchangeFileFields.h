#pragma once

// The two fields the client-bank cards share: the path of the file (a monospace memo that shows
// a long path whole, with an ellipsis button and Ins for the file picker) and the code page
// ("Windows" or "DOS", which Del cannot erase). Neither is bound to a dataset: the card reads
// them when it runs and stores them in the organisation record afterwards.

#include <QObject>
#include <QString>

#include <functional>

class WindowBase;
class CaptionedComboBox;
class CaptionedMemo;
class DatasetBinder;
class QToolButton;
class QWidget;

class ExchangeFileFields : public QObject
{
    Q_OBJECT
public:
    // Lays the fields out on `body` from `top`, `width` wide; `pathName` names the memo
    // ("ePATH1", "ePATH2"), `caption` its caption; `choose` runs the file picker.
    ExchangeFileFields(WindowBase *card, QWidget *body, const QString &pathName, const QString &caption, int top,
                       int width, std::function<void()> choose);

    // The path as typed, without line breaks and blanks around it.
    QString path() const;
    void setPath(const QString &path);
    QString codePage() const;
    // Selects the stored code page; anything but "DOS" selects "Windows".
    void setCodePage(const QString &name);

    // The bottom edge of the fields.
    int bottom() const;

private:
    DatasetBinder *m_unbound;
    CaptionedMemo *m_ePATH = nullptr;      // named `pathName`
    QToolButton *m_bPATH = nullptr;        // "b" and `pathName` without its "e"
    CaptionedComboBox *m_cKODIR = nullptr; // "cKODIR"
};
