/*
 * Shows the program's connection and folder settings and applies them when saved. fill() loads the
 * configuration held in memory, modeChanged() fits the fields to the chosen database mode, and
 * values() gathers the fields into one ConnectionSettings. The browse handlers and DoSave lay
 * those unsaved values over the current configuration to check the copy folders. Saving checks
 * first, then closes the child windows, applies the settings and updates the main window from the
 * connection that is open afterwards.
 */
#include "service/ui/SettingsCard.h"

#include "app/FolderRules.h"
#include "app/RadurIni.h"
#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "app/AppData.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/ProgramDatasets.h"
#include "uikit/DialogService.h"
#include "uikit/CancelDialog.h"
#include "uikit/ErrorDialog.h"
#include "service/ConnectionSettings.h"
#include "service/ui/ServiceUi.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace
{

constexpr int kWidth = 420;
constexpr int kLabel = 16;
constexpr int kLine = 21;
constexpr int kGap = 6;
constexpr int kLeft = 8;

const QString kEmbeddedText = QStringLiteral("Встроена в программу");
const QString kServerText = QStringLiteral("Клиент-серверный вариант");

// The card puts its own label above each field, so the caption built into the control is hidden
// and reduced to zero width.
void noCaption(CaptionedEdit *edit)
{
    if (FieldCaption *caption = edit->caption()) {
        caption->setCheckedVisible(false);
        caption->setText(QString());
        caption->setCaptionWidth(0);
    }
}

} // namespace

SettingsCard::SettingsCard(AppContext &app, AppShell &shell, QWidget *owner)
    : CardBase(owner ? owner : shell.ShellWidget()), m_app(app), m_shell(shell)
{
    setObjectName(QStringLiteral("z_Progr_bk"));
    setWindowTitle(QStringLiteral("  Программа"));
    ButtonFlags = bfSave | bfCancel;

    const int full = kWidth - 2 * Margin - 2 * kLeft;
    // One block is a label, a field and a gap: 16 + 21 + 6 = 43 pixels. The first starts at y = 6,
    // the second at 49.
    const int step = kLabel + kLine + kGap;
    int y = 6;

    m_lProgDir = label(QStringLiteral("lProgDir"), QStringLiteral("Каталог программы:"), kLeft, y, full);
    m_eProgDir = edit(QStringLiteral("eProgDir"), false, kLeft, y + kLabel, full, nullptr);
    y += step;

    m_lDBMode = label(QStringLiteral("lDBMode"), QStringLiteral("СУБД Firebird:"), kLeft, y, full);
    m_cDBMode = new CaptionedComboBox(pBlank);
    m_cDBMode->setObjectName(QStringLiteral("cDBMode"));
    SetupComboBox(m_cDBMode, QString(), true);
    if (FieldCaption *caption = m_cDBMode->caption()) {
        caption->setCheckedVisible(false);
        caption->setText(QString());
        caption->setCaptionWidth(0);
    }
    // The texts and the values pair up by position. Embedded() tests for kEmbeddedMode alone, so
    // any other value counts as the server mode.
    m_cDBMode->setItems({kEmbeddedText, kServerText}, {QString::fromLatin1(RadurIni::kEmbeddedMode), QString()});
    SuppressDelKey(m_cDBMode);
    m_cDBMode->setGeometry(kLeft, y + kLabel, 200, kLine);
    connect(m_cDBMode, &CaptionedComboBox::valueChanged, this, [this] {
        // While fill() sets the fields the signal is ignored; fill() calls modeChanged() itself
        // once all the values are in.
        if (!m_filling)
            modeChanged();
    });
    y += step;

    const int portWidth = 70;
    m_lDBSrvName =
        label(QStringLiteral("lDBSrvName"), QStringLiteral("Имя или IP адрес сервера Firebird:"), kLeft, y, 260);
    m_eDBSrvName = edit(QStringLiteral("eDBSrvName"), true, kLeft, y + kLabel, full - portWidth - 12, nullptr);
    m_lDBSrvPort = label(QStringLiteral("lDBSrvPort"), QStringLiteral("порт:"), kLeft + full - portWidth, y, portWidth);
    m_eDBSrvPort = edit(QStringLiteral("eDBSrvPort"), true, kLeft + full - portWidth, y + kLabel, portWidth, nullptr);
    y += step;

    m_lDBPath = label(QStringLiteral("lDBPath"), QStringLiteral("Файл базы данных:"), kLeft, y, full);
    // This handler serves the embedded mode only: modeChanged() hides its button in the server
    // mode, and browseDatabase() checks the mode again.
    m_eDBPath = edit(QStringLiteral("eDBPath"), true, kLeft, y + kLabel, full, [this](QWidget *) { browseDatabase(); });
    y += step;
    m_lBackDir = label(QStringLiteral("lBackDir"), QStringLiteral("Каталог резервных копий данных:"), kLeft, y, full);
    m_eBackDir = edit(QStringLiteral("eBackDir"), true, kLeft, y + kLabel, full,
                      [this](QWidget *) { browseFolder(m_eBackDir, m_lBackDir); });
    y += step;
    m_lArchDir = label(QStringLiteral("lArchDir"), QStringLiteral("Каталог архивных копий программы:"), kLeft, y, full);
    m_eArchDir = edit(QStringLiteral("eArchDir"), true, kLeft, y + kLabel, full,
                      [this](QWidget *) { browseFolder(m_eArchDir, m_lArchDir); });
    y += step;
    m_lBuffDir = label(QStringLiteral("lBuffDir"), QStringLiteral("Каталог импорта/экспорта данных:"), kLeft, y, full);
    m_eBuffDir = edit(QStringLiteral("eBuffDir"), true, kLeft, y + kLabel, full,
                      [this](QWidget *) { browseFolder(m_eBuffDir, m_lBuffDir); });
    y += step;

    // Seven blocks leave y at 6 + 7 * 43 = 307; the margin, the button bar and 4 pixels come on
    // top. A block added above raises the height through y.
    resize(kWidth, y + Margin + BarHeight + 4);
    fill();
}

