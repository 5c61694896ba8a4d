#pragma once

// The base of every window but the main window and the message dialogs. WindowBase gives a window
// its data source (`Source`, a DatasetBinder), its named result values (`Prms` with the column
// names in `ReturnFields`), its tab order (`TabCounter`: controls are tabbed in the order they
// are set up), the look and keys of its main grid, and one set-up routine per kind of field,
// which binds the field to a column and gives it the program's fonts, colours, keys and inner
// buttons. The list window (ListWindowBase) and the card (CardBase) build on it.
//
// Every handler a window connects runs through guarded(): an exception goes to the
// application-wide handler and never into Qt's event loop.

#include "common/ReturnedParams.h"
#include "uikit/ListActions.h"
#include "uikit/ListGrid.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

#include <exception>
#include <functional>

class Dataset;
class DatasetBinder;
class QAction;
class FieldCheckBox;
class ComboFieldBase;
class CaptionedDateEdit;
class CaptionedEdit;
class CaptionedMemo;
class CaptionedNumberEdit;

class WindowBase : public QDialog
{
    Q_OBJECT
public:
    // What the handlers of the inner buttons get: the control whose button was used.
    using FieldHandler = std::function<void(QWidget *sender)>;
    // Modal results: OK when a card saved or a list chose, Cancel otherwise (also the close box).
    enum ModalResult { mrCancel = QDialog::Rejected, mrOk = QDialog::Accepted };

    // `mainGrid`, when given, is styled as a list grid (SetMainGrid).
    explicit WindowBase(QWidget *owner = nullptr, ListGrid *mainGrid = nullptr);
    ~WindowBase() override;

    int TabCounter = 0;
    DatasetBinder *Source = nullptr; // owned
    QStringList ReturnFields;
    ReturnedParams Prms;

    // Makes `grid` the main grid and gives it the list conventions: no columns left from
    // before, current column set 1.
    void SetMainGrid(ListGrid *grid);

    // The columns a list returns when a row is chosen; each is announced in Prms as NULL.
    void SetReturnFields(const QStringList &fields);
    // Copies the current row's value of each returned column into Prms under the column's
    // name. False (Prms untouched) when the dataset has no current row.
    bool ReturnRow(const Dataset &dataset);

    // The guard of the windows (see ExceptionGuard).
    static bool guarded(const std::function<void()> &work);
    static void setExceptionHandler(std::function<void(const std::exception &)> handler);

    // Grid columns and column sets.
    static int AddGridColumn(ListGrid *grid, int columnSet, const QString &field, const QString &displayFormat,
                             const QString &title, int alignment, int width);
    static void PrevColumnSet(ListGrid *grid);
    static void NextColumnSet(ListGrid *grid);

    // A menu entry for pop-up menus built in code; its handler runs guarded.
    QAction *NewMenuItem(int tag, const QString &caption, std::function<void()> handler);

    // Field set-up. `source` none: the window's Source. Each routine first gives the control
    // the next tab position. A control without an objectName is named by its kind and column
    // (eKLIEN, dDATA, cSTS, mNAZNA).
    void SetupTextEdit(CaptionedEdit *edit, const QString &field, FieldHandler clear, FieldHandler choose,
                       const QString &editMask, bool editable, DatasetBinder *source = nullptr);
    void SetupDateEdit(CaptionedDateEdit *edit, const QString &field, FieldHandler clear, bool editable,
                       DatasetBinder *source = nullptr);
    void SetupNumberEdit(CaptionedNumberEdit *edit, const QString &field, FieldHandler clear, FieldHandler choose,
                         int decimals, int maxLength, bool editable, DatasetBinder *source = nullptr);
    // The combo box and the lookup combo box alike.
    void SetupComboBox(ComboFieldBase *combo, const QString &field, bool editable, DatasetBinder *source = nullptr);
    void SetupMemo(CaptionedMemo *memo, const QString &field, bool editable, DatasetBinder *source = nullptr);
    void SetupCheckBox(FieldCheckBox *box, const QString &field, const QVariant &uncheckedValue,
                       const QVariant &checkedValue, bool allowGrey, bool editable, DatasetBinder *source = nullptr);

    // Ready-made handlers.
    static void ClearDateValue(QWidget *sender);
    // Forgets the edit's remembered key (property "Key") and empties its value.
    static void ClearTextValue(QWidget *sender);
    // Makes Del do nothing in a combo box, so that its value cannot be erased.
    static void SuppressDelKey(QWidget *combo);

    // The range and display format of a number edit with `decimals` and `maxLength`.
    struct NumberFormat {
        double maxValue = 0;
        QString displayFormat;
    };
    static NumberFormat NumberEditFormat(int decimals, int maxLength, bool kolvo);

    // Fonts and colours of the fields.
    static QFont DataFont();    // texts, dates, combo boxes, memos
    static QFont NumberFont();  // numbers and check boxes
    static QFont CaptionFont(); // captions
    // White when editable, the colour of button faces when read-only.
    static void ApplyEditColour(QWidget *control, bool editable);

protected:
    // The main grid (SetMainGrid), or none.
    ListGrid *mainGrid() const { return m_mainGrid; }

    // Gives `control` the next tab position.
    void TakeTabPosition(QWidget *control);
    DatasetBinder *sourceOr(DatasetBinder *source) const;

private:
    ListGrid *m_mainGrid = nullptr;
    QWidget *m_lastTabbed = nullptr;
};
