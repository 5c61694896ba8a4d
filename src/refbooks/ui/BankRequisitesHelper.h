#pragma once

// The bank directory at the bank requisites of a card (client, organisation, new client): when
// the user types a BIK the directory holds, the empty bank and correspondent account fields are
// filled from it, and fields that say otherwise are offered under them ("F6 — подставить"),
// never changed without F6 (or a click on the hint). A BIK the directory does not hold, a closed
// bank and one with restrictions give a warning the card shows with its other ones, and the save
// asks first ("Сохранить?", "Нет" first). Without a loaded directory the helper does nothing.

#include "refbooks/BankDirectory.h"
#include "refbooks/BankRequisites.h"

#include <QObject>
#include <QString>

#include <optional>

class CaptionedEdit;
class CaptionedMemo;
class FbConnection;
class QAction;
class QLabel;
class QWidget;

class BankRequisitesHelper : public QObject
{
    Q_OBJECT
public:
    // `card` owns the helper, its F6 action and the hint label "lBankHint" (placed by the card
    // with hint()); `db` may be null (no directory then).
    BankRequisitesHelper(QWidget *card, QWidget *body, FbConnection *db, CaptionedEdit *bik, CaptionedMemo *bankName,
                         CaptionedEdit *corrAccount);

    // Whether the database holds a directory: false makes every routine here a no-op.
    bool active() const { return m_loaded; }
    // The warning about the current BIK (empty when there is none).
    QString warning() const { return m_warning; }
    // The hint label with what the directory offers (hidden when there is nothing to offer).
    QLabel *hint() const { return m_hint; }
    // Puts the directory's values into the fields that differ.
    void acceptOffer();
    // Reads the fields again (after the card has loaded its row).
    void refresh();
    // Asks about a warned BIK before saving; true when the save may go on.
    bool confirmSave(QWidget *anchor);

signals:
    // The warning or the offer changed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // a click on the hint accepts it

private:
    void bikEdited();
    void lookUp();
    void update();

    FbConnection *m_db = nullptr;
    CaptionedEdit *m_bik;
    CaptionedMemo *m_bankName;
    CaptionedEdit *m_corr;
    QLabel *m_hint = nullptr;
    QAction *m_aFill = nullptr;
    bool m_loaded = false;
    QString m_lookedUp;  // the BIK m_bank belongs to
    bool m_stale = true; // m_bank must be looked up again
    std::optional<BankInfo> m_bank;
    QString m_warning;
    BankOffer m_offer;
};
