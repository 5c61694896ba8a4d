#pragma once

// The header bar of TitledPanel: the bold title and the chevron toggle over a thin line.

#include <QWidget>

class QLabel;
class ChevronToggle;

class PanelHeader : public QWidget
{
    Q_OBJECT
public:
    explicit PanelHeader(QWidget *panel);

    QLabel *title() const { return m_title; }
    ChevronToggle *toggle() const { return m_toggle; }

signals:
    // A click on the title.
    void titleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_title;
    ChevronToggle *m_toggle;
};
