#pragma once

// What every captioned field shares, whatever Qt widget it is built on: its caption (created
// with it, placed beside it whenever it moves or resizes, hidden with it), the enabling rule of
// the check mark, the name of the data column it shows, and the card keys (Up to the previous
// field, Down and Enter to the next one).

#include "uikit/controls/FieldCaption.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

class CaptionedField : public QObject
{
    Q_OBJECT
public:
    // Creates the caption of `control` (or none for a field without one).
    CaptionedField(QWidget *control, bool withCaption);
    ~CaptionedField() override;

    FieldCaption *caption() const { return m_caption.data(); }

    // Enabling from code: the field, its caption and its check mark together. A field whose mark
    // is off stays disabled until the user switches it on.
    void setEnabled(bool enabled);
    bool isEnabledByCode() const { return m_enabledByCode; }

    // Where a key sends the focus: -1 previous field, 1 next field, 0 nowhere.
    static int focusMove(const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyEnabling();
    void applyVisibility();
    void applyNames();

    QWidget *m_control;
    QPointer<FieldCaption> m_caption;
    bool m_enabledByCode = true;
    bool m_applying = false;
};
