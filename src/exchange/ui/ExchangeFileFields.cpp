#include "exchange/ui/ExchangeFileFields.h"

#include "controls/VeskCaption.h"
#include "controls/VeskComboBoxEh.h"
#include "controls/VeskMemo.h"
#include "exchange/ClientBankFormat.h"
#include "framework/ui/DatasetBinder.h"
#include "framework/ui/FieldKeyFilter.h"
#include "framework/ui/fmBase.h"

#include <QFontDatabase>
#include <QToolButton>

namespace
{

constexpr int kCaptionWidth = 96;
constexpr int kLine = 21;

void plainCaption(TVeskCaption *caption, const QString &text)
{
    if (!caption)
        return;
    caption->setFont(TfmBase::CaptionFont());
    caption->setPlainCaption(text, kCaptionWidth);
}

} // namespace

ExchangeFileFields::ExchangeFileFields(TfmBase *card, QWidget *body, const QString &pathName, const QString &caption,
                                       int top, int width, std::function<void()> choose)
    : QObject(card), m_unbound(new DatasetBinder(this))
{
    const int left = kCaptionWidth + 12;
    const int buttonWidth = 24;
    const int fieldWidth = width - left - buttonWidth - 10;

    ePATH = new TVeskMemo(body);
    ePATH->setObjectName(pathName);
    ePATH->setMaxLines(3);
    ePATH->setTabChangesFocus(true);
    ePATH->setOneLine(true);
    card->SetupMemo(ePATH, pathName.mid(1), true, m_unbound);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(TfmBase::DataFont().pointSize());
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
    connect(bPATH, &QToolButton::clicked, this, [choose] { TfmBase::guarded(choose); });
    FieldKeyFilter::of(ePATH)->setChooseHandler([choose](QWidget *) { choose(); });

    cKODIR = new TVeskComboBoxEh(body);
    cKODIR->setObjectName(QStringLiteral("cKODIR"));
    card->SetupComboBox(cKODIR, QStringLiteral("KODIR"), true, m_unbound);
    cKODIR->setItems(ClientBank::codePageNames(), {ClientBank::codePageNames()[0], ClientBank::codePageNames()[1]});
    TfmBase::SuppressDelKey(cKODIR);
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