QLabel *SettingsCard::label(const QString &name, const QString &text, int x, int y, int width)
{
    auto *l = new QLabel(text, pBlank);
    l->setObjectName(name);
    l->setFont(CaptionFont());
    l->setGeometry(x, y, width, kLabel);
    return l;
}

CaptionedEdit *SettingsCard::edit(const QString &name, bool editable, int x, int y, int width, FieldHandler browse)
{
    auto *e = new CaptionedEdit(pBlank);
    e->setObjectName(name);
    e->setEmptyIsNull(false);
    SetupTextEdit(e, QString(), nullptr, std::move(browse), QString(), editable);
    noCaption(e);
    e->setGeometry(x, y, width, kLine);
    return e;
}

bool SettingsCard::Embedded() const
{
    return m_cDBMode->value().toString() == QLatin1String(RadurIni::kEmbeddedMode);
}

void SettingsCard::fill()
{
    // The values in memory, as the program uses them now.
    const RadurIni &cfg = m_app.appData().config();
    m_filling = true;
    m_eProgDir->setText(QDir::toNativeSeparators(cfg.programDir()));
    m_cDBMode->setValue(cfg.isEmbedded() ? QString::fromLatin1(RadurIni::kEmbeddedMode) : QString());
    m_eDBSrvName->setText(cfg.DbServer);
    m_eDBSrvPort->setText(cfg.DbPort);
    m_eDBPath->setText(cfg.DbPath);
    m_eBackDir->setText(cfg.BackupDir);
    m_eArchDir->setText(cfg.ArchiveDir);
    m_eBuffDir->setText(cfg.BufferDir);
    m_filling = false;
    // Called directly because setValue need not change the mode, and the signal was held back in
    // any case; without it the server fields and the path label could disagree with the mode.
    modeChanged();
}

void SettingsCard::modeChanged()
{
    // Hidden server and port fields keep their text. Switching the mode back brings it up again,
    // and values() returns it in the embedded mode too.
    const bool embedded = Embedded();
    // The file can be browsed for only on this computer's disk.
    if (QAction *browse = m_eDBPath->findChild<QAction *>(QStringLiteral("aChoose"), Qt::FindDirectChildrenOnly))
        browse->setVisible(embedded);
    for (QWidget *w : {static_cast<QWidget *>(m_lDBSrvName), static_cast<QWidget *>(m_eDBSrvName),
                       static_cast<QWidget *>(m_lDBSrvPort), static_cast<QWidget *>(m_eDBSrvPort)})
        w->setVisible(!embedded);
    m_lDBPath->setText(embedded ? QStringLiteral("Файл базы данных:")
                                : QStringLiteral("Файл базы данных сервера Firebird:"));
}

void SettingsCard::FormShow()
{
    CardBase::FormShow();
    // Set after the base call, so that this choice of focus is the one that stays.
    bCancel->setFocus();
}

