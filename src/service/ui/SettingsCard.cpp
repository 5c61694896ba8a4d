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
    const int step = kLabel + kLine + kGap;
    int y = 6;

    lProgDir = label(QStringLiteral("lProgDir"), QStringLiteral("Каталог программы:"), kLeft, y, full);
    eProgDir = edit(QStringLiteral("eProgDir"), false, kLeft, y + kLabel, full, nullptr);
    y += step;

    lDBMode = label(QStringLiteral("lDBMode"), QStringLiteral("СУБД Firebird:"), kLeft, y, full);
    cDBMode = new CaptionedComboBox(pBlank);
    cDBMode->setObjectName(QStringLiteral("cDBMode"));
    SetupComboBox(cDBMode, QString(), true);
    if (FieldCaption *caption = cDBMode->caption()) {
        caption->setCheckedVisible(false);
        caption->setText(QString());
        caption->setCaptionWidth(0);
    }
    cDBMode->setItems({kEmbeddedText, kServerText}, {QString::fromLatin1(RadurIni::kEmbeddedMode), QString()});
    SuppressDelKey(cDBMode);
    cDBMode->setGeometry(kLeft, y + kLabel, 200, kLine);
    connect(cDBMode, &CaptionedComboBox::valueChanged, this, [this] {
        if (!m_filling)
            modeChanged();
    });
    y += step;

    const int portWidth = 70;
    lDBSrvName =
        label(QStringLiteral("lDBSrvName"), QStringLiteral("Имя или IP адрес сервера Firebird:"), kLeft, y, 260);
    eDBSrvName = edit(QStringLiteral("eDBSrvName"), true, kLeft, y + kLabel, full - portWidth - 12, nullptr);
    lDBSrvPort = label(QStringLiteral("lDBSrvPort"), QStringLiteral("порт:"), kLeft + full - portWidth, y, portWidth);
    eDBSrvPort = edit(QStringLiteral("eDBSrvPort"), true, kLeft + full - portWidth, y + kLabel, portWidth, nullptr);
    y += step;

    lDBPath = label(QStringLiteral("lDBPath"), QStringLiteral("Файл базы данных:"), kLeft, y, full);
    eDBPath = edit(QStringLiteral("eDBPath"), true, kLeft, y + kLabel, full, [this](QWidget *) { browseDatabase(); });
    y += step;
    lBackDir = label(QStringLiteral("lBackDir"), QStringLiteral("Каталог резервных копий данных:"), kLeft, y, full);
    eBackDir = edit(QStringLiteral("eBackDir"), true, kLeft, y + kLabel, full,
                    [this](QWidget *) { browseFolder(eBackDir, lBackDir); });
    y += step;
    lArchDir = label(QStringLiteral("lArchDir"), QStringLiteral("Каталог архивных копий программы:"), kLeft, y, full);
    eArchDir = edit(QStringLiteral("eArchDir"), true, kLeft, y + kLabel, full,
                    [this](QWidget *) { browseFolder(eArchDir, lArchDir); });
    y += step;
    lBuffDir = label(QStringLiteral("lBuffDir"), QStringLiteral("Каталог импорта/экспорта данных:"), kLeft, y, full);
    eBuffDir = edit(QStringLiteral("eBuffDir"), true, kLeft, y + kLabel, full,
                    [this](QWidget *) { browseFolder(eBuffDir, lBuffDir); });
    y += step;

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
    return cDBMode->value().toString() == QLatin1String(RadurIni::kEmbeddedMode);
}

void SettingsCard::fill()
{
    // The values in memory, as the program uses them now.
    const RadurIni &cfg = m_app.appData().config();
    m_filling = true;
    eProgDir->setText(QDir::toNativeSeparators(cfg.programDir()));
    cDBMode->setValue(cfg.isEmbedded() ? QString::fromLatin1(RadurIni::kEmbeddedMode) : QString());
    eDBSrvName->setText(cfg.DbServer);
    eDBSrvPort->setText(cfg.DbPort);
    eDBPath->setText(cfg.DbPath);
    eBackDir->setText(cfg.BackupDir);
    eArchDir->setText(cfg.ArchiveDir);
    eBuffDir->setText(cfg.BufferDir);
    m_filling = false;
    modeChanged();
}

