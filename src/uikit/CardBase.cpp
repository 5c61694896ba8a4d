#include "uikit/CardBase.h"

#include "uikit/controls/ComboFieldBase.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "data/Dataset.h"
#include "uikit/DatasetBinder.h"
#include "uikit/DialogService.h"
#include "uikit/WaitCursor.h"
#include "uikit/MessageDialog.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

CardBase::CardBase(QWidget *owner) : WindowBase(owner)
{
    // Dialog frame with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(ClientWidth, ClientHeight);

    pBlank = new QFrame(this);
    pBlank->setObjectName(QStringLiteral("pBlank"));
    pBlank->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    pBlank->setFocusPolicy(Qt::NoFocus);

    m_pBottom = new QFrame(this);
    m_pBottom->setObjectName(QStringLiteral("pBottom"));
    m_pLeft = new QFrame(m_pBottom);
    m_pLeft->setObjectName(QStringLiteral("pLeft"));
    m_pRight = new QFrame(m_pBottom);
    m_pRight->setObjectName(QStringLiteral("pRight"));

    const auto makeAction = [this](const QString &name, const QString &caption, const QList<QKeySequence> &keys,
                                   void (CardBase::*operation)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(caption);
        connect(a, &QAction::triggered, this,
                [this, operation] { guarded([this, operation] { (this->*operation)(); }); });
        addAction(a);
        m_alForm << a;
        return a;
    };
    m_aPreview = makeAction(QStringLiteral("aPreview"), QStringLiteral("Печать"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
                            &CardBase::DoPrint);
    m_aNastr = makeAction(QStringLiteral("aNastr"), QStringLiteral("Настройка"), {QKeySequence(Qt::CTRL | Qt::Key_N)},
                          &CardBase::DoSettings);
    aSave = makeAction(QStringLiteral("aSave"), QStringLiteral("Сохранить"),
                       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                       &CardBase::DoSave);
    m_aCancel = makeAction(QStringLiteral("aCancel"), QStringLiteral("Отмена"), {QKeySequence(Qt::Key_Escape)},
                           &CardBase::DoCancel);

    m_bPreview = makeButton(m_pLeft, QStringLiteral("bPreview"), m_aPreview);
    m_bNastr = makeButton(m_pLeft, QStringLiteral("bNastr"), m_aNastr);
    m_bSave = makeButton(m_pRight, QStringLiteral("bSave"), aSave);
    bCancel = makeButton(m_pRight, QStringLiteral("bCancel"), m_aCancel);

    // The enabling routines of the lists leave the bottom bar alone.
    for (QObject *o :
         {static_cast<QObject *>(m_pBottom), static_cast<QObject *>(m_pLeft), static_cast<QObject *>(m_pRight),
          static_cast<QObject *>(m_bPreview), static_cast<QObject *>(m_bNastr), static_cast<QObject *>(m_bSave),
          static_cast<QObject *>(bCancel), static_cast<QObject *>(m_aPreview), static_cast<QObject *>(m_aNastr),
          static_cast<QObject *>(aSave), static_cast<QObject *>(m_aCancel)})
        SetTag(o, 1);

    layoutFrame();
}

QPushButton *CardBase::makeButton(QWidget *panel, const QString &name, QAction *action)
{
    auto *b = new QPushButton(action->text(), panel);
    b->setObjectName(name);
    b->resize(ButtonWidth, ButtonHeight);
    b->setFont(NumberFont());
    // Enter in a field moves to the next field; it must never press a button by default.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setToolTip(action->toolTip());
    connect(b, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, b, [b, action] {
        b->setText(action->text());
        b->setToolTip(action->toolTip());
        b->setEnabled(action->isEnabled());
    });
    b->installEventFilter(this);
    return b;
}

Dataset *CardBase::CardDataSet() const
{
    return Source ? Source->dataset() : nullptr;
}

void CardBase::DoNewRecord() {}

void CardBase::DoPrint() {}

void CardBase::DoSettings() {}

void CardBase::DoSave()
{
    Dataset *ds = CardDataSet();
    if (ds && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)) {
        // A server that answers slowly or not at all keeps the window waiting (at most the
        // connection's call time-out): the hourglass says so.
        WaitCursor wait;
        ds->post();
    }
    done(mrOk);
}

bool CardBase::closeOpenDropDown()
{
    // The focused field first; any other open drop-down of the card after it.
    QList<QWidget *> fields;
    if (QWidget *f = focusWidget())
        fields << f;
    for (QWidget *w : findChildren<QWidget *>())
        fields << w;
    for (QWidget *w : fields) {
        if (auto *date = qobject_cast<CaptionedDateEdit *>(w); date && date->isDropDownOpen()) {
            date->closeDropDown(false);
            return true;
        }
        if (auto *combo = qobject_cast<ComboFieldBase *>(w); combo && combo->isDropDownOpen()) {
            combo->hidePopup();
            return true;
        }
    }
    return false;
}

