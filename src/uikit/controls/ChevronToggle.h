#pragma once

// A small toggle drawn as a double chevron: up when checked, down when not. The header panel
// uses it to collapse and expand; the check mark of captioned fields paints it differently.
// It never takes the keyboard focus.

#include <QWidget>

class ChevronToggle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
public:
    explicit ChevronToggle(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    // Changes the state; emits checkedChanged (the OnChecked notification) when it changes.
    void setChecked(bool checked);

    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }

    QSize sizeHint() const override { return QSize(12, 12); }

signals:
    void checkedChanged(bool checked);
    // A click of the user (after the state was toggled).
    void clicked();

protected:
    // The colour of the drawing in the current state.
    QColor markColor() const;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_checked = true;
    bool m_hot = false;
    bool m_pressed = false;
};
