/*
 * Draws a cell's check state as a box centred in the cell and keeps mouse and keyboard from
 * toggling it.
 */
#include "uikit/CheckBoxDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row's background (selection, cell colour) as for any other cell, without text.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    // initStyleOption sets this flag for an index with a check state; left in, the style would
    // draw a second box.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    QStyleOptionButton box;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
    // A 13 pixel box in a 50 pixel cell starts (50 - 13) / 2 = 18 pixels from its left edge.
    box.rect =
        QRect(option.rect.x() + (option.rect.width() - w) / 2, option.rect.y() + (option.rect.height() - h) / 2, w, h);
    box.state = QStyle::State_Enabled;
    // A partially checked value is drawn as unchecked.
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

bool CheckBoxDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &)
{
    // The event counts as unhandled and the model stays unchanged.
    return false;
}
