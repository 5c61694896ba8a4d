#pragma once

#include "controls/VeskCheck.h"

// The check mark in front of a field's caption: a small right-pointing triangle, grey when the
// field is switched on, light grey when off; nothing but the background while disabled.
class TVeskCheckCtrls : public TVeskCheck
{
    Q_OBJECT
public:
    explicit TVeskCheckCtrls(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
