/*
 * Paints a field's small triangle mark over the parent's background, in the colour that markColor
 * gives.
 */
#include "uikit/controls/CaptionMark.h"

#include <QPainter>

CaptionMark::CaptionMark(QWidget *parent) : ChevronToggle(parent) {}

void CaptionMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QWidget *owner = parentWidget();
    p.fillRect(rect(), (owner ? owner->palette() : palette()).color(QPalette::Window));
    // The background is filled before this check, so a mark that becomes disabled erases its
    // triangle.
    if (!isEnabled())
        return;
    // Three columns 5, 3 and 1 pixels high, around the centre.
    const int cx = width() / 2 - 1;
    const int cy = height() / 2;
    const QColor color = markColor();
    for (int col = 0; col < 3; ++col) {
        const int half = 2 - col;
        p.fillRect(cx + col, cy - half, 1, 2 * half + 1, color);
    }
}
