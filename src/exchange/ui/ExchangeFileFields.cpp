#include "exchange/ui/ExchangeFileFields.h"

#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedMemo.h"
#include "exchange/ClientBankFormat.h"
#include "uikit/DatasetBinder.h"
#include "uikit/FieldKeyFilter.h"
#include "uikit/WindowBase.h"

#include <QFontDatabase>
#include <QToolButton>

namespace
{

constexpr int kCaptionWidth = 96;
constexpr int kLine = 21;

void plainCaption(FieldCaption *caption, const QString &text)
{
    if (!caption)
        return;
    caption->setFont(WindowBase::CaptionFont());
    caption->setPlainCaption(text, kCaptionWidth);
}

} // namespace

ExchangeFileFields::ExchangeFileFields(WindowBase *card, QWidget *body, const QString &pathName, const QString &caption,
                                       int top, int width, std::function<void()> choose)
    : QObject(card), m_unbound(new DatasetBinder(this))
{
    const int left = kCaptionWidth + 12;
    const int buttonWidth = 24;
    const int fieldWidth = width - left - buttonWidth - 10;

    ePATH = new CaptionedMemo(body);
    ePATH->setObjectName(pathName);
    ePATH->setMaxLines(3);
    ePATH->setTabChangesFocus(true);
    ePATH->setOneLine(true);
    card->SetupMemo(ePATH, pathName.mid(1), true, m_unbound);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(WindowBase::DataFont().pointSize());
    ePATH->setFont(mono);
    ePATH->setWordWrapMode(QTextOption::WrapAnywhere);
    ePATH->setGeometry(left, top, fieldWidth, 3 * QFontMetrics(mono).lineSpacing() + 10);
    plainCaption(ePATH->caption(), caption);

    bPATH = new QToolButton(body);
    bPATH->setObjectName(QStringLiteral("b") + pathName.mid(1));
    bPATH->setText(QStringLiteral("…"));
    bPATH->setToolTip(QStringLiteral("Ins"));
    bPATH->setFocusPolicy(Qt::NoFocus);
    bPATH->setGeometry(left + fieldWidth + 4, top, buttonWidth, kLine);
    connect(bPATH, &QToolButton::clicked, this, [choose] { WindowBase::guarded(choose); });
    FieldKeyFilter::of(ePATH)->setChooseHandler([choose](QWidget *) { choose(); });

    cKODIR = new CaptionedComboBox(body);
    cKODIR->setObjectName(QStringLiteral("cKODIR"));
    card->SetupComboBox(cKODIR, QStringLiteral("KODIR"), true, m_unbound);
    cKODIR->setItems(ClientBank::codePageNames(), {ClientBank::codePageNames()[0], ClientBank::codePageNames()[1]});
    WindowBase::SuppressDelKey(cKODIR);
    cKODIR->setGeometry(left, ePATH->geometry().bottom() + 8, 110, kLine);
    plainCaption(cKODIR->caption(), QStringLiteral("Кодировка"));
}

QString ExchangeFileFields::path() const
{
    QString p = ePATH->toPlainText();
    p.remove(QLatin1Char('\r'));
    p.remove(QLatin1Char('\n'));
    return p.trimmed();
}

void ExchangeFileFields::setPath(const QString &path)
{
    ePATH->setPlainText(path);
}

QString ExchangeFileFields::codePage() const
{
    return cKODIR->value().toString();
}

void ExchangeFileFields::setCodePage(const QString &name)
{
    ClientBank::CodePage cp = ClientBank::CodePage::Windows;
    ClientBank::parseCodePage(name, cp);
    cKODIR->setValue(ClientBank::codePageName(cp));
}

int ExchangeFileFields::bottom() const
{
    return cKODIR->geometry().bottom();
}
