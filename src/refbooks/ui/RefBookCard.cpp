/*
 * Builds the entry card of whichever book it is given by walking Info.cardFields, and keeps each
 * control in m_controls under its column name. Focus, warnings and the bank helper find their
 * fields through that map. Only a book with checksRequisites gets the warning label and the
 * helper; elsewhere m_lWarning and m_bank stay null and later code checks for that. A save passes
 * the missing code check, the bank question and then SaveOrShowRefusal, each able to stop it with
 * the card still open.
 */
#include "refbooks/ui/RefBookCard.h"

#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "data/Dataset.h"
#include "uikit/CloseDialog.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/CancelDialog.h"
#include "refbooks/Checksums.h"
#include "refbooks/ui/BankRequisitesHelper.h"
#include "refbooks/ui/KbkCard.h"
#include "refbooks/ui/ClientCard.h"
#include "refbooks/ui/PurposeCard.h"
#include "refbooks/ui/OktmoCard.h"
#include "refbooks/ui/SubAccountCard.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace
{

constexpr int kCaptionWidth = 104;
constexpr int kFieldLeft = 116;
constexpr int kTop = 28;
constexpr int kRowGap = 6;
constexpr int kLineHeight = 21;
constexpr int kCharWidth = 8;

// Width of a field for `chars` characters, at most up to the right margin of the body.
int fieldWidth(int chars, int available)
{
    // A 12-digit code gets 12 * 8 + 14 = 110 pixels; a long text column is cut to `available`.
    return qMin(available, chars * kCharWidth + 14);
}

} // namespace

RefBookCard::RefBookCard(QWidget *owner, Dataset *dataSet, RefBook book)
    : DatasetCard(owner, dataSet), Book(book), Info(refBookInfo(book))
{
    setObjectName(QStringLiteral("T") + Info.table + QStringLiteral("_bk"));
    setWindowTitle(Info.cardTitle);
    ButtonFlags = bfSave;
    // Has to run first: the two updates write into labels created here and return at once while
    // those are null.
    buildFields();
    updateStatus();
    updateWarnings();
    if (DataSet) {
        connect(DataSet, &Dataset::rowChanged, this, [this] { updateStatus(); });
        connect(DataSet, &Dataset::stateChanged, this, [this] { updateStatus(); });
    }
}

