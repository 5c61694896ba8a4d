/*
 * Keeps a caption and its check mark in step with one control, mostly by filtering the control's
 * own events. The constructor wires the caption's signals and installs the filter; moves, shows,
 * hides and reparenting then lead to place() and applyVisibility(). Enabling has two inputs, the
 * state code asked for and the user's mark, and both meet in applyEnabling(). Without a caption no
 * filter is installed, and enabling follows code alone.
 */
#include "uikit/controls/CaptionedField.h"

#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionMark.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

CaptionedField::CaptionedField(QWidget *control, bool withCaption) : QObject(control), m_control(control)
{
    setObjectName(QStringLiteral("VeskField"));
    if (!withCaption)
        return;
    m_caption = new FieldCaption(control);
    m_caption->hide();
    m_caption->checkMark()->hide();
    connect(m_caption, &FieldCaption::enablingRequested, this, &CaptionedField::applyEnabling);
    connect(m_caption, &FieldCaption::visibilityRequested, this, &CaptionedField::applyVisibility);
    connect(control, &QObject::objectNameChanged, this, &CaptionedField::applyNames);
    control->installEventFilter(this);
    m_caption->place();
    applyVisibility();
}

CaptionedField::~CaptionedField()
{
    // The caption goes with its field, unless the shared parent has already deleted it.
    delete m_caption.data();
}

void CaptionedField::setEnabled(bool enabled)
{
    m_enabledByCode = enabled;
    if (m_caption) {
        // The mark follows code alone, not the combined state, so the user can still switch on a
        // field whose mark is off.
        m_caption->checkMark()->setEnabled(enabled);
        m_caption->checkMark()->update();
        m_caption->update();
    }
    applyEnabling();
}

void CaptionedField::applyEnabling()
{
    const bool on = m_enabledByCode && (!m_caption || m_caption->isChecked());
    // The control reports EnabledChange during setEnabled. Without this flag eventFilter would
    // take a disabling caused by the mark for one from code and clear m_enabledByCode.
    m_applying = true;
    m_control->setEnabled(on);
    if (m_caption)
        m_caption->setEnabled(on);
    m_applying = false;
}

void CaptionedField::applyVisibility()
{
    if (!m_caption || !m_control->parentWidget())
        return;
    // Only an explicit hide counts: a control that is not visible merely because its parent is not
    // yet shown keeps its caption.
    const bool hidden =
        m_control->testAttribute(Qt::WA_WState_ExplicitShowHide) && m_control->testAttribute(Qt::WA_WState_Hidden);
    m_caption->setVisible(!hidden);
    m_caption->checkMark()->setVisible(!hidden && m_caption->isCheckedVisible());
}

void CaptionedField::applyNames()
{
    if (!m_caption)
        return;
    const QString name = m_control->objectName();
    m_caption->setObjectName(name.isEmpty() ? QStringLiteral("VeskCaption") : name + QStringLiteral("_VeskCaption"));
    m_caption->checkMark()->setObjectName(name.isEmpty() ? QStringLiteral("CheckBox")
                                                         : name + QStringLiteral("_CheckBox"));
}

bool CaptionedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control || !m_caption)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        m_caption->place();
        break;
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        m_caption->place();
        applyVisibility();
        break;
    case QEvent::ParentChange:
        // The caption and mark are siblings of the control, so they must follow it to the new
        // parent. QWidget::setParent hides them, hence applyVisibility() below.
        m_caption->setParent(m_control->parentWidget());
        m_caption->checkMark()->setParent(m_control->parentWidget());
        m_caption->place();
        applyVisibility();
        break;
    case QEvent::EnabledChange:
        // Enabling through QWidget::setEnabled (not our own rule at work) counts as code.
        if (!m_applying && !m_control->isEnabled() == m_control->testAttribute(Qt::WA_ForceDisabled)) {
            // A disabled parent leaves WA_ForceDisabled clear and does not get here. If code
            // enables a field already enabled by code, the rule runs again, so a mark that is off
            // disables it once more.
            const bool byCode = !m_control->testAttribute(Qt::WA_ForceDisabled);
            if (byCode != m_enabledByCode)
                setEnabled(byCode);
            else if (byCode)
                applyEnabling();
        }
        break;
    default:
        break;
    }
    return false;
}

int CaptionedField::focusMove(const QKeyEvent *event)
{
    // Enter on the keypad carries KeypadModifier and must still move on; Shift+Enter gives 0.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return 0;
    switch (event->key()) {
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 1;
    default:
        return 0;
    }
}
