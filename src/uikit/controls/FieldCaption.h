#pragma once

// The caption of a data-entry field: a one-line label kept beside (or above) its field, with a
// check mark in front that switches the field on and off. The field owns its caption; the
// caption and the mark always share the field's parent widget.

#include "uikit/controls/CaptionMark.h"

#include <QLabel>
#include <QPointer>

class FieldCaption : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool captionField READ captionField WRITE setCaptionField)
    Q_PROPERTY(int captionWidth READ captionWidth WRITE setCaptionWidth)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool checkedVisible READ isCheckedVisible WRITE setCheckedVisible)
public:
    enum Anchor { AnchorLeft, AnchorTop };
    enum CaptionAlignment { AlignLeft, AlignRight, AlignCenter };
    Q_ENUM(Anchor)
    Q_ENUM(CaptionAlignment)

    static constexpr int Gap = 6;        // between the caption and its field
    static constexpr int MarkWidth = 12; // the check mark in front of the caption

    explicit FieldCaption(QWidget *control);
    ~FieldCaption() override;

    QWidget *control() const { return m_control; }
    CaptionMark *checkMark() const { return m_mark.data(); }

    // Whether the caption takes its text from the bound column's display label.
    bool captionField() const { return m_captionField; }
    void setCaptionField(bool on) { m_captionField = on; }
    // Called by whoever binds the field: the column's display label and its constraint message.
    void applyFieldLabel(const QString &label, const QString &constraintMessage);

    int captionWidth() const { return m_captionWidth; }
    void setCaptionWidth(int width);
    // A caption of the window's own: this text at this width, not the bound column's label,
    // and without a check mark.
    void setPlainCaption(const QString &text, int width);
    Anchor anchor() const { return m_anchor; }
    void setAnchor(Anchor anchor);
    CaptionAlignment captionAlignment() const { return m_alignment; }
    void setCaptionAlignment(CaptionAlignment alignment);

    bool isChecked() const { return m_checked; }
    // Runs checkedChanged (OnChecked), then switches the caption and its field on or off.
    void setChecked(bool checked);
    bool isCheckedVisible() const { return m_checkedVisible; }
    void setCheckedVisible(bool visible);

    // Puts the caption and the mark beside the field's current geometry.
    void place();

    // Where, from the caption's top, the baseline of its text is drawn. Beside its field
    // (AnchorLeft, the usual alignment) it is the baseline of the field's first text line, so
    // the caption reads on one line with the value whatever the two fonts are.
    int textBaseline() const;

signals:
    // The field's OnChecked: runs before the field is switched on or off.
    void checkedChanged(bool checked);
    // Asks the field to apply the enabling rule and the visibility of the mark.
    void enablingRequested();
    void visibilityRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void markClicked();

    QPointer<QWidget> m_control;
    QPointer<CaptionMark> m_mark;
    bool m_captionField = true;
    int m_captionWidth = 150;
    Anchor m_anchor = AnchorLeft;
    CaptionAlignment m_alignment = AlignLeft;
    bool m_checked = true;
    bool m_checkedVisible = true;
};
