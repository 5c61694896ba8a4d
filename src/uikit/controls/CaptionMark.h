#pragma once

#include "uikit/controls/ChevronToggle.h"

// The check mark in front of a field's caption: a small right-pointing triangle, grey when the
// field is switched on, light grey when off; nothing but the background while disabled.
class CaptionMark : public ChevronToggle
{
    Q_OBJECT
public:
    explicit CaptionMark(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