// Lets the user pick a folder, starting from the one in the field, and writes it back in the form
// given by StoredPathValue. The field changes only after the check has passed, so a cancelled or
// refused choice leaves the old text. The import/export folder is not checked here.
void SettingsCard::browseFolder(CaptionedEdit *edit, QLabel *caption)
{
    const QString programDir = m_app.appData().config().programDir();
    const QString start = RadurIni::resolvePath(programDir, edit->text(), false);
    const QString chosen = DialogService::getExistingDirectory(this, caption->text(), start);
    if (chosen.isEmpty())
        return;
    const QString stored = StoredPathValue(programDir, chosen);
    // Copies must not go where the program or its database lives (the same rule as on saving).
    if (edit == m_eBackDir || edit == m_eArchDir) {
        // Built from the fields, not just from the saved configuration, so a database path changed
        // on the card but not yet saved already counts. The edited field still holds its old text
        // at this point; the new folder goes into the check as a separate argument.
        const RadurIni cfg = ConfigWithValues(m_app.appData().config(), values());
        const QString why = FolderRules::copyFolderError(
            edit == m_eBackDir ? FolderRules::BackupFolder : FolderRules::ArchiveFolder,
            RadurIni::resolvePath(programDir, stored, false), FolderRules::keptFolders(cfg));
        if (!why.isEmpty()) {
            ShowError(why);
            return;
        }
    }
    edit->setText(stored);
}

void SettingsCard::browseDatabase()
{
    if (!Embedded())
        return;
    const QString programDir = m_app.appData().config().programDir();
    const QString start = RadurIni::resolvePath(programDir, m_eDBPath->text(), true);
    QString folder = QFileInfo(start).absolutePath();
    // The path in the field may point to a folder that does not exist; the dialog then starts in
    // the program's directory.
    if (!QFileInfo(folder).isDir())
        folder = programDir;
    const QString chosen = DialogService::getOpenFileName(this, QStringLiteral("Файл базы данных:"), folder,
                                                          QStringLiteral("База данных Firebird (*.fdb)"));
    // A cancelled dialog gives an empty name, and a name that is not an existing file is dropped
    // too; both leave the field as it was.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        m_eDBPath->setText(StoredPathValue(programDir, chosen));
}

// Takes the texts as typed, without trimming or checking. The program directory is shown on the
// card but is not part of the result. A new setting must be added both here and in fill(), or it
// will be shown without being saved, or the reverse.
ConnectionSettings SettingsCard::values() const
{
    ConnectionSettings v;
    v.DbMode = Embedded() ? QString::fromLatin1(RadurIni::kEmbeddedMode) : QString();
    v.DbServer = m_eDBSrvName->text();
    v.DbPort = m_eDBSrvPort->text();
    v.DbPath = m_eDBPath->text();
    v.BackupDir = m_eBackDir->text();
    v.ArchiveDir = m_eArchDir->text();
    v.BufferDir = m_eBuffDir->text();
    return v;
}

void SettingsCard::DoSave()
{
    // Read once, so the values that pass the folder check are the ones applied below.
    const ConnectionSettings v = values();
    // Refused folders leave the card open before any window is closed.
    if (const QString why = FolderRules::copyFoldersError(ConfigWithValues(m_app.appData().config(), v));
        !why.isEmpty()) {
        ShowError(why);
        return;
    }

    // Must come before the settings are applied, since that can close the database under the open
    // document list.
    CloseChildWindowsNow(m_shell);
    SettingsApplyResult r;
    {
        BusyCursor busy;
        r = ApplyConnectionSettings(m_app.appData(), &m_app.dm(), v);
    }
    // The data menus follow whichever database is open now (the previous one after a refusal).
    AppData::ConnectResult now;
    // Built from the actual state, because a refused change can still leave a database open. No
    // message is set, so ConnectionReopened brings the title and menus up to date and the reason
    // is left to the dialogs below.
    now.outcome =
        m_app.appData().Connected() ? AppData::ConnectResult::Connected : AppData::ConnectResult::ConnectFailed;
    ConnectionReopened(m_app, m_shell, now);
    // Only a successful apply reaches the base class's save; after a failure the fields keep what
    // was entered.
    if (r.ok()) {
        CardBase::DoSave();
        return;
    }
    const auto outcome = r.connect.outcome;
    // A database refused for its program or version is reported in the cancel dialog; other
    // failures go to the error dialog.
    if (r.outcome == SettingsApplyResult::Refused &&
        (outcome == AppData::ConnectResult::WrongProgram || outcome == AppData::ConnectResult::WrongVersion))
        ShowCancel(this, r.message);
    else
        ShowError(r.message);
}

int SettingsCard::Execute(AppContext &app, AppShell &shell)
{
    return ExecCard(new SettingsCard(app, shell), 0, 0, shell.p1());
}
