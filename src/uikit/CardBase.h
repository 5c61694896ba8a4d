#pragma once

// The card base: every modal editing window (a document, a reference book entry, the
// organisation, the settings, a report's parameters) is a body `pBlank` for the card's own
// controls over a bottom bar with up to four buttons, Print, Settings, Save and Cancel, which
// the card chooses with the bits of ButtonFlags before it is shown. Saving posts the record
// of the card's dataset, cancelling (Esc, the Cancel button, the close box) abandons it.
// DoNewRecord runs once per showing when the card starts on a row being inserted.

#include "uikit/WindowBase.h"

#include <QList>

class QAction;
class QFrame;
class QPushButton;

class CardBase : public WindowBase
{
    Q_OBJECT
public:
    // ButtonFlags bits.
    enum ButtonFlag : quint8 {
        bfPrint = 1,    // "Печать" (Ctrl+P)
        bfSettings = 2, // "Настройка" (Ctrl+N)
        bfSave = 4,     // "Сохранить" (Ctrl+Enter)
        bfApply = 8,    // the Save button captioned "Применить"
        bfCancel = 16,  // "Отмена" (Esc)
        bfClose = 32,   // the Cancel button captioned "Закрыть"
    };

    static constexpr int ClientWidth = 489;
    static constexpr int ClientHeight = 261;
    static constexpr int Margin = 6;
    static constexpr int BarHeight = 40;
    static constexpr int SidePanelWidth = 169;
    static constexpr int ButtonWidth = 81;
    static constexpr int ButtonHeight = 27;
    static constexpr int SecondButtonLeft = 88;
    static constexpr int ButtonTop = 7;

    explicit CardBase(QWidget *owner = nullptr);

    quint8 ButtonFlags = 0;
    quint8 Mode = 0; // set by the show routine; its meaning belongs to each card

    // The dataset of the card's data source (none for cards without data).
    Dataset *CardDataSet() const;

    // The card's operations; the bases below run guarded from the buttons and keys.
    virtual void DoNewRecord();
    virtual void DoPrint();
    virtual void DoSettings();
    // Posts the record when it is being edited or inserted, then closes with OK. A database
    // error propagates: the card stays open, the record stays in its state with what was typed.
    virtual void DoSave();
    // Closes an open drop-down (calendar, combo list) and keeps the card open; otherwise
    // closes with Cancel.
    virtual void DoCancel();

    // Closing however it happens: an edit or insert still pending is cancelled.
    void done(int result) override;

protected:
    // What the cards build on: the body their controls go into, the Cancel button (the focus of
    // cards that open on it) and the Save action (captioned by cards that save under another
    // word). Named (objectName) as here.
    QFrame *pBlank = nullptr;
    QPushButton *bCancel = nullptr;
    QAction *aSave = nullptr;
    // The Save button, for a card that opens with the focus on it.
    QPushButton *saveButton() const { return m_bSave; }

    // Runs every time the card is shown: fixes its size, shows and captions the buttons by
    // ButtonFlags and lays out the bottom bar.
    virtual void FormShow();
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *makeButton(QWidget *panel, const QString &name, QAction *action);
    void applyButtonFlags();
    void layoutFrame();
    void runNewRecord();
    bool closeOpenDropDown();

    // The bottom bar; each named (objectName) as its member without "m_".
    QFrame *m_pBottom = nullptr;
    QFrame *m_pLeft = nullptr;
    QFrame *m_pRight = nullptr;
    QPushButton *m_bPreview = nullptr;
    QPushButton *m_bNastr = nullptr;
    QPushButton *m_bSave = nullptr;
    QAction *m_aPreview = nullptr;
    QAction *m_aNastr = nullptr;
    QAction *m_aCancel = nullptr;
    QList<QAction *> m_alForm;
    bool m_newRecordPending = false;
};

// Places a card over `anchor` by the position codes of PlaceDialog (0 centred, 1 against the
// right edge, other codes centred vertically only); without an anchor, centred on the screen.
void PlaceCard(QWidget *card, QWidget *anchor, int position);

// Places `card`, sets its Mode, shows it modally (through the dialog service), frees it once
// its own events are done and returns the modal result. Takes ownership of `card`.
int ExecCard(CardBase *card, int position, quint8 mode, QWidget *anchor);

// Creates a card of class Card with `owner` and shows it as ExecCard does.
template <class Card> int ShowCard(QWidget *owner, int position, quint8 mode, QWidget *anchor)
{
    return ExecCard(new Card(owner), position, mode, anchor);
}