void RefBookCard::buildFields()
{
    const int bodyWidth = ClientWidth - 2 * Margin;
    const int available = bodyWidth - kFieldLeft - 8;

    m_lSTS = new QLabel(pBlank);
    m_lSTS->setObjectName(QStringLiteral("lSTS"));
    m_lSTS->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lSTS->setGeometry(bodyWidth - 158, 4, 150, 18);

    int y = kTop;
    QWidget *previous = nullptr;
    for (const RefBookCardField &f : Info.cardFields) {
        // Length used for the width: the mask's if there is one, else the column's size (at least
        // 1), else 30 when the dataset or the column is absent. Memos ignore it and take the whole
        // available width.
        const int chars = !f.mask.isEmpty() ? int(f.mask.size())
                          : (DataSet && DataSet->fieldIndex(f.field) >= 0)
                              ? qMax(1, DataSet->field(DataSet->fieldIndex(f.field)).size)
                              : 30;
        QWidget *control = nullptr;
        FieldCaption *caption = nullptr;
        if (f.lines > 1) {
            auto *memo = new CaptionedMemo(pBlank);
            memo->setObjectName(f.control);
            memo->setMaxLines(f.lines);
            memo->setTabChangesFocus(true);
            // A purpose is one paragraph, as in the documents; only the name on documents may be
            // laid out over lines of its own for the printed form's box.
            memo->setOneLine(f.field != col::FullName);
            SetupMemo(memo, f.field, true);
            memo->setGeometry(kFieldLeft, y, available, f.lines * 16 + 8);
            control = memo;
            caption = memo->caption();
        } else {
            auto *edit = new CaptionedEdit(pBlank);
            edit->setObjectName(f.control);
            edit->setEmptyIsNull(false);
            SetupTextEdit(edit, f.field, nullptr, nullptr, f.mask, true);
            // A mask qualifies only if all its characters are nines: "99.99" has 4 in 5 characters
            // and keeps the blank sign it was set up with.
            if (!f.mask.isEmpty() && f.mask.count(QLatin1Char('9')) == f.mask.size()) {
                // Codes of optional digits (INN, KPP, accounts): the places not filled stay
                // blank, so a 10-digit INN in its 12 places reads as the number it is.
                edit->setInputMask(edit->inputMask().section(QLatin1Char(';'), 0, 0) + QStringLiteral("; "));
            }
            const int w = fieldWidth(chars, available);
            // A "/" field joins the row of the control before it, leaving 23 free pixels for its
            // 16 pixel caption; as the first field it would get a row of its own.
            if (f.caption == QLatin1String("/") && previous) {
                // The KPP follows the INN on its line, after a "/".
                edit->setGeometry(previous->geometry().right() + 24, previous->y(), w, kLineHeight);
                y = previous->y();
            } else {
                edit->setGeometry(kFieldLeft, y, w, kLineHeight);
            }
            control = edit;
            caption = edit->caption();
        }
        if (caption) {
            caption->setCaptionField(false);
            caption->setCheckedVisible(false);
            caption->setFont(CaptionFont());
            caption->setText(f.caption);
            caption->setCaptionWidth(f.caption == QLatin1String("/") ? 16 : kCaptionWidth);
        }
        if (f.field == col::FullName) {
            // The one name serves as recipient on payment orders and as payer on payment requests.
            auto *l1 = new QLabel(QStringLiteral("Получатель\n[0401060]"), pBlank);
            l1->setObjectName(QStringLiteral("lPLATE1"));
            l1->setFont(CaptionFont());
            l1->setGeometry(8, y, kCaptionWidth, 30);
            auto *l2 = new QLabel(QStringLiteral("Плательщик\n[0401061]"), pBlank);
            l2->setObjectName(QStringLiteral("lPLATE2"));
            l2->setFont(CaptionFont());
            l2->setGeometry(8, y + 30, kCaptionWidth, 30);
        }
        if (!f.note.isEmpty()) {
            auto *note = new QLabel(f.note, pBlank);
            note->setObjectName(QStringLiteral("lNote") + f.field);
            note->setFont(CaptionFont());
            note->setGeometry(control->geometry().right() + 10, control->y(), 120, kLineHeight);
        }
        // Stored under the name as RefBookInfo spells it, while FieldControl() looks up in upper
        // case: a column name with small letters would not be found there.
        m_controls.insert(f.field, control);
        y = control->geometry().bottom() + 1 + kRowGap;
        previous = control;
    }

    // A column not on the card, or shown by the wrong kind of control, reaches the helper as null.
    // BIK and correspondent account therefore have to be single-line fields here, and the bank's
    // name a memo.
    if (Info.checksRequisites) {
        m_bank = new BankRequisitesHelper(this, pBlank, DataSet ? DataSet->connection() : nullptr,
                                          qobject_cast<CaptionedEdit *>(m_controls.value(col::BankCode)),
                                          qobject_cast<CaptionedMemo *>(m_controls.value(col::BankName)),
                                          qobject_cast<CaptionedEdit *>(m_controls.value(col::CorrAccount)));
        // With the directory a fourth line may come: the bank's state.
        const int warningHeight = m_bank->active() ? 58 : 44;
        m_lWarning = new QLabel(pBlank);
        m_lWarning->setObjectName(QStringLiteral("lWarning"));
        m_lWarning->setWordWrap(true);
        m_lWarning->setStyleSheet(QStringLiteral("color: #b00000"));
        m_lWarning->setFont(CaptionFont());
        m_lWarning->setGeometry(8, y, bodyWidth - 16, warningHeight);
        y += warningHeight + kRowGap;
        if (m_bank->active()) {
            m_bank->hint()->setGeometry(8, y, bodyWidth - 16, 44);
            y += 44 + kRowGap;
            connect(m_bank, &BankRequisitesHelper::changed, this, [this] { updateWarnings(); });
        }
        for (const QString &field : {col::TaxpayerId, col::BankCode, col::Account, col::CorrAccount}) {
            if (auto *edit = qobject_cast<CaptionedEdit *>(m_controls.value(field)))
                connect(edit, &CaptionedEdit::valueChanged, this, [this] { updateWarnings(); });
        }
    }

    // A book with few fields still gets half of ClientHeight; a longer card grows with y.
    resize(ClientWidth, qMax(int(ClientHeight) / 2, y + Margin + BarHeight + 4));
}

QWidget *RefBookCard::FieldControl(const QString &field) const
{
    return m_controls.value(field.toUpper());
}

void RefBookCard::FormShow()
{
    DatasetCard::FormShow();
    updateStatus();
    if (m_bank)
        m_bank->refresh();
    updateWarnings();
    // Texts longer than their field show from their start (a name, not its tail).
    for (QWidget *control : std::as_const(m_controls)) {
        if (auto *line = qobject_cast<QLineEdit *>(control))
            line->setCursorPosition(0);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->moveCursor(QTextCursor::Start);
    }
    if (!Info.cardFields.isEmpty()) {
        if (QWidget *first = FieldControl(Info.cardFields.first().field))
            first->setFocus();
    }
}

