#pragma once

// The keys and the read-only rule that the field set-up gives a captioned control: Ins runs
// its choose handler, Del its clear handler, Del can be swallowed (a combo whose value must not
// be erased), and a control that Qt cannot make read-only (combo boxes, check boxes) or whose
// drop-down must stay shut ignores the mouse and the keys that would change its value.
// One filter per control, created on first use and owned by the control.

#include <QObject>

#include <functional>

class QWidget;

class FieldKeyFilter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget *sender)>;

    // The control's filter (created and installed when it has none yet).
    static FieldKeyFilter *of(QWidget *control);

    void setChooseHandler(Handler handler) { m_choose = std::move(handler); }
    void setClearHandler(Handler handler) { m_clear = std::move(handler); }
    bool hasChooseHandler() const { return bool(m_choose); }
    bool hasClearHandler() const { return bool(m_clear); }
    // Swallows Del (no clear handler runs either).
    void setSuppressDel(bool on) { m_suppressDel = on; }
    // Keeps the value as it is: mouse clicks, the wheel and editing keys are ignored; the keys
    // that move between fields still work.
    void setLocked(bool on) { m_locked = on; }
    bool isLocked() const { return m_locked; }
    // Swallows Ins (the key of a drop-down) without a choose handler.
    void setBlockInsert(bool on) { m_blockInsert = on; }

    // Runs the handlers as the buttons inside the control do.
    void choose();
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FieldKeyFilter(QWidget *control);

    QWidget *m_control;
    Handler m_choose;
    Handler m_clear;
    bool m_suppressDel = false;
    bool m_locked = false;
    bool m_blockInsert = false;
};
