/*
 * Fills the register from a bank statement file that the user picks. The constructor loads the
 * stored path and code page into the fields, and DoSave() then runs in a fixed order: check the
 * fields, read the file into a result in memory, ask about waiting rows, write. ReplaceRegister()
 * comes after the last early return, so a refusal leaves the card open for another try.
 */
#include "exchange/ui/StatementImportCard.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "exchange/BankRegister.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/StatementImport.h"
#include "exchange/ui/ExchangeFileFields.h"
#include "exchange/ui/StatementReportDialog.h"
#include "common/FileRoutines.h"
#include "uikit/DialogService.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/YesNoDialog.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>

namespace
{

constexpr int kWidth = 460;
constexpr int kHeight = 165;

// Holds the wait cursor for one scope. The destructor also runs while an exception unwinds, so the
// normal cursor is back before a handler shows its message.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

StatementImportCard::StatementImportCard(QWidget *owner, Dataset *dataSet, AppContext &app)
    : DatasetCard(owner, dataSet), m_app(app)
{
    setObjectName(QStringLiteral("TBANKB_imp"));
    setWindowTitle(QStringLiteral("  Загрузка документов \"Банк-Клиент\""));
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);

    m_fields = new ExchangeFileFields(this, pBlank, QStringLiteral("ePATH2"), QStringLiteral("Загрузить из"), 10,
                                      kWidth - 2 * Margin, [this] { ChoosePath(); });

    const ExchangeSettings stored = ReadImportSettings(m_app.appData().db());
    m_fields->setPath(stored.path.trimmed());
    m_fields->setCodePage(stored.codePage);
}

void StatementImportCard::FormShow()
{
    // The base class goes first, so that the caption, tooltip and focus set below have the last
    // word.
    DatasetCard::FormShow();
    aSave->setText(QStringLiteral("Загрузить"));
    aSave->setToolTip(QStringLiteral("Загрузить"));
    bCancel->setFocus();
}

void StatementImportCard::ChoosePath()
{
    QString start = m_fields->path();
    if (start.isEmpty())
        start = m_app.appData().config().GetBufferDir();
    const QString chosen =
        DialogService::getOpenFileName(this, QString(), start, QStringLiteral("(*.txt) (*.txt);;Все файлы (*.*) (*)"));
    // An empty name means the dialog was cancelled; the field then keeps its path.
    if (!chosen.isEmpty())
        m_fields->setPath(chosen);
}

void StatementImportCard::DoSave()
{
    const QString path = m_fields->path();
    const QString codePageName = m_fields->codePage();
    ClientBank::CodePage cp;
    // cp has no value until parseCodePage() accepts the name, so it must not be read before this
    // check has passed.
    if (path.isEmpty() || !ClientBank::parseCodePage(codePageName, cp)) {
        ShowCancel(this, QStringLiteral("Запрет"));
        return;
    }
    const QString file = FileRoutines::NativePath(path);
    if (!QFileInfo(file).isFile()) {
        ShowClose(this, QStringLiteral("Запрет"), QStringLiteral("отсутствует файл"));
        return;
    }
    // Declared outside the try block because the replacement and the report below still need it.
    StatementImportResult r;
    try {
        WaitCursor wait;
        r = ReadStatementImport(m_app.appData().db(), file, cp);
    } catch (const ExchangeError &e) {
        // Nothing was changed: the register keeps the documents of the last import.
        ShowCloseText(this, e.message() + QStringLiteral("\n\nРеестр загруженных документов не изменен."));
        return;
    }
    // The rows still waiting hold the user's work (clients, marks): replaced only when asked.
    if (const int waiting = RegisterRowCount(m_app.appData().db()); waiting > 0) {
        if (!ShowYesNo(0, this, QStringLiteral("В реестре есть непринятые документы: %1.").arg(waiting),
                       QStringLiteral("Заменить их документами из файла?"), QString(), 1))
            return;
    }
    {
        WaitCursor wait;
        ReplaceRegister(m_app.appData().db(), r);
    }
    // Stored only after the replacement, so a refused file never becomes the remembered one. The
    // path is kept as the field gave it, not in its native form.
    StoreImportSettings(m_app.appData().db(), path, codePageName);
    if (StatementImportHasRemarks(r))
        ShowStatementReport(this, StatementImportReport(r), file);
    done(mrOk);
}
