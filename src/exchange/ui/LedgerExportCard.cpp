/*
 * Writes the rows of the list's dataset to one fixed ledger file in the buffer folder. The card
 * has nothing to fill in, so FormShow only renames the save action and puts the focus on Cancel.
 * DoSave makes sure of the folder, asks before replacing a file, exports under a wait cursor and
 * closes with mrOk. A refusal or an ExchangeError leaves the card open.
 */
#include "exchange/ui/LedgerExportCard.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "exchange/ExchangeError.h"
#include "exchange/LedgerDbf.h"
#include "common/FileRoutines.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/YesNoDialog.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace
{

constexpr int kWidth = 380;
constexpr int kHeight = 130;

} // namespace

LedgerExportCard::LedgerExportCard(QWidget *owner, Dataset *dataSet, AppContext &app)
    : DatasetCard(owner, dataSet), m_app(app)
{
    setObjectName(QStringLiteral("TBANKS_exp_TOVIK"));
    setWindowTitle(QStringLiteral("  Выгрузка для Vesk · Книга"));
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);
    const int bodyWidth = kWidth - 2 * Margin;

    m_lCaption = new QLabel(QStringLiteral("Выгрузить данные по фильтру во внешний файл"), pBlank);
    m_lCaption->setObjectName(QStringLiteral("lCaption"));
    m_lCaption->setAlignment(Qt::AlignCenter);
    m_lCaption->setFont(CaptionFont());
    m_lCaption->setGeometry(8, 16, bodyWidth - 16, 20);

    // This name is fixed text, while the file written is named by LedgerFilePath. The two have to
    // be changed together.
    m_lFile = new QLabel(QStringLiteral("tovik.dbf"), pBlank);
    m_lFile->setObjectName(QStringLiteral("lFile"));
    m_lFile->setAlignment(Qt::AlignCenter);
    m_lFile->setFont(DataFont());
    m_lFile->setGeometry(8, 40, bodyWidth - 16, 22);
}

QString LedgerExportCard::FilePath() const
{
    // Worked out from the configuration at each call; DoSave calls it once and uses that path
    // throughout.
    return LedgerFilePath(m_app.appData().config().GetBufferDir());
}

void LedgerExportCard::FormShow()
{
    DatasetCard::FormShow();
    aSave->setText(QStringLiteral("Выгрузить"));
    aSave->setToolTip(QStringLiteral("Выгрузить"));
    bCancel->setFocus();
}

void LedgerExportCard::DoSave()
{
    const QString path = FilePath();
    // A missing exchange folder is made, as for the client-bank file; one that cannot be made
    // has said why already.
    QString folder = QFileInfo(path).path();
    if (!FileRoutines::EnsureFolder(folder)) {
        ShowCancel(this, QStringLiteral("Запрет"));
        return;
    }
    // The question names the file without its folder: "C:/buf/tovik.dbf" is asked about as
    // "tovik.dbf".
    if (QFileInfo::exists(path) &&
        !ShowYesNo(0, this, QString(), QStringLiteral("Заменить файл ") + QFileInfo(path).fileName(), QString(), 1))
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors are stacked, so the one set above needs exactly one restore. The
        // destructor does it on both ways out; when ExportLedger throws, it runs before the catch
        // block, so the error message appears with the normal cursor.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        ExportLedger(*DataSet, path);
    } catch (const ExchangeError &e) {
        ShowCloseText(this, e.message());
        return;
    }
    ShowClose(this, QString(), QStringLiteral("Данные выгружены"));
    done(mrOk);
}
