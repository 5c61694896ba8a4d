/*
 * Builds the fields that document cards share, fills them from the reference books and saves the
 * row while guarding it with a lock. The create methods make the fields, and the choosers write
 * what was picked into the dataset's current row. Saving goes through the date check and the
 * questions to the post, which needs the lock released first and tries to take it back if it
 * fails. Closing the card releases the lock in the end. Methods that touch a field expect its
 * create method to have run, except for the account text, which tests for it.
 */
#include "documents/ui/DocumentCardBase.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentCard.h"
#include "documents/DocumentLock.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"
#include "uikit/DatasetBinder.h"
#include "uikit/FieldKeyFilter.h"
#include "uikit/CancelDialog.h"
#include "uikit/YesNoDialog.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QToolButton>

namespace
{

// Each kind of field has its own caption() accessor, so the type is tried case by case. Another
// widget gives null, and setCaption then does nothing.
FieldCaption *captionOf(QWidget *field)
{
    if (auto *e = qobject_cast<CaptionedEdit *>(field))
        return e->caption();
    if (auto *d = qobject_cast<CaptionedDateEdit *>(field))
        return d->caption();
    if (auto *n = qobject_cast<CaptionedNumberEdit *>(field))
        return n->caption();
    if (auto *c = qobject_cast<ComboFieldBase *>(field))
        return c->caption();
    if (auto *m = qobject_cast<CaptionedMemo *>(field))
        return m->caption();
    return nullptr;
}

// The purpose is one paragraph (it travels as one line in the exchange files): Enter goes to the
// next field instead of starting a line, Up on the first line and Down on the last one leave the
// field, and the text is kept to its column's length.
class PurposeKeys : public QObject
{
public:
    PurposeKeys(CaptionedMemo *memo, QWidget *card) : QObject(memo), m_memo(memo), m_card(card)
    {
        // The memo is this object's parent, so the filter lives exactly as long as the memo and
        // needs no other owner.
        memo->installEventFilter(this);
        QObject::connect(memo, &QPlainTextEdit::textChanged, this, [this] { keepOneParagraph(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter and the arrows of the number pad carry the keypad flag; without masking it they
        // would look modified and be left to the memo.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        // textCursor() returns a copy. Trying the move on it tells whether there is a line above
        // or below without moving the visible cursor; when there is one, the memo handles the key
        // itself.
        QTextCursor c = m_memo->textCursor();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            move(true);
            return true;
        case Qt::Key_Up:
            if (!c.movePosition(QTextCursor::Up)) {
                move(false);
                return true;
            }
            return false;
        case Qt::Key_Down:
            if (!c.movePosition(QTextCursor::Down)) {
                move(true);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    void move(bool forward)
    {
        // The focus chain is a ring, so the loop ends at the memo itself when no other widget
        // qualifies, and the focus then stays. Widgets that Tab would not reach, hidden or
        // disabled ones and those of other windows are passed over.
        QWidget *next = forward ? m_memo->nextInFocusChain() : m_memo->previousInFocusChain();
        while (next && next != m_memo &&
               (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled() ||
                next->window() != m_card))
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next && next != m_memo)
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    void keepOneParagraph()
    {
        const QString text = m_memo->toPlainText();
        QString kept = text; // line breaks are blanks already: the memo is a one-line one
        kept.truncate(kPurposeLength);
        // setPlainText below emits textChanged and so enters this method again; the text then fits
        // and the second pass returns here.
        if (kept == text)
            return;
        // Replacing the text puts the cursor at the start, so its place is kept and limited to the
        // new length. Typing in the middle of a full purpose pushes out the last character while
        // the cursor stays where the user types.
        const int at = qMin(m_memo->textCursor().position(), int(kept.size()));
        m_memo->setPlainText(kept);
        QTextCursor c = m_memo->textCursor();
        c.setPosition(at);
        m_memo->setTextCursor(c);
    }

    CaptionedMemo *m_memo;
    QWidget *m_card;
};

} // namespace

DocumentCardBase::DocumentCardBase(QWidget *owner, Dataset *dataSet, AppContext &app,
                                   std::unique_ptr<DocumentLock> lock)
    : DatasetCard(owner, dataSet), Kind(documentKind(dataSet ? dataSet->value(col::Operation).toString() : QString())),
      m_app(app), m_lock(std::move(lock))
{
    setWindowTitle(Kind.title);
    // The account field is not bound to its column, so these signals are what keep its text in
    // step with the row.
    if (DataSet) {
        connect(DataSet, &Dataset::stateChanged, this, [this] { updateAccountText(); });
        connect(DataSet, &Dataset::rowChanged, this, [this] { updateAccountText(); });
    }
}

// Defined here, where DocumentLock is a complete type, as deleting it through the unique_ptr
// requires.
DocumentCardBase::~DocumentCardBase() = default;

void DocumentCardBase::setCaption(QWidget *field, const QString &text, int width)
{
    FieldCaption *c = captionOf(field);
    if (!c)
        return;
    c->setFont(CaptionFont());
    c->setPlainCaption(text, width);
}

void DocumentCardBase::createClientField(QWidget *parent)
{
    m_eKLIEN = new CaptionedEdit(parent);
    m_eKLIEN->setObjectName(QStringLiteral("eKLIEN"));
    m_eKLIEN->setEmptyIsNull(false);
    SetupTextEdit(
        m_eKLIEN, col::Client, nullptr, [this](QWidget *) { ChooseClient(); }, QString(), false);
    m_eKLIEN->setFocusPolicy(Qt::StrongFocus); // read-only, but a tab stop for Ins
}

void DocumentCardBase::createAccountField(QWidget *parent)
{
    m_eSCHET = new CaptionedEdit(parent);
    m_eSCHET->setObjectName(QStringLiteral("eSCHET"));
    // Shown as the lists show it (51. as 51) and written by the choice, so not bound to the
    // column: its data source has no dataset.
    SetupTextEdit(
        m_eSCHET, col::SubAccount, [this](QWidget *) { ClearAccount(); }, [this](QWidget *) { ChooseAccount(); },
        QString(), false, new DatasetBinder(m_eSCHET));
    m_eSCHET->setFocusPolicy(Qt::StrongFocus); // read-only, but a tab stop for Ins and Del
    updateAccountText();
}

void DocumentCardBase::createBookDateField(QWidget *parent)
{
    m_dDAT_R = new CaptionedDateEdit(parent);
    m_dDAT_R->setObjectName(QStringLiteral("dDAT_R"));
    SetupDateEdit(m_dDAT_R, col::EntryDate, nullptr, true);
}

void DocumentCardBase::createNumberField(QWidget *parent)
{
    m_eDOKU = new CaptionedEdit(parent);
    m_eDOKU->setObjectName(QStringLiteral("eDOKU"));
    m_eDOKU->setEmptyIsNull(false);
    m_eDOKU->setMaxLength(8);
    SetupTextEdit(m_eDOKU, col::DocumentNumber, nullptr, nullptr, QString(), true);
}

void DocumentCardBase::createDateField(QWidget *parent)
{
    m_dDATA = new CaptionedDateEdit(parent);
    m_dDATA->setObjectName(QStringLiteral("dDATA"));
    SetupDateEdit(m_dDATA, col::DocumentDate, nullptr, true);
}

void DocumentCardBase::createSumField(QWidget *parent)
{
    m_eSUMMA = new CaptionedNumberEdit(parent);
    m_eSUMMA->setObjectName(QStringLiteral("eSUMMA"));
    // 11 characters with 2 decimals: at most 99 999 999.99.
    SetupNumberEdit(m_eSUMMA, col::Amount, nullptr, nullptr, 2, 11, true);
    // Runs when the field is left, not at each key, so the user can clear the amount and type
    // another.
    m_eSUMMA->setExitHandler([this] { guarded([this] { sumLeft(); }); });
}

void DocumentCardBase::createPurposeField(QWidget *parent)
{
    m_eNAZNA = new CaptionedMemo(parent);
    m_eNAZNA->setObjectName(QStringLiteral("eNAZNA"));
    m_eNAZNA->setMaxLines(2);
    m_eNAZNA->setTabChangesFocus(true);
    m_eNAZNA->setOneLine(true);
    SetupMemo(m_eNAZNA, col::Purpose, true);
    m_eNAZNA->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Owned by the memo, its parent, so the pointer need not be kept.
    new PurposeKeys(m_eNAZNA, this);
    FieldKeyFilter::of(m_eNAZNA)->setChooseHandler([this](QWidget *) { ChoosePurpose(); });
    m_bNAZNA = new QToolButton(parent);
    m_bNAZNA->setObjectName(QStringLiteral("bNAZNA"));
    m_bNAZNA->setText(QStringLiteral("…"));
    m_bNAZNA->setToolTip(QStringLiteral("Ins"));
    // A click leaves the focus where it was, so the button is no stop between the fields.
    m_bNAZNA->setFocusPolicy(Qt::NoFocus);
    connect(m_bNAZNA, &QToolButton::clicked, this, [this] { guarded([this] { ChoosePurpose(); }); });
}

void DocumentCardBase::updateAccountText()
{
    // The dataset's signals may arrive before the account field has been created, or when the
    // dataset is closed.
    if (!m_eSCHET || !DataSet || !DataSet->isOpen())
        return;
    m_eSCHET->setText(FmtAccount(DataSet->value(col::SubAccount)));
}

bool DocumentCardBase::ChooseClient()
{
    // The row's present client goes in as the parameter. A NULL code in the result means nothing
    // was chosen, and the row stays as it was.
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Klien, m_app, {{col::Client, DataSet->value(col::Client)}},
                          RefBookCaller::DocumentCard, Kind.oper);
    const QVariant code = r.get(col::Client);
    if (value::isNull(code))
        return false;
    m_eKLIEN->setValue(code); // through the field into the row
    // Called after the new code has been set, so that what follows from the client can be worked
    // out from it.
    clientChanged();
    return true;
}

bool DocumentCardBase::ChooseAccount()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Schet, m_app, {{col::SubAccount, DataSet->value(col::SubAccount)}},
                          RefBookCaller::DocumentCard, Kind.oper);
    const QVariant code = r.get(col::SubAccount);
    if (value::isNull(code))
        return false;
    // With no binder to do it, the row is put into edit state and written here, and the shown text
    // is refreshed by hand.
    DataSet->edit();
    DataSet->setValue(col::SubAccount, code);
    updateAccountText();
    return true;
}

void DocumentCardBase::ClearAccount()
{
    DataSet->edit();
    // NULL, not an empty text, stands for no sub-account.
    DataSet->setValue(col::SubAccount, QVariant());
    updateAccountText();
}

bool DocumentCardBase::ChoosePurpose()
{
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Nazna, m_app, {{col::Name, DataSet->value(col::Purpose)}},
                                               RefBookCaller::DocumentCard, Kind.oper);
    const QVariant text = r.get(col::Name);
    if (value::isNull(text))
        return false;
    // Cut before it reaches the memo, so PurposeKeys finds nothing to shorten. The choice replaces
    // the whole purpose.
    m_eNAZNA->setValue(value::toText(text).left(kPurposeLength));
    return true;
}

bool DocumentCardBase::organisationNeedsAccount()
{
    Dataset &office = m_app.dm().qS_OFFIC;
    // Opened at the first need and left open, so later calls only read the value.
    if (!office.isOpen())
        office.open();
    // A NULL setting converts to 0, so no account is demanded then.
    return office.value(col::SubAccountRequired).toInt() == 1;
}

// Asks for the client first and for the account only if the organisation requires one. Giving up
// either choice closes the card, so after false the caller must not go on working with it.
bool DocumentCardBase::askClientAndAccount()
{
    m_eKLIEN->setFocus();
    if (!ChooseClient()) {
        done(mrCancel); // as Esc: the new row is discarded
        return false;
    }
    if (organisationNeedsAccount()) {
        m_eSCHET->setFocus();
        if (!ChooseAccount()) {
            done(mrCancel);
            return false;
        }
    }
    return true;
}

void DocumentCardBase::sumLeft()
{
    // An amount left empty becomes zero, so moving on from the field does not leave NULL in it.
    if (value::isNull(m_eSUMMA->value()))
        m_eSUMMA->setValue(value::of(Money()));
}

// True means the save must stop: the message has been shown and the focus is on the date field.
bool DocumentCardBase::refuseWithoutDate()
{
    if (!IsDocumentDateMissing(*DataSet))
        return false;
    ShowCancel(this, MissingDateMessage());
    m_dDATA->setFocus();
    return true;
}

// Tries to take the lock on the current row again, creating the lock object if the card was opened
// without one. Success is not reported; HoldsLock() tells.
void DocumentCardBase::relock()
{
    if (!DataSet || !DataSet->isOpen() || DataSet->recNo() < 0)
        return;
    if (!m_lock)
        m_lock = std::make_unique<DocumentLock>(m_app.appData().db());
    try {
        m_lock->acquire(DataSet->value(col::Key).toInt());
    } catch (const std::exception &) {
        // Someone else took it in the moment it was free: the card goes on without it.
    }
}

void DocumentCardBase::postKeepingLock()
{
    // In any other state there is nothing to post, and the lock is left as it is.
    const Dataset::State state = DataSet->state();
    if (state != Dataset::State::Edit && state != Dataset::State::Insert)
        return;
    // Read before the release, which would make it false. A card that had no lock, such as one on
    // a new row, does not try to gain one after a failed post.
    const bool held = HoldsLock();
    // The lock sits in a transaction of its own, so the post, made in another one, would run into
    // the card's own lock on the row.
    if (m_lock)
        m_lock->release();
    try {
        DataSet->post();
    } catch (...) {
        // The card stays open after a failed post, so the row is guarded again before the error
        // goes on to the caller. After a successful post the lock stays free.
        if (held)
            relock();
        throw;
    }
}

bool DocumentCardBase::confirmSentChange()
{
    const QStringList question = SentOrderChangeQuestion(*DataSet);
    // An empty question means there is nothing to confirm, and the dialog is not shown.
    return question.isEmpty() || ShowYesNo(0, this, question.value(0), question.value(1), QString(), 1);
}

void DocumentCardBase::DoSave()
{
    // The checks run from left to right and stop at the first refusal, which leaves the card open
    // and the row unposted. No question is asked about a document that lacks its date.
    if (refuseWithoutDate() || !confirmSave(false) || !confirmSentChange())
        return;
    // If this throws, done() is not reached, so the card stays open with the user's input.
    postKeepingLock();
    done(mrOk);
}

void DocumentCardBase::done(int result)
{
    DatasetCard::done(result);
    // The list may open the document again at once: the lock must not outlive the card.
    if (m_lock)
        m_lock->release();
}

bool DocumentCardBase::HoldsLock() const
{
    // The object alone proves nothing: it stays after a release or a failed acquire, so the lock
    // itself is asked.
    return m_lock && m_lock->held();
}