void CardBase::DoCancel()
{
    if (closeOpenDropDown())
        return;
    done(mrCancel);
}

void CardBase::done(int result)
{
    Dataset *ds = CardDataSet();
    if (ds && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert))
        guarded([ds] { ds->cancel(); });
    WindowBase::done(result);
}

void CardBase::applyButtonFlags()
{
    const bool print = ButtonFlags & bfPrint;
    const bool settings = ButtonFlags & bfSettings;
    const bool save = ButtonFlags & (bfSave | bfApply);
    const bool cancel = ButtonFlags & (bfCancel | bfClose);

    const QString saveCaption = (ButtonFlags & bfApply) ? QStringLiteral("Применить") : QStringLiteral("Сохранить");
    const QString cancelCaption = (ButtonFlags & bfClose) ? QStringLiteral("Закрыть") : QStringLiteral("Отмена");
    aSave->setText(saveCaption);
    aSave->setToolTip(saveCaption);
    m_aCancel->setText(cancelCaption);
    m_aCancel->setToolTip(cancelCaption);

    m_aPreview->setEnabled(print);
    m_aNastr->setEnabled(settings);
    aSave->setEnabled(save);
    m_aCancel->setEnabled(true); // Esc always works
    m_bPreview->setVisible(print);
    m_bNastr->setVisible(settings);
    m_bSave->setVisible(save);
    bCancel->setVisible(cancel);

    // Settings takes Print's place when there is no Print; Save takes Cancel's when there is
    // no Cancel; the left panel goes when it has nothing to show.
    m_bPreview->move(0, ButtonTop);
    m_bNastr->move(print ? SecondButtonLeft : 0, ButtonTop);
    m_pLeft->setVisible(print || settings);
    m_bSave->move(cancel ? 0 : SecondButtonLeft, ButtonTop);
    bCancel->move(SecondButtonLeft, ButtonTop);
}

void CardBase::layoutFrame()
{
    const int w = width();
    const int h = height();
    pBlank->setGeometry(Margin, Margin, w - 2 * Margin, h - Margin - BarHeight);
    m_pBottom->setGeometry(Margin, h - BarHeight, w - 2 * Margin, BarHeight);
    m_pLeft->setGeometry(0, 0, SidePanelWidth, BarHeight);
    m_pRight->setGeometry(m_pBottom->width() - SidePanelWidth, 0, SidePanelWidth, BarHeight);
}

void CardBase::FormShow()
{
    // The card cannot be resized.
    setFixedSize(size());
    applyButtonFlags();
    layoutFrame();
}

void CardBase::showEvent(QShowEvent *event)
{
    FormShow();
    WindowBase::showEvent(event);
    m_newRecordPending = true;
    // The first activation runs it; offscreen, or when the window system activates the card
    // late, the posted call does, whichever comes first.
    QTimer::singleShot(0, this, &CardBase::runNewRecord);
}

void CardBase::runNewRecord()
{
    if (!m_newRecordPending || !isVisible())
        return;
    m_newRecordPending = false;
    Dataset *ds = CardDataSet();
    if (ds && ds->state() == Dataset::State::Insert)
        guarded([this] { DoNewRecord(); });
}

bool CardBase::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_newRecordPending)
        QTimer::singleShot(0, this, &CardBase::runNewRecord);
    return WindowBase::event(event);
}

void CardBase::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    layoutFrame();
}

bool CardBase::eventFilter(QObject *watched, QEvent *event)
{
    // On a bottom-bar button the arrows move to the previous or next control.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPushButton *>(watched) &&
        static_cast<QWidget *>(watched)->parentWidget() &&
        static_cast<QWidget *>(watched)->parentWidget()->parentWidget() == m_pBottom) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                focusNextPrevChild(false);
                return true;
            case Qt::Key_Right:
            case Qt::Key_Down:
                focusNextPrevChild(true);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter presses the button that has the focus, as Space does (a card that opens
                // with the focus on "Создать" is confirmed with Enter alone).
                static_cast<QPushButton *>(watched)->click();
                return true;
            default:
                break;
            }
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void CardBase::keyPressEvent(QKeyEvent *event)
{
    // Esc reaches the card itself only when no shortcut took it; it still means Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        guarded([this] { DoCancel(); });
        return;
    }
    WindowBase::keyPressEvent(event);
}

void PlaceCard(QWidget *card, QWidget *anchor, int position)
{
    PlaceDialog(card, anchor, position);
}

int ExecCard(CardBase *card, int position, quint8 mode, QWidget *anchor)
{
    // Freed after its own pending events, whatever happens while it is shown.
    struct Release {
        QPointer<CardBase> card;
        ~Release()
        {
            if (card)
                card->deleteLater();
        }
    } release{card};
    PlaceCard(card, anchor, position);
    card->Mode = mode;
    return DialogService::exec(*card);
}