void SettingsCard::modeChanged()
{
    const bool embedded = Embedded();
    // The file can be browsed for only on this computer's disk.
    if (QAction *browse = eDBPath->findChild<QAction *>(QStringLiteral("aChoose"), Qt::FindDirectChildrenOnly))
        browse->setVisible(embedded);
    for (QWidget *w : {static_cast<QWidget *>(lDBSrvName), static_cast<QWidget *>(eDBSrvName),
                       static_cast<QWidget *>(lDBSrvPort), static_cast<QWidget *>(eDBSrvPort)})
        w->setVisible(!embedded);
    lDBPath->setText(embedded ? QStringLiteral("Файл базы данных:")
                              : QStringLiteral("Файл базы данных сервера Firebird:"));
}

void SettingsCard::FormShow()
{
    CardBase::FormShow();
    bCancel->setFocus();
}

void SettingsCard::browseFolder(CaptionedEdit *edit, QLabel *caption)
{
    const QString programDir = m_app.appData().config().programDir();
    const QString start = RadurIni::resolvePath(programDir, edit->text(), false);
    const QString chosen = DialogService::getExistingDirectory(this, caption->text(), start);
    if (chosen.isEmpty())
        return;
    const QString stored = StoredPathValue(programDir, chosen);
    // Copies must not go where the program or its database lives (the same rule as on saving).
    if (edit == eBackDir || edit == eArchDir) {
        const RadurIni cfg = ConfigWithValues(m_app.appData().config(), values());
        const QString why = FolderRules::copyFolderError(
            edit == eBackDir ? FolderRules::BackupFolder : FolderRules::ArchiveFolder,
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
    const QString start = RadurIni::resolvePath(programDir, eDBPath->text(), true);
    QString folder = QFileInfo(start).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = programDir;
    const QString chosen = DialogService::getOpenFileName(this, QStringLiteral("Файл базы данных:"), folder,
                                                          QStringLiteral("База данных Firebird (*.fdb)"));
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        eDBPath->setText(StoredPathValue(programDir, chosen));
}

ConnectionSettings SettingsCard::values() const
{
    ConnectionSettings v;
    v.DbMode = Embedded() ? QString::fromLatin1(RadurIni::kEmbeddedMode) : QString();
    v.DbServer = eDBSrvName->text();
    v.DbPort = eDBSrvPort->text();
    v.DbPath = eDBPath->text();
    v.BackupDir = eBackDir->text();
    v.ArchiveDir = eArchDir->text();
    v.BufferDir = eBuffDir->text();
    return v;
}

void SettingsCard::DoSave()
{
    const ConnectionSettings v = values();
    // Refused folders leave the card open before any window is closed.
    if (const QString why = FolderRules::copyFoldersError(ConfigWithValues(m_app.appData().config(), v));
        !why.isEmpty()) {
        ShowError(why);
        return;
    }

    CloseChildWindowsNow(m_shell);
    SettingsApplyResult r;
    {
        BusyCursor busy;
        r = ApplyConnectionSettings(m_app.appData(), &m_app.dm(), v);
    }
    // The data menus follow whichever database is open now (the previous one after a refusal).
    AppData::ConnectResult now;
    now.outcome =
        m_app.appData().Connected() ? AppData::ConnectResult::Connected : AppData::ConnectResult::ConnectFailed;
    ConnectionReopened(m_app, m_shell, now);
    if (r.ok()) {
        CardBase::DoSave();
        return;
    }
    const auto outcome = r.connect.outcome;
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
