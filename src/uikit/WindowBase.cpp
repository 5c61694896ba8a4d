/*
 * Prepares a window's main grid, its returned values and its fields. Each field set-up routine
 * takes the next tab position, names the control, sets its font, binds it through the given binder
 * or Source, and then applies the read-only state, colours and keys. Tab order rests on
 * m_lastTabbed and TabCounter, so the order of the set-up calls is the order of the fields. An
 * inner button and its key share a FieldKeyFilter. ReturnRow copies the columns that
 * SetReturnFields left in ReturnFields, so that call comes first.
 */
#include "uikit/WindowBase.h"

#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/ComboFieldBase.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "uikit/DatasetBinder.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/FieldKeyFilter.h"
#include "uikit/ProgramLook.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace
{

// The small pictures of the inner buttons: an ellipsis (choose) and a minus (clear).
QIcon textIcon(const QString &text)
{
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined pixels, so it is cleared first; only the sign itself is
    // then drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QApplication::palette().color(QPalette::ButtonText));
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

void nameIfEmpty(QWidget *control, const QString &prefix, const QString &field)
{
    // A name the control already has is kept; otherwise the prefix and the upper-cased column make
    // it, so "e" and "klien" give "eKLIEN".
    if (control->objectName().isEmpty())
        control->setObjectName(prefix + field.toUpper());
}

void removeInnerButton(QLineEdit *edit, const QString &name)
{
    // QLineEdit makes itself the parent of an action it creates in addAction, so its buttons are
    // found among the direct children; when there is none, nothing happens.
    if (QAction *old = edit->findChild<QAction *>(name, Qt::FindDirectChildrenOnly)) {
        edit->removeAction(old);
        delete old;
    }
}

QAction *addInnerButton(QLineEdit *edit, const QString &name, const QString &picture, const QString &hint,
                        FieldKeyFilter *keys, void (FieldKeyFilter::*run)())
{
    // An earlier button of this name goes first, so setting up a field again replaces the button
    // instead of adding a second one.
    removeInnerButton(edit, name);
    QAction *a = edit->addAction(textIcon(picture), QLineEdit::TrailingPosition);
    a->setObjectName(name);
    a->setToolTip(hint);
    QObject::connect(a, &QAction::triggered, keys, run);
    return a;
}

// The ellipsis button (Ins) with the choose handler and, when there is also a clear handler,
// the minus button (Del) after it; without a choose handler neither.
void setupChooseAndClear(QLineEdit *edit, const WindowBase::FieldHandler &clear, const WindowBase::FieldHandler &choose)
{
    FieldKeyFilter *keys = FieldKeyFilter::of(edit);
    keys->setChooseHandler(choose);
    // Clearing goes with choosing here: without a choose handler the filter gets an empty clear
    // handler, even if the caller passed one.
    keys->setClearHandler(choose ? clear : WindowBase::FieldHandler());
    // Both old buttons are removed before the early return, so a field set up again with fewer
    // handlers keeps no leftover button.
    removeInnerButton(edit, QStringLiteral("aChoose"));
    removeInnerButton(edit, QStringLiteral("aClear"));
    if (!choose)
        return;
    addInnerButton(edit, QStringLiteral("aChoose"), QStringLiteral("…"), QStringLiteral("Ins"), keys,
                   &FieldKeyFilter::choose);
    if (clear)
        addInnerButton(edit, QStringLiteral("aClear"), QStringLiteral("−"), QStringLiteral("Del"), keys,
                       &FieldKeyFilter::clear);
}

} // namespace

// ---------------------------------------------------------------- WindowBase

WindowBase::WindowBase(QWidget *owner, ListGrid *mainGrid) : QDialog(owner), Source(new DatasetBinder(this))
{
    Source->setObjectName(QStringLiteral("Source"));
    // System menu only, sizeable frame.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    if (mainGrid)
        SetMainGrid(mainGrid);
}

WindowBase::~WindowBase() = default;

void WindowBase::SetMainGrid(ListGrid *grid)
{
    m_mainGrid = grid;
    if (!grid)
        return;
    if (grid->objectName().isEmpty())
        grid->setObjectName(QStringLiteral("g"));
    // Columns added before this call are lost, so AddGridColumn belongs after SetMainGrid.
    grid->clearColumns();
    grid->setCurrentColumnSet(1);
}

void WindowBase::SetReturnFields(const QStringList &fields)
{
    ReturnFields = fields;
    for (const QString &f : fields)
        Prms.add(f);
}

bool WindowBase::ReturnRow(const Dataset &dataset)
{
    // An empty ReturnFields still gives true, so the result tells that there was a current row,
    // not that a value was copied.
    if (!dataset.isOpen() || dataset.recNo() < 0)
        return false;
    for (const QString &f : ReturnFields)
        Prms.set(f, dataset.value(f));
    return true;
}

bool WindowBase::guarded(const std::function<void()> &work)
{
    return ExceptionGuard::guarded(work);
}

void WindowBase::setExceptionHandler(std::function<void(const std::exception &)> handler)
{
    ExceptionGuard::setHandler(std::move(handler));
}

int WindowBase::AddGridColumn(ListGrid *grid, int columnSet, const QString &field, const QString &displayFormat,
                              const QString &title, int alignment, int width)
{
    return grid ? grid->addColumn(columnSet, field, displayFormat, title, alignment, width) : -1;
}

void WindowBase::PrevColumnSet(ListGrid *grid)
{
    if (grid)
        grid->prevColumnSet();
}

void WindowBase::NextColumnSet(ListGrid *grid)
{
    if (grid)
        grid->nextColumnSet();
}

QAction *WindowBase::NewMenuItem(int tag, const QString &caption, std::function<void()> handler)
{
    auto *item = new QAction(caption, this);
    item->setObjectName(QStringLiteral("miItem%1").arg(tag));
    SetTag(item, tag);
    // An empty handler is left unconnected, since calling an empty std::function would throw. The
    // action itself is the context object, so the connection ends with it.
    if (handler)
        connect(item, &QAction::triggered, item, [handler = std::move(handler)] { ExceptionGuard::guarded(handler); });
    return item;
}

void WindowBase::TakeTabPosition(QWidget *control)
{
    // Qt can chain only widgets of the same window, so a control elsewhere is not linked but still
    // becomes the start of the next link. Setting up the same control twice running takes a new
    // number without linking it to itself.
    if (m_lastTabbed && m_lastTabbed != control && m_lastTabbed->window() == control->window())
        QWidget::setTabOrder(m_lastTabbed, control);
    m_lastTabbed = control;
    ++TabCounter;
    control->setProperty("tabPosition", TabCounter);
}

DatasetBinder *WindowBase::sourceOr(DatasetBinder *source) const
{
    return source ? source : Source;
}

QFont WindowBase::DataFont()
{
    return ProgramLook::dataFont();
}

QFont WindowBase::NumberFont()
{
    return ProgramLook::uiFont();
}

QFont WindowBase::CaptionFont()
{
    return NumberFont();
}

void WindowBase::ApplyEditColour(QWidget *control, bool editable)
{
    QPalette p = control->palette();
    const QColor colour = editable ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    // Only the Base role changes, the one text fields paint their background with; the control's
    // other colours stay.
    p.setColor(QPalette::Base, colour);
    control->setPalette(p);
}

// Works out the largest value that fits into maxLength characters, counting the decimal point, and
// a display format to go with it. With 2 decimals and maxLength 10, 7 integer digits remain, so
// the maximum is 9999999.99 and the format ######0.00. The integer part is capped at 9 digits.
// With kolvo both results are fixed and the other two arguments are ignored.
WindowBase::NumberFormat WindowBase::NumberEditFormat(int decimals, int maxLength, bool kolvo)
{
    NumberFormat result;
    if (kolvo) {
        result.maxValue = 99999999;
        result.displayFormat = QStringLiteral("0.######");
        return result;
    }
    decimals = qMax(0, decimals);
    const int integerDigits = qMin(9, maxLength - (decimals > 0 ? decimals + 1 : 0));
    // With 2 decimals and maxLength 3 no integer digit is left: maxValue stays 0 here and the
    // fraction below makes it 0.99.
    if (integerDigits >= 1)
        result.maxValue = std::pow(10.0, integerDigits) - 1;
    QString base;
    if (decimals > 0) {
        // Every number of decimals gets its fraction (three included), so that a value is
        // never shown rounded away from what is stored.
        result.maxValue += 1.0 - std::pow(10.0, -decimals);
        base = QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
    }
    result.displayFormat = QString(qMax(0, maxLength - int(base.size())), QLatin1Char('#')) + base;
    return result;
}

void WindowBase::SetupTextEdit(CaptionedEdit *edit, const QString &field, FieldHandler clear, FieldHandler choose,
                               const QString &editMask, bool editable, DatasetBinder *source)
{
    TakeTabPosition(edit);
    nameIfEmpty(edit, QStringLiteral("e"), field);
    edit->setFont(DataFont());
    // An empty mask argument leaves the edit's present mask alone; it does not remove it.
    if (!editMask.isEmpty())
        edit->setEditMask(editMask);
    sourceOr(source)->bind(edit, field);
    edit->setReadOnly(!editable);
    ApplyEditColour(edit, editable);
    if (edit->caption())
        edit->caption()->setFont(CaptionFont());
    // The handlers are set whatever `editable` is, so a field closed to typing can still carry its
    // choose button.
    setupChooseAndClear(edit, clear, choose);
}

void WindowBase::SetupDateEdit(CaptionedDateEdit *edit, const QString &field, FieldHandler clear, bool editable,
                               DatasetBinder *source)
{
    TakeTabPosition(edit);
    nameIfEmpty(edit, QStringLiteral("d"), field);
    edit->setFont(DataFont());
    sourceOr(source)->bind(edit, field);
    edit->setReadOnly(!editable);
    ApplyEditColour(edit, editable);
    if (edit->caption())
        edit->caption()->setFont(CaptionFont());
    // The calendar opens with Ins or its button, and only in an editable field.
    if (QAction *drop = edit->findChild<QAction *>(QStringLiteral("aDropDown")))
        drop->setEnabled(editable);
    FieldKeyFilter *keys = FieldKeyFilter::of(edit);
    // The Ins key is a second way to the calendar beside the button, so it is blocked along with
    // it.
    keys->setBlockInsert(!editable);
    keys->setClearHandler(clear);
    removeInnerButton(edit, QStringLiteral("aClear"));
    if (clear)
        addInnerButton(edit, QStringLiteral("aClear"), QStringLiteral("−"), QStringLiteral("Del"), keys,
                       &FieldKeyFilter::clear);
}

void WindowBase::SetupNumberEdit(CaptionedNumberEdit *edit, const QString &field, FieldHandler clear,
                                 FieldHandler choose, int decimals, int maxLength, bool editable, DatasetBinder *source)
{
    TakeTabPosition(edit);
    nameIfEmpty(edit, QStringLiteral("e"), field);
    edit->setFont(NumberFont());
    edit->setMaxLength(maxLength);
    edit->setDecimals(decimals);
    // kolvo is read from the edit itself, so it must be set there before this routine runs;
    // otherwise the range and format follow decimals and maxLength.
    const NumberFormat format = NumberEditFormat(decimals, maxLength, edit->kolvo());
    edit->setRange(edit->minValue(), format.maxValue);
    edit->setDisplayFormat(format.displayFormat);
    sourceOr(source)->bind(edit, field);
    edit->setReadOnly(!editable);
    ApplyEditColour(edit, editable);
    if (edit->caption())
        edit->caption()->setFont(CaptionFont());
    setupChooseAndClear(edit, clear, choose);
}

void WindowBase::SetupComboBox(ComboFieldBase *combo, const QString &field, bool editable, DatasetBinder *source)
{
    TakeTabPosition(combo);
    nameIfEmpty(combo, QStringLiteral("c"), field);
    combo->setFont(DataFont());
    sourceOr(source)->bind(combo, field);
    // A Qt combo box has no read-only mode, so the state is noted as a property and the key filter
    // is locked to enforce it.
    combo->setProperty("readOnly", !editable);
    FieldKeyFilter::of(combo)->setLocked(!editable);
    ApplyEditColour(combo, editable);
    combo->showKeysHint();
    if (combo->caption())
        combo->caption()->setFont(CaptionFont());
}

void WindowBase::SetupMemo(CaptionedMemo *memo, const QString &field, bool editable, DatasetBinder *source)
{
    TakeTabPosition(memo);
    nameIfEmpty(memo, QStringLiteral("m"), field);
    memo->setFont(DataFont());
    sourceOr(source)->bind(memo, field);
    memo->setReadOnly(!editable);
    ApplyEditColour(memo, editable);
    if (memo->caption())
        memo->caption()->setFont(CaptionFont());
}

void WindowBase::SetupCheckBox(FieldCheckBox *box, const QString &field, const QVariant &uncheckedValue,
                               const QVariant &checkedValue, bool allowGrey, bool editable, DatasetBinder *source)
{
    TakeTabPosition(box);
    nameIfEmpty(box, QStringLiteral("c"), field);
    box->setFont(NumberFont());
    box->setTristate(allowGrey);
    box->setValues(uncheckedValue, checkedValue);
    sourceOr(source)->bind(box, field);
    box->setProperty("readOnly", !editable);
    FieldKeyFilter::of(box)->setLocked(!editable);
    // Always the colour of button faces, editable or not.
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    box->setPalette(p);
    // A child widget fills itself with its Window colour only when this is on; without it the
    // palette set above would not show.
    box->setAutoFillBackground(true);
}

void WindowBase::ClearDateValue(QWidget *sender)
{
    // A sender of another kind is ignored. The signature fits FieldHandler, so this can be passed
    // straight to SetupDateEdit.
    if (auto *edit = qobject_cast<CaptionedDateEdit *>(sender))
        edit->setValue(QVariant());
}

void WindowBase::ClearTextValue(QWidget *sender)
{
    if (auto *edit = qobject_cast<CaptionedEdit *>(sender)) {
        // The key goes before the value, because setValue emits valueChanged and a receiver would
        // otherwise still find the old key beside the emptied text.
        edit->setProperty("Key", QVariant());
        edit->setValue(QVariant());
    } else if (auto *number = qobject_cast<CaptionedNumberEdit *>(sender)) {
        number->setProperty("Key", QVariant());
        number->setValue(QVariant());
    }
}

void WindowBase::SuppressDelKey(QWidget *combo)
{
    if (combo)
        FieldKeyFilter::of(combo)->setSuppressDel(true);
}
