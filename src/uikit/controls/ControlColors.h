#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The few colours the data-entry controls and panels share.
namespace ControlColors
{

inline QColor frame()
{
    return QColor(0xC0, 0xC0, 0xC0);
} // thin frame lines: silver
inline QColor grey()
{
    return QColor(0x80, 0x80, 0x80);
} // marks and titles when on
inline QColor lightGrey()
{
    return QColor(0xAA, 0xAA, 0xAA);
} // marks and titles when off
inline QColor hot()
{
    return QColor(Qt::blue);
} // mark under the mouse
inline QColor pressed()
{
    return QColor(Qt::black);
} // mark while pressed
// The panel colour: the system's button face.
inline QColor panel()
{
    return QGuiApplication::palette().color(QPalette::Button);
}
// Disabled caption text: the system's button shadow.
inline QColor buttonShadow()
{
    return QGuiApplication::palette().color(QPalette::Dark);
}

} // namespace ControlColors
