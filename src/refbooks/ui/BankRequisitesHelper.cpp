/*
 * Compares the bank fields of a card with the bank directory and offers the directory's values.
 * Signals of the three fields lead to update(), which looks up the BIK, works out the warning and
 * the differences, and sets the hint and the F6 action from them. Typing in the BIK field also
 * goes through bikEdited(), which fills blank fields. The lookup is cached by BIK until refresh()
 * marks it stale. The card must call confirmSave() before it saves, as nothing here hooks into the
 * save.
 */
#include "refbooks/ui/BankRequisitesHelper.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "refbooks/Checksums.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/WindowBase.h"
#include "uikit/YesNoDialog.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"

#include <QAction>
#include <QEvent>
#include <QLabel>

BankRequisitesHelper::BankRequisitesHelper(QWidget *card, QWidget *body, FbConnection *db, CaptionedEdit *bik,
                                           CaptionedMemo *bankName, CaptionedEdit *corrAccount)
    : QObject(card), m_db(db), m_bik(bik), m_bankName(bankName), m_corr(corrAccount)
{
    try {
        // The pointer tests come first, so the database is asked only when it and all three fields
        // exist.
        m_loaded = m_db && m_bik && m_bankName && m_corr && BankDirectoryLoaded(*m_db);
    } catch (const FbError &) {
        // A database without the directory's table works as one without a directory.
        m_loaded = false;
    }
    // Without a directory nothing is created or connected: hint() then returns null, and the other
    // routines rely on m_loaded to stay away from the null label and action.
    if (!m_loaded)
        return;

    m_hint = new QLabel(body);
    m_hint->setObjectName(QStringLiteral("lBankHint"));
    m_hint->setWordWrap(true);
    m_hint->setFont(WindowBase::CaptionFont());
    m_hint->setStyleSheet(QStringLiteral("color: #004080"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setCursor(Qt::PointingHandCursor);
    m_hint->hide();
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release.
    m_hint->installEventFilter(this);

    m_aFill = new QAction(card);
    m_aFill->setObjectName(QStringLiteral("aBankFill"));
    m_aFill->setText(QStringLiteral("Подставить из справочника БИК"));
    m_aFill->setShortcut(QKeySequence(Qt::Key_F6));
    m_aFill->setShortcutContext(Qt::WindowShortcut);
    m_aFill->setEnabled(false);
    // The shortcut works only once the action belongs to a widget of the window. It stays disabled
    // until update() finds something to offer.
    card->addAction(m_aFill);
    connect(m_aFill, &QAction::triggered, this, [this] { WindowBase::guarded([this] { acceptOffer(); }); });

    // Only what the user types fills fields: loading a stored row changes nothing by itself.
    connect(m_bik, &QLineEdit::textEdited, this, [this] { WindowBase::guarded([this] { bikEdited(); }); });
    connect(m_bik, &CaptionedEdit::valueChanged, this, [this] { WindowBase::guarded([this] { update(); }); });
    connect(m_bankName, &CaptionedMemo::valueChanged, this, [this] { update(); });
    connect(m_corr, &CaptionedEdit::valueChanged, this, [this] { update(); });
}

void BankRequisitesHelper::lookUp()
{
    const QString bik = m_bik->value().toString().trimmed();
    // update() runs on changes of the name and account too; an unchanged BIK needs no new query
    // then.
    if (!m_stale && bik == m_lookedUp)
        return;
    m_stale = false;
    m_lookedUp = bik;
    // Cleared before the lookup, so neither a BIK refused by BikValid nor a failed query leaves
    // the previous bank in place.
    m_bank.reset();
    if (BikValid(bik))
        m_bank = FindBank(*m_db, bik);
}

void BankRequisitesHelper::bikEdited()
{
    // Looks up by itself, so the fill does not depend on whether textEdited or valueChanged
    // arrives first.
    lookUp();
    if (!m_bank)
        return;
    // Empty fields take the directory's values at once; filled ones are only offered.
    if (m_bankName->value().toString().trimmed().isEmpty()) {
        const QString text = BankFieldText(*m_bank);
        if (!text.isEmpty())
            m_bankName->setValue(text);
    }
    if (m_corr->value().toString().trimmed().isEmpty() && !m_bank->account.trimmed().isEmpty())
        m_corr->setValue(m_bank->account.trimmed());
    // Runs after the fill, so that the hint names only the fields that still differ.
    update();
}

void BankRequisitesHelper::update()
{
    if (!m_loaded)
        return;
    lookUp();
    m_warning = BankDirectoryWarning(m_lookedUp, m_bank);
    // With no bank found the offer is empty, which hides the hint and disables F6 below.
    m_offer =
        m_bank ? BankDifferences(*m_bank, m_bankName->value().toString(), m_corr->value().toString()) : BankOffer();
    QStringList parts;
    // Each differing field adds one part: a bank X and an account N give "По справочнику БИК: банк
    // «X», корр.счет N. F6 — подставить".
    if (!m_offer.bankText.isEmpty())
        parts << QStringLiteral("банк «%1»").arg(m_offer.bankText);
    if (!m_offer.corrAccount.isEmpty())
        parts << QStringLiteral("%1 %2").arg(
            m_bank && m_bank->treasury ? QStringLiteral("ЕКС") : QStringLiteral("корр.счет"), m_offer.corrAccount);
    if (parts.isEmpty()) {
        m_hint->clear();
        m_hint->hide();
    } else {
        m_hint->setText(QStringLiteral("По справочнику БИК: ") + parts.join(QStringLiteral(", ")) +
                        QStringLiteral(". F6 — подставить"));
        m_hint->show();
    }
    m_aFill->setEnabled(m_offer.any());
    // Emitted on every pass, even when the texts came out the same, so a slot connected to it must
    // not call refresh(): that would emit it again without end.
    emit changed();
}

void BankRequisitesHelper::refresh()
{
    if (!m_loaded)
        return;
    m_stale = true; // the directory may have changed meanwhile
    update();
}

void BankRequisitesHelper::acceptOffer()
{
    if (!m_loaded || !m_offer.any())
        return;
    // A copy, because setting the first field can run update() through valueChanged and replace
    // m_offer before the second field is set.
    const BankOffer offer = m_offer;
    if (!offer.bankText.isEmpty())
        m_bankName->setValue(offer.bankText);
    if (!offer.corrAccount.isEmpty())
        m_corr->setValue(offer.corrAccount);
    update();
}

bool BankRequisitesHelper::confirmSave(QWidget *anchor)
{
    if (!m_loaded)
        return true;
    // Brings the warning up to date with the fields before the decision.
    update();
    if (m_warning.isEmpty())
        return true;
    // The question's lines are short: a bank's restrictions go on a line of their own.
    const int colon = m_warning.indexOf(QStringLiteral(": "));
    if (colon < 0)
        return ShowYesNo(0, anchor, m_warning + QLatin1Char('.'), QStringLiteral("Сохранить?"), QString(), 1);
    // Splits at the first ": " only. In "abc: d" the colon is at 3, so the lines are "abc:" and
    // "d."; the + 2 skips the colon and the blank.
    return ShowYesNo(0, anchor, m_warning.left(colon) + QLatin1Char(':'), m_warning.mid(colon + 2) + QLatin1Char('.'),
                     QStringLiteral("Сохранить?"), 1);
}

bool BankRequisitesHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hint && event->type() == QEvent::MouseButtonRelease)
        WindowBase::guarded([this] { acceptOffer(); });
    // The release is still passed on, so the label handles it as usual.
    return QObject::eventFilter(watched, event);
}
