#pragma once

// The header bar of TVeskPanel: the bold title and the chevron toggle over a thin line.

#include <QWidget>

class QLabel;
class TVeskCheck;

class TVeskPanelHeader : public QWidget
{
    Q_OBJECT
public:
    explicit TVeskPanelHeader(QWidget *panel);

    QLabel *title() const { return m_title; }
    TVeskCheck *toggle() const { return m_toggle; }

signals:
    // A click on the title.
    void titleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_title;
    TVeskCheck *m_toggle;
};
