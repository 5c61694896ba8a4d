/*
 * Builds a path memo, a picker button and a code page list on a card, and turns what they show
 * into plain strings and back. The card passes in the picker as a callback, which both the button
 * and the memo's choose key run. Text leaves through path and codePage, and a stored code page
 * name comes in through setCodePage, which maps it to a known one. The card places its own
 * controls below bottom().
 */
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
    // With a width of 440 the memo starts at 108 and is 298 wide; the button takes 410 to 434,
    // leaving 6 pixels on the right.
    const int fieldWidth = width - left - buttonWidth - 10;

    m_ePATH = new CaptionedMemo(body);
    m_ePATH->setObjectName(pathName);
    m_ePATH->setMaxLines(3);
    m_ePATH->setTabChangesFocus(true);
    m_ePATH->setOneLine(true);
    // The field name is the memo's name without its first letter: "ePATH1" gives "PATH1", and the
    // button below becomes "bPATH1".
    card->SetupMemo(m_ePATH, pathName.mid(1), true, m_unbound);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(WindowBase::DataFont().pointSize());
    m_ePATH->setFont(mono);
    m_ePATH->setWordWrapMode(QTextOption::WrapAnywhere);
    m_ePATH->setGeometry(left, top, fieldWidth, 3 * QFontMetrics(mono).lineSpacing() + 10);
    plainCaption(m_ePATH->caption(), caption);

    m_bPATH = new QToolButton(body);
    m_bPATH->setObjectName(QStringLiteral("b") + pathName.mid(1));
    m_bPATH->setText(QStringLiteral("…"));
    m_bPATH->setToolTip(QStringLiteral("Ins"));
    m_bPATH->setFocusPolicy(Qt::NoFocus);
    m_bPATH->setGeometry(left + fieldWidth + 4, top, buttonWidth, kLine);
    // Both lambdas hold their own copy of the callback, because the parameter is gone once the
    // constructor returns.
    connect(m_bPATH, &QToolButton::clicked, this, [choose] { WindowBase::guarded(choose); });
    FieldKeyFilter::of(m_ePATH)->setChooseHandler([choose](QWidget *) { choose(); });

    m_cKODIR = new CaptionedComboBox(body);
    m_cKODIR->setObjectName(QStringLiteral("cKODIR"));
    card->SetupComboBox(m_cKODIR, QStringLiteral("KODIR"), true, m_unbound);
    // Entries 0 and 1 are taken by index, so codePageNames must hold at least two names.
    m_cKODIR->setItems(ClientBank::codePageNames(), {ClientBank::codePageNames()[0], ClientBank::codePageNames()[1]});
    WindowBase::SuppressDelKey(m_cKODIR);
    m_cKODIR->setGeometry(left, m_ePATH->geometry().bottom() + 8, 110, kLine);
    plainCaption(m_cKODIR->caption(), QStringLiteral("Кодировка"));
}

QString ExchangeFileFields::path() const
{
    // Breaks are removed, not replaced by blanks, so a path pasted in two pieces joins up:
    // "C:/bank", a break and "/out.txt" give "C:/bank/out.txt". Blanks inside the path stay.
    QString p = m_ePATH->toPlainText();
    p.remove(QLatin1Char('\r'));
    p.remove(QLatin1Char('\n'));
    return p.trimmed();
}

void ExchangeFileFields::setPath(const QString &path)
{
    m_ePATH->setPlainText(path);
}

QString ExchangeFileFields::codePage() const
{
    return m_cKODIR->value().toString();
}

void ExchangeFileFields::setCodePage(const QString &name)
{
    // The result of the parse is not looked at: Windows is set beforehand and stands for a name
    // that is not recognised, an empty one included.
    ClientBank::CodePage cp = ClientBank::CodePage::Windows;
    ClientBank::parseCodePage(name, cp);
    m_cKODIR->setValue(ClientBank::codePageName(cp));
}

int ExchangeFileFields::bottom() const
{
    // QRect counts the last pixel as its bottom: a list at 80 that is 21 high gives 100, not 101.
    return m_cKODIR->geometry().bottom();
}
