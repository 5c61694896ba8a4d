#pragma once

// The keys of every choice field (a drop-down list that takes no typing) of a card, tried as the
// user at the keyboard tries them: Space steps round the values, Right and Left step without
// going round, F4 and Alt+Down open the list, Down goes on to the next field without changing the
// choice, and the field's hint tells these keys. The choice is put back at the end.

#include "uikit/controls/ComboFieldBase.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

namespace gui
{

struct ChoiceKeysResult {
    QStringList checked; // the names of the fields tried, in the order of the card
    QStringList faults;  // one line per fault: field, what was done, what came
};

inline ChoiceKeysResult checkChoiceKeys(QWidget *card)
{
    ChoiceKeysResult out;
    for (ComboFieldBase *c : card->findChildren<ComboFieldBase *>()) {
        if (!c->isVisible() || !c->isEnabled() || c->isEditable() || c->property("readOnly").toBool())
            continue;
        const QString name = c->objectName();
        out.checked << name;
        auto fault = [&](const QString &what) { out.faults << name + ": " + what; };
        if (c->count() < 2) {
            fault(QStringLiteral("fewer than two values"));
            continue;
        }
        const int kept = c->currentIndex();
        const int last = c->count() - 1;
        c->setFocus();
        c->setCurrentIndex(0);
        QTest::keyClick(c, Qt::Key_Space);
        if (c->currentIndex() != 1)
            fault(QStringLiteral("Space from the first value gives row %1").arg(c->currentIndex()));
        c->setCurrentIndex(last);
        QTest::keyClick(c, Qt::Key_Space);
        if (c->currentIndex() != 0)
            fault(QStringLiteral("Space from the last value gives row %1").arg(c->currentIndex()));
        QTest::keyClick(c, Qt::Key_Right);
        if (c->currentIndex() != 1)
            fault(QStringLiteral("Right from the first value gives row %1").arg(c->currentIndex()));
        QTest::keyClick(c, Qt::Key_Left);
        if (c->currentIndex() != 0)
            fault(QStringLiteral("Left from the second value gives row %1").arg(c->currentIndex()));
        QTest::keyClick(c, Qt::Key_Left);
        if (c->currentIndex() != 0)
            fault(QStringLiteral("Left from the first value gives row %1").arg(c->currentIndex()));
        c->setCurrentIndex(last);
        QTest::keyClick(c, Qt::Key_Right);
        if (c->currentIndex() != last)
            fault(QStringLiteral("Right from the last value gives row %1").arg(c->currentIndex()));

        for (const auto &[key, mods, keyName] :
             {std::tuple{Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier), "F4"},
              std::tuple{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier), "Alt+Down"}}) {
            QTest::keyClick(c, key, mods);
            if (!c->isDropDownOpen())
                fault(QStringLiteral("%1 does not open the list").arg(QLatin1String(keyName)));
            c->hidePopup();
        }

        const QString hint = c->toolTip();
        for (const char *part : {"Пробел", "←", "→", "F4", "Alt+↓", "открыть список", "сменить значение"}) {
            if (!hint.contains(QString::fromUtf8(part)))
                fault(QStringLiteral("the hint \"%1\" lacks \"%2\"").arg(hint, QString::fromUtf8(part)));
        }

        c->setCurrentIndex(kept);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down);
        if (QApplication::focusWidget() == c)
            fault(QStringLiteral("Down stays in the field"));
        if (c->currentIndex() != kept)
            fault(QStringLiteral("Down changed the value"));
    }
    return out;
}

} // namespace gui