void RefBookCard::updateStatus()
{
    if (!m_lSTS)
        return;
    const QString sts = DataSet && DataSet->isOpen() ? DataSet->value(col::Status).toString() : QString();
    m_lSTS->setText(StatusCaption(Info.statusFamily, sts));
}

void RefBookCard::updateWarnings()
{
    if (!m_lWarning)
        return;
    // A field missing from the card counts as empty, just like a blank one.
    const auto text = [this](const QString &field) {
        auto *edit = qobject_cast<CaptionedEdit *>(m_controls.value(field));
        return edit ? edit->value().toString().trimmed() : QString();
    };
    // The list is replaced as a whole, so lines about an earlier value do not linger.
    m_warnings =
        RequisiteWarnings(text(col::TaxpayerId), text(col::BankCode), text(col::Account), text(col::CorrAccount));
    if (m_bank && !m_bank->warning().isEmpty())
        m_warnings << m_bank->warning();
    m_lWarning->setText(m_warnings.join(QLatin1Char('\n')));
}

void RefBookCard::DoSave()
{
    // An empty code is a document's "none": no entry may carry it.
    if (DataSet && DataSet->isOpen()) {
        // The check reads the row in the dataset, not the text in the controls. It gives back the
        // column to focus, or an empty name when the code is there.
        const QString missing = MissingCodeField(Info, [this](const QString &field) { return DataSet->value(field); });
        if (!missing.isEmpty()) {
            ShowCancel(this, MissingCodeMessage(Info));
            if (QWidget *key = FieldControl(missing))
                key->setFocus();
            return;
        }
    }
    // A BIK the directory does not hold, or a closed bank: saved only when the user says so.
    if (m_bank && !m_bank->confirmSave(this))
        return;
    // Returning true tells SaveOrShowRefusal that the message has been shown; false sends any
    // other error on to the general text, so the user does not get two boxes for one refusal.
    SaveOrShowRefusal(this, [this](const std::exception &e) {
        if (!IsDuplicateKey(Info, e))
            return false;
        ShowCancel(this, QStringLiteral("Повтор"));
        if (QWidget *key = FieldControl(Info.duplicateFocusField))
            key->setFocus();
        return true;
    });
}

bool RefBookCard::SaveOrShowRefusal(CardBase *card, const std::function<bool(const std::exception &)> &special)
{
    // Filling in the empty texts is inside the try too, so an exception from it is reported like
    // one from the post.
    try {
        if (Dataset *ds = card->CardDataSet())
            EmptyTextsForNull(*ds);
        // The qualified name bypasses virtual dispatch: card->DoSave() would enter the card's own
        // override again, which calls this function, without end.
        card->CardBase::DoSave();
        return true;
    } catch (const std::exception &e) {
        // The row stays in edit or insert state with everything typed; the card stays open.
        if (!special || !special(e))
            ShowCloseText(card, RefusalText(e));
        return false;
    }
}

QString RefBookCard::RefusalText(const std::exception &e)
{
    // The Russian text; the engine's own goes to the error log.
    return ExceptionGuard::describe(e);
}

void EmptyTextsForNull(Dataset &ds)
{
    // A row that is not being edited or inserted is left alone.
    if (ds.state() != Dataset::State::Edit && ds.state() != Dataset::State::Insert)
        return;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const Dataset::Field &f = ds.field(i);
        // Only stored text columns are filled; a NULL in another kind of column stays NULL.
        if (f.calculated || f.kind != RowStore::Kind::Text)
            continue;
        const QVariant v = ds.value(i);
        // The value written is empty but not null, unlike a plain QString(), which is a null
        // string and could be taken for NULL again.
        if (!v.isValid() || v.isNull())
            ds.setValue(f.name, QString(QLatin1String("")));
    }
}

DatasetCard *NewRefBookCard(RefBook book, QWidget *owner, Dataset *dataSet)
{
    // There is no default, so a compiler that checks enum switches can point out a book without a
    // case; at run time such a book would get the purpose card.
    switch (book) {
    case RefBook::Schet:
        return new SubAccountCard(owner, dataSet);
    case RefBook::Kbk:
        return new KbkCard(owner, dataSet);
    case RefBook::Okato:
        return new OktmoCard(owner, dataSet);
    case RefBook::Klien:
        return new ClientCard(owner, dataSet);
    case RefBook::Nazna:
        break;
    }
    return new PurposeCard(owner, dataSet);
}
