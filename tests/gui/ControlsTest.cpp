/*
 * Works the captioned input fields by keys, clicks, wheel and clipboard on a bare window instead
 * of a real card. Every test but ComboAndCheckBoxValues makes its fields as children of a Card's
 * window, shows it and only then acts, because focus and visibility count only in a shown, active
 * window. Results are read through value(), where an invalid QVariant stands for NULL, through the
 * caption beside the field, or from a picture of the window. The clipboard tests run one loop over
 * several kinds of field and read them all through textOf.
 */
#include "common/NumberText.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedLookupCombo.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "ground/Value.h"
#include "uikit/WindowBase.h"

#include "support/GuiHelpers.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace
{

// A card-like window with its fields in tab order, shown and active so that focus works.
struct Card {
    // Parent of the fields a test creates with new: they are destroyed with it, so nothing deletes
    // them one by one.
    QWidget window;
    Card() { window.resize(600, 300); }
    // ASSERT_TRUE needs a function that returns void, so it could not stand in the constructor.
    void show() { ASSERT_TRUE(gui::showActive(window)); }
};

// The mark is a widget of its own, apart from the caption's text, so the click has to be sent to
// it.
void clickMark(FieldCaption *caption)
{
    QTest::mouseClick(caption->checkMark(), Qt::LeftButton);
}

// The lowest row of `area` of the picture that holds a dark pixel (the baseline of a text without
// descenders), -1 when none.
int lowestInk(const QImage &image, const QRect &area)
{
    // Going upwards from the bottom, the first dark pixel met is already the lowest. The limit of
    // 110 on the grey scale of 0 to 255 passes over the paler pixels at the smoothed edges of
    // letters. The area must lie inside the picture, since pixel() has no valid result outside it.
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                return y;
    return -1;
}

} // namespace

// A caption beside its field reads on the field's text line, as drawn, in the program's fonts
// (data and captions differ), for every kind of field and height.
TEST(ControlsTest, CaptionsStandOnTheTextLineOfTheirFields)
{
    Card card;
    card.window.resize(600, 400);
    auto *e = new CaptionedEdit(&card.window);
    auto *tall = new CaptionedEdit(&card.window);
    auto *d = new CaptionedDateEdit(&card.window);
    auto *n = new CaptionedNumberEdit(&card.window);
    auto *c = new CaptionedComboBox(&card.window);
    auto *m = new CaptionedMemo(&card.window);
    // Field and caption show the same letters, none with a descender, so the lowest ink of each is
    // its baseline and the two can be compared.
    const QString text = QStringLiteral("ШНШ");
    e->setText(text);
    tall->setText(text);
    d->setValue(QDate(2015, 11, 11));
    n->setDecimals(0);
    n->setMaxLength(10);
    n->setValue(value::of(Money(111100)));
    c->setItems({text});
    c->setValue(text);
    m->setPlainText(text);
    struct Row {
        QWidget *field;
        int height;
    } rows[] = {{e, 21}, {tall, 28}, {d, 21}, {n, 21}, {c, 21}, {m, 44}};
    int y = 10;
    for (const Row &r : rows) {
        r.field->setFont(WindowBase::DataFont());
        r.field->setGeometry(200, y, 150, r.height);
        y += r.height + 12;
    }
    card.show();
    // QWidget has no caption(), so the field's class is tried out one by one; the combo box is
    // found through its base ComboFieldBase. A kind of field added to the rows needs a branch
    // here, or the null check below fails.
    const auto captionOf = [](QWidget *w) -> FieldCaption * {
        if (auto *x = qobject_cast<CaptionedEdit *>(w))
            return x->caption();
        if (auto *x = qobject_cast<CaptionedDateEdit *>(w))
            return x->caption();
        if (auto *x = qobject_cast<CaptionedNumberEdit *>(w))
            return x->caption();
        if (auto *x = qobject_cast<ComboFieldBase *>(w))
            return x->caption();
        if (auto *x = qobject_cast<CaptionedMemo *>(w))
            return x->caption();
        return nullptr;
    };
    for (const Row &r : rows) {
        FieldCaption *cap = captionOf(r.field);
        ASSERT_NE(cap, nullptr);
        cap->setFont(WindowBase::CaptionFont());
        cap->setPlainCaption(QStringLiteral("ШНШ"), 100);
    }
    // No selection or focus frame: only the texts are dark.
    card.window.setFocus();
    e->deselect();
    tall->deselect();
    gui::flushEvents();
    const QImage shot = card.window.grab().toImage();
    // With the variable set to a file name, the picture is kept there to be looked at after a
    // failure.
    if (qEnvironmentVariableIsSet("RADUR_SAVE_SHOT"))
        shot.save(qEnvironmentVariable("RADUR_SAVE_SHOT"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.field->metaObject()->className());
        const FieldCaption *cap = captionOf(r.field);
        // Fields and captions are children of the same window, so their geometry can be used as
        // places in the picture. This holds as long as one window pixel is one pixel of the
        // picture.
        const QRect g = r.field->geometry();
        // The field's first line: its text starts near the left edge, inside the frame.
        const int fieldLine = r.field == m ? g.top() + g.height() / 2 : g.bottom() - 2;
        // A number stands at the right (no button there); the others start at the left.
        const QRect area = r.field == n ? QRect(g.left() + 3, g.top() + 3, g.width() - 6, fieldLine - g.top() - 3)
                                        : QRect(g.left() + 3, g.top() + 3, 30, fieldLine - g.top() - 3);
        // For the first edit, top 10 and height 21, bottom() is 30 and fieldLine 28, so rows 13 to
        // 27 are searched and the lower frame stays out. The memo is 44 high and is searched only
        // down to its middle, so that its first line alone counts.
        const int fieldInk = lowestInk(shot, area);
        const int captionInk = lowestInk(shot, cap->geometry());
        // Without these two checks a field and a caption that both show no text would give -1
        // twice and pass as level.
        ASSERT_GE(fieldInk, 0);
        ASSERT_GE(captionInk, 0);
        // One pixel is let through, as the two texts are drawn in different fonts and each is set
        // on whole pixels.
        EXPECT_LE(std::abs(fieldInk - captionInk), 1) << "field " << fieldInk << ", caption " << captionInk;
    }
}

TEST(ControlsTest, CaptionPlacedLeftOrAboveWithMarkInFront)
{
    Card card;
    auto *e = new CaptionedEdit(&card.window);
    e->setObjectName("eNAMEV");
    e->setGeometry(200, 50, 200, 20);
    card.show();
    FieldCaption *c = e->caption();
    ASSERT_NE(c, nullptr);
    // The caption is a sibling of its field and not a child, so it can stand outside the field's
    // rectangle.
    EXPECT_EQ(c->parentWidget(), &card.window);
    EXPECT_EQ(c->objectName(), "eNAMEV_VeskCaption");
    // The caption takes 150 pixels to the left of the field, from 50 to 200, and leaves the last 6
    // as a gap, hence 144. The mark's 12 pixels end where the caption begins, 38 + 12 = 50.
    EXPECT_EQ(c->geometry(), QRect(50, 50, 144, 20));
    EXPECT_EQ(c->checkMark()->geometry(), QRect(38, 50, 12, 20));
    EXPECT_TRUE(c->isVisible());

    c->setCaptionWidth(100);
    // A caption width of 100 includes the gap too: it starts at 200 - 100 and is 100 - 6 = 94
    // wide.
    EXPECT_EQ(c->geometry(), QRect(100, 50, 94, 20));
    e->move(250, 80);
    // Moving the field alone takes the caption along: 250 - 100 = 150.
    EXPECT_EQ(c->geometry(), QRect(150, 80, 94, 20));

    c->setAnchor(FieldCaption::AnchorTop);
    const int fh = c->fontMetrics().height();
    // Above the field the caption takes the field's left edge and width, is one text line high and
    // keeps the 6-pixel gap. The line height is asked from the font, so the expected place follows
    // whatever font is in use.
    EXPECT_EQ(c->geometry(), QRect(250, 80 - fh - 6, 200, fh));

    // Hiding the field hides its caption and mark; CheckedVisible off hides only the mark.
    e->hide();
    EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(c->checkMark()->isVisible());
    e->show();
    EXPECT_TRUE(c->checkMark()->isVisible());
    c->setCheckedVisible(false);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->checkMark()->isVisible());
}

TEST(ControlsTest, CheckMarkSwitchesFieldAndFocusesIt)
{
    Card card;
    auto *first = new CaptionedEdit(&card.window);
    auto *e = new CaptionedNumberEdit(&card.window);
    first->setGeometry(200, 10, 200, 20);
    e->setGeometry(200, 50, 200, 20);
    card.show();
    // The focus starts on the other field, so that finding it on e at the end proves that
    // switching on moved it.
    first->setFocus();
    FieldCaption *c = e->caption();
    QList<bool> notified;
    QObject::connect(c, &FieldCaption::checkedChanged, [&](bool on) {
        // OnChecked runs before the field is switched.
        EXPECT_EQ(e->isEnabled(), !on);
        // Collected in order, so the final comparison also shows that each click gave exactly one
        // signal.
        notified << on;
    });

    clickMark(c);
    EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(c->isEnabled());
    // The caption is disabled together with the field, but the mark has to stay enabled, or no
    // click could switch the field on again.
    EXPECT_TRUE(c->checkMark()->isEnabled());
    // The hint names what the next click will do: "Включить" while the field is off, "Отключить"
    // while it is on.
    EXPECT_EQ(c->checkMark()->toolTip(), "Включить");

    clickMark(c);
    EXPECT_TRUE(e->isEnabled());
    EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(c->checkMark()->toolTip(), "Отключить");
    EXPECT_EQ(notified, (QList<bool>{false, true}));
}

TEST(ControlsTest, DisablingFromCodeLocksTheMark)
{
    Card card;
    auto *e = new CaptionedEdit(&card.window);
    e->setGeometry(200, 50, 200, 20);
    card.show();
    FieldCaption *c = e->caption();

    // Through the field's own API and through QWidget alike.
    for (int viaQWidget = 0; viaQWidget < 2; ++viaQWidget) {
        // QWidget::setEnabled is not virtual, so a call through the base pointer does not reach a
        // setEnabled of the field's own class. The caption and the mark must follow in both passes
        // all the same.
        SCOPED_TRACE(viaQWidget);
        if (viaQWidget)
            static_cast<QWidget *>(e)->setEnabled(false);
        else
            e->setEnabled(false);
        EXPECT_FALSE(e->isEnabled());
        EXPECT_FALSE(c->isEnabled());
        EXPECT_FALSE(c->checkMark()->isEnabled());
        clickMark(c); // a disabled mark takes no clicks
        // The mark keeps its check while code has the field disabled. The two are separate
        // conditions, and the field is enabled only when the mark is checked and the code allows
        // it.
        EXPECT_TRUE(c->isChecked());
        EXPECT_FALSE(e->isEnabled());
        if (viaQWidget)
            static_cast<QWidget *>(e)->setEnabled(true);
        else
            e->setEnabled(true);
        EXPECT_TRUE(e->isEnabled());
        EXPECT_TRUE(c->checkMark()->isEnabled());
    }

    // Enabling a field whose mark is off leaves it off; code that checks the mark of a field it
    // disabled does not bring it back either.
    c->setChecked(false);
    e->setEnabled(true);
    EXPECT_FALSE(e->isEnabled());
    // Here the mark alone holds the field off, so it can still be clicked. Four lines on it is the
    // code that does, and the mark is locked.
    EXPECT_TRUE(c->checkMark()->isEnabled());
    e->setEnabled(false);
    c->setChecked(true);
    EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(c->checkMark()->isEnabled());
    // The mark was checked again while the field was locked, so now both conditions are met and
    // the field comes back.
    e->setEnabled(true);
    EXPECT_TRUE(e->isEnabled());
}

TEST(ControlsTest, UpDownEnterMoveFocusAcrossKinds)
{
    Card card;
    auto *a = new CaptionedEdit(&card.window);
    auto *d = new CaptionedDateEdit(&card.window);
    auto *n = new CaptionedNumberEdit(&card.window);
    auto *c = new CaptionedComboBox(&card.window);
    auto *l = new CaptionedLookupCombo(&card.window);
    auto *x = new FieldCheckBox(&card.window);
    auto *m = new CaptionedMemo(&card.window);
    c->setItems({"1", "2", "3"});
    // A value with neighbours on both sides: an Up or Down taken as a step in the list could move
    // away from it.
    c->setValue("2");
    l->setList({"один", "два"}, {1, 2});
    l->setValue(1);
    int y = 10;
    for (QWidget *w : std::initializer_list<QWidget *>{a, d, n, c, l, x, m}) {
        w->move(200, y);
        y += 30;
    }
    card.show();
    // The order in which the fields were created, which is also Qt's tab order when nothing else
    // sets one.
    const QList<QWidget *> chain{a, d, n, c, l, x, m};
    a->setFocus();
    for (int i = 1; i < chain.size(); ++i) {
        // Odd steps press Down and even ones Enter, so Down is tried on a, n and l, and Enter on
        // d, c and x. The key goes to the widget that has the focus, so each step starts where the
        // last one ended.
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), chain[i])
            << i << " " << QApplication::focusWidget()->metaObject()->className();
    }
    // The memo keeps its own keys.
    QTest::keyClick(m, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), m);
    for (int i = chain.size() - 2; i >= 0; --i) {
        chain[i + 1]->setFocus();
        // The first pass has the memo at chain[i + 1]; it uses Up for its own cursor and is left
        // out. The focus is set anew on each pass, so one failed step does not upset the others.
        if (i + 1 == chain.size() - 1)
            continue;
        QTest::keyClick(chain[i + 1], Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), chain[i])
            << i << " " << QApplication::focusWidget()->metaObject()->className();
    }
    // Moving never changed a choice.
    EXPECT_EQ(c->value(), QVariant("2"));
    EXPECT_EQ(l->value(), QVariant(1));
}

TEST(ControlsTest, OpenDropDownsKeepTheirKeys)
{
    Card card;
    auto *d = new CaptionedDateEdit(&card.window);
    auto *c = new CaptionedComboBox(&card.window);
    auto *after = new CaptionedEdit(&card.window);
    d->move(200, 10);
    c->move(200, 40);
    after->move(200, 70);
    c->setItems({"1", "2", "3"});
    card.show();

    d->setValue(QDate(2015, 10, 5));
    d->setFocus();
    QTest::keyClick(d, Qt::Key_Insert);
    ASSERT_TRUE(d->isDropDownOpen());
    QTest::keyClick(d, Qt::Key_Down);
    EXPECT_TRUE(d->isDropDownOpen());
    // In the open calendar, Down goes one week on, from 5 to 12 October, instead of leaving the
    // field. The field takes the day only with the Enter that follows.
    EXPECT_EQ(d->calendar()->selectedDate(), QDate(2015, 10, 12));
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_FALSE(d->isDropDownOpen());
    EXPECT_EQ(d->value(), QVariant(QDate(2015, 10, 12)));
    EXPECT_EQ(d->displayText(), "12.10.2015");
    // Esc closes the calendar without taking its day.
    QTest::keyClick(d, Qt::Key_F4);
    ASSERT_TRUE(d->isDropDownOpen());
    // Moves the calendar away from the 12th, so that the value checked after Esc tells whether the
    // chosen day was dropped.
    QTest::keyClick(d, Qt::Key_Down);
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isDropDownOpen());
    EXPECT_EQ(d->value(), QVariant(QDate(2015, 10, 12)));

    c->setValue("1");
    c->setFocus();
    c->showPopup();
    ASSERT_TRUE(c->isDropDownOpen());
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_TRUE(c->isDropDownOpen());
    c->hidePopup();
    // Down in a closed combo box goes on to the next field, which would be this one; the open list
    // has to keep the key to itself.
    EXPECT_NE(QApplication::focusWidget(), after);
}

TEST(ControlsTest, WheelDoesNotChangeValues)
{
    Card card;
    auto *c = new CaptionedComboBox(&card.window);
    auto *l = new CaptionedLookupCombo(&card.window);
    auto *n = new CaptionedNumberEdit(&card.window);
    auto *d = new CaptionedDateEdit(&card.window);
    c->setItems({"1", "2", "3"});
    c->setValue("2");
    l->setList({"один", "два", "три"}, {1, 2, 3});
    l->setValue(2);
    n->setDecimals(2);
    n->setMaxLength(10);
    n->setValue(value::of(Money(500)));
    d->setValue(QDate(2015, 1, 1));
    c->move(200, 10);
    l->move(200, 40);
    n->move(200, 70);
    d->move(200, 100);
    card.show();
    for (QWidget *w : std::initializer_list<QWidget *>{c, l, n, d}) {
        w->setFocus();
        // 120 is one notch of an ordinary wheel, upwards first and then downwards. The event is
        // sent straight to the focused field, where a plain QComboBox would change its row.
        for (int delta : {120, -120}) {
            const QPointF pos(w->width() / 2, w->height() / 2);
            QWheelEvent wheel(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
        }
    }
    EXPECT_EQ(c->value(), QVariant("2"));
    EXPECT_EQ(l->value(), QVariant(2));
    EXPECT_EQ(n->value(), value::of(Money(500)));
    EXPECT_EQ(d->value(), QVariant(QDate(2015, 1, 1)));
}

TEST(ControlsTest, EditMasks)
{
    Card card;
    auto *e = new CaptionedEdit(&card.window);
    e->move(200, 10);
    card.show();
    e->setFocus();

    struct Case {
        const char *mask;
        const char *typed;
        QVariant expected;
    } cases[] = {
        {"99.99", "5101", QVariant("51.01")},
        {"99.99", "51", QVariant("51.")},  // account without sub-account
        {"99.99", "5x1", QVariant("51.")}, // letters refused
        {"aa.aa.aaaa", "MC012015", QVariant("MC.01.2015")},
        {"aa.aa.aaaa", "", QVariant()}, // nothing entered
        {"99999999999", "12345678901234", QVariant("12345678901")},
        {"99999999999", "12a3", QVariant("123")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.typed);
        // The letter "a" of these masks takes digits too: "MC012015" fills "aa.aa.aaaa" as
        // "MC.01.2015", while in a plain QLineEdit mask "a" takes letters only.
        e->setEditMask(c.mask);
        // One field serves all the cases, so what the last one typed has to go first.
        e->setValue(QVariant());
        // Puts the cursor on the first place of the mask, so the typed characters fill it from the
        // left; the points are stepped over.
        e->home(false);
        QTest::keyClicks(e, c.typed);
        EXPECT_EQ(e->value().toString(), c.expected.toString());
        // Both checks are needed: an invalid QVariant and one holding an empty string give the
        // same text, but only the invalid one is NULL.
        EXPECT_EQ(e->value().isValid(), c.expected.isValid());
    }
    // An empty period kept as text for a column that refuses NULL; readers trim it to ".  .".
    e->setEditMask("aa.aa.aaaa");
    e->setEmptyIsNull(false);
    e->setValue(QVariant());
    EXPECT_EQ(e->value().toString().trimmed(), ".  .");
    // A stored value comes back through the mask.
    e->setEditMask("99.99");
    e->setValue("51.");
    EXPECT_EQ(e->value().toString(), "51.");
    // The setting that an empty field is not NULL is still in force, so the blank account comes
    // back as text and trims to the point alone.
    e->setValue("  .  ");
    EXPECT_EQ(e->value().toString().trimmed(), ".");
}

TEST(ControlsTest, DateEditTypingAndNull)
{
    Card card;
    auto *d = new CaptionedDateEdit(&card.window);
    auto *other = new CaptionedEdit(&card.window);
    d->move(200, 10);
    other->move(200, 40);
    card.show();
    EXPECT_EQ(d->width(), 73);
    EXPECT_FALSE(d->value().isValid());
    d->setFocus();
    d->home(false);
    // Eight digits are enough, since the points are already in the field: day, month, then year.
    QTest::keyClicks(d, "05102015");
    EXPECT_EQ(d->value(), QVariant(QDate(2015, 10, 5)));
    // A day that does not exist is not kept when the field is left.
    d->selectAll();
    QTest::keyClicks(d, "31022015");
    // The typed day is judged when the field loses the focus. 31 February is thrown away there,
    // and the date from before the typing comes back.
    other->setFocus();
    EXPECT_EQ(d->value(), QVariant(QDate(2015, 10, 5)));
    EXPECT_EQ(d->displayText(), "05.10.2015");
    // Clearing the text gives NULL.
    d->setValue(QVariant());
    EXPECT_FALSE(d->value().isValid());
}

TEST(ControlsTest, ComboAndCheckBoxValues)
{
    CaptionedComboBox combo;
    // The second list holds the stored values in the order of the shown texts, so "Т" stands for
    // the second row, "Телеграфом".
    combo.setItems({"Почтой", "Телеграфом", "Электронно"}, {"П", "Т", "Э"});
    // Filling the list chooses no row, and no choice reads as NULL.
    EXPECT_FALSE(combo.value().isValid());
    combo.setValue("Т");
    EXPECT_EQ(combo.currentText(), "Телеграфом");
    combo.setValue(QVariant());
    EXPECT_FALSE(combo.value().isValid());

    FieldCheckBox box;
    // The value for unchecked comes first, then the one for checked.
    box.setValues(0, 1);
    box.setValue(1);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.value(), QVariant(1));
    box.setValue(QVariant());
    // With two states there is no room for NULL, so it turns into the unchecked value 0. Only a
    // box with three states, as set below, gives NULL back.
    EXPECT_EQ(box.value(), QVariant(0));
    box.setTristate(true);
    box.setValue(QVariant());
    EXPECT_FALSE(box.value().isValid());

    CaptionedMemo memo;
    EXPECT_EQ(memo.size(), QSize(200, 19));
    EXPECT_EQ(memo.maxLines(), 2);
    memo.setValue("две\nстроки");
    EXPECT_EQ(memo.value(), QVariant("две\nстроки"));
    memo.setValue(QVariant());
    EXPECT_FALSE(memo.value().isValid());
}

namespace
{

// The word a field's window shows about a refused character, empty when none is shown.
QString entryHint(QWidget *field)
{
    // The label belongs to the field's window and not to the field, and may not exist there before
    // the first refusal.
    auto *hint = field->window()->findChild<QLabel *>("EntryHint");
    return hint && hint->isVisible() ? hint->text() : QString();
}

// The full wording is compared for this one character; for the others the tests look only for the
// character between the quotation marks.
const char *const kRefusedEmoji = "Символ «😀» нельзя сохранить: база данных хранит текст в кодировке Windows-1251";

// Sends the whole text in one key event. An emoji is a surrogate pair of two QChars, and typing it
// one QChar at a time would tear it apart. Key_unknown makes the text the only thing the field can
// act on.
void typeKey(QWidget *w, const QString &text)
{
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// Casting to Qt's own base classes covers the fields derived from them. For an editable combo box
// currentText() is the text in its line edit, whether or not it is in the list.
QString textOf(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

} // namespace

// Every text field refuses, as it is typed or pasted, a character the database's Windows-1251
// cannot hold, and says so beside the field without taking the focus; the rest is kept.
TEST(ControlsTest, TextFieldsRefuseCharactersTheDatabaseCannotHold)
{
    Card card;
    auto *edit = new CaptionedEdit(&card.window);
    auto *memo = new CaptionedMemo(&card.window);
    auto *combo = new CaptionedComboBox(&card.window);
    // Without this the combo box would only offer its list and take no typing.
    combo->setEditable(true);
    combo->setItems({"без налога (НДС)"});
    edit->setGeometry(200, 10, 200, 20);
    memo->setGeometry(200, 40, 200, 40);
    combo->setGeometry(200, 100, 200, 20);
    card.show();
    for (QWidget *w : std::initializer_list<QWidget *>{edit, memo, combo}) {
        const std::string kind = w->metaObject()->className();
        // The fields share one window, so the hint left by the field before would spoil the check
        // that ordinary letters bring none.
        if (auto *hint = card.window.findChild<QLabel *>("EntryHint"))
            hint->hide();
        w->setFocus();
        if (auto *c = qobject_cast<QComboBox *>(w))
            c->lineEdit()->clear();
        gui::typeText(w, "Оплата ");
        EXPECT_EQ(entryHint(w), "") << kind;
        // The key goes to whatever holds the focus, which is another widget than w when w has a
        // focus proxy.
        typeKey(QApplication::focusWidget(), QString::fromUtf8("😀"));
        EXPECT_EQ(textOf(w), "Оплата ") << kind;
        EXPECT_EQ(entryHint(w), QString::fromUtf8(kRefusedEmoji)) << kind;
        EXPECT_EQ(QApplication::focusWidget(), w->focusProxy() ? w->focusProxy() : w) << kind << ": typing goes on";
        gui::typeText(w, "汉");
        EXPECT_EQ(textOf(w), "Оплата ") << kind;
        // A new refusal replaces the character named in the hint that is already showing.
        EXPECT_TRUE(entryHint(w).contains("«汉»")) << kind;
        QGuiApplication::clipboard()->setText(QString::fromUtf8("счета 5 👍 − 3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        // From "счета 5 👍 − 3" the emoji goes and leaves its two blanks side by side. The minus
        // sign U+2212 is not in Windows-1251 either, but it has a near equivalent and becomes a
        // hyphen instead of being refused.
        EXPECT_EQ(textOf(w), "Оплата счета 5  - 3") << kind << ": the rest of a paste is kept";
        EXPECT_TRUE(entryHint(w).contains("«👍»")) << kind;
    }
    // The value that goes into the row is the text kept.
    EXPECT_EQ(edit->value(), QVariant("Оплата счета 5  - 3"));
    EXPECT_EQ(memo->value(), QVariant("Оплата счета 5  - 3"));
    EXPECT_EQ(combo->value(), QVariant("Оплата счета 5  - 3"));
    // Text the program sets (a row being shown) is left alone and says nothing.
    auto *hint = card.window.findChild<QLabel *>("EntryHint");
    ASSERT_NE(hint, nullptr);
    hint->hide();
    // A TAB pasted by the user would become a blank in this field; set by the program it stays, so
    // merely showing a row does not alter its text.
    edit->setValue(QString("a\tb"));
    memo->setValue(QString("a\nb"));
    EXPECT_EQ(edit->text(), "a\tb");
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    EXPECT_FALSE(hint->isVisible());
}

// One-line fields take no line break: Enter goes on, a pasted break becomes a blank, a TAB too,
// and NUL goes. A memo that is not one-line keeps its lines.
TEST(ControlsTest, OneLineFieldsTakeNoLineBreaks)
{
    Card card;
    auto *edit = new CaptionedEdit(&card.window);
    auto *name = new CaptionedMemo(&card.window);
    name->setOneLine(true);
    auto *after = new CaptionedEdit(&card.window);
    auto *lines = new CaptionedMemo(&card.window);
    edit->setGeometry(200, 10, 200, 20);
    name->setGeometry(200, 40, 200, 40);
    after->setGeometry(200, 90, 200, 20);
    lines->setGeometry(200, 120, 200, 40);
    card.show();

    name->setFocus();
    gui::typeText(name, "ООО Ромашка");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), after) << "Enter goes on to the next field";
    // A plain QPlainTextEdit breaks the line on Shift+Enter too. The focus is already on the next
    // field, so the key is sent to this one directly.
    QTest::keyClick(name, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(name->toPlainText(), "ООО Ромашка");

    // CR and LF together count as one break and give one blank, the TAB gives another and the NUL
    // disappears, which leaves "ООО ВЕКТОР ПЛЮС!".
    const QString pasted = QStringLiteral("ООО\r\nВЕКТОР\tПЛЮС") + QChar(0) + QStringLiteral("!");
    for (QWidget *w : std::initializer_list<QWidget *>{edit, name}) {
        w->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else
            static_cast<QPlainTextEdit *>(w)->clear();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(textOf(w), "ООО ВЕКТОР ПЛЮС!") << w->metaObject()->className();
    }
    EXPECT_EQ(name->value(), QVariant("ООО ВЕКТОР ПЛЮС!"));

    lines->setFocus();
    QGuiApplication::clipboard()->setText("a\r\nb");
    QTest::keyClick(lines, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(lines, Qt::Key_Return);
    // The pasted CR LF is kept as a single line break, and Enter adds the second one.
    EXPECT_EQ(lines->toPlainText(), "a\nb\n");
}

// Ctrl+V with nothing to paste (an empty clipboard, or a picture only) leaves every text field as
// it was, the selection too, and the program running.
TEST(ControlsTest, PasteWithoutTextOnTheClipboardChangesNothing)
{
    Card card;
    auto *edit = new CaptionedEdit(&card.window);
    auto *memo = new CaptionedMemo(&card.window);
    auto *purpose = new CaptionedMemo(&card.window);
    purpose->setOneLine(true);
    auto *combo = new CaptionedComboBox(&card.window);
    combo->setEditable(true);
    auto *number = new CaptionedNumberEdit(&card.window);
    int y = 10;
    for (QWidget *w : std::initializer_list<QWidget *>{edit, memo, purpose, combo, number}) {
        w->setGeometry(200, y, 200, 20);
        y += 30;
    }
    card.show();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // std::function gives the two lambdas, each of a type of its own, a common type for the array.
    const std::function<void()> clipboards[] = {
        [] { QGuiApplication::clipboard()->clear(); },
        [&] {
            auto *data = new QMimeData;
            data->setImageData(picture);
            // The clipboard takes ownership of the data, so it must not be deleted here.
            QGuiApplication::clipboard()->setMimeData(data);
        },
    };
    for (const auto &fill : clipboards) {
        for (QWidget *w : std::initializer_list<QWidget *>{edit, memo, purpose, combo, number}) {
            w->setFocus();
            // Typing and pasting go to the widget that has the keyboard, while the text is read
            // back from the field itself.
            QWidget *typed = QApplication::focusWidget();
            gui::typeText(typed, "12");
            // A paste that replaced the selection with nothing would leave "1" behind, so the
            // comparison would notice it.
            QTest::keyClick(typed, Qt::Key_Left, Qt::ShiftModifier); // "2" selected
            // Read after the typing, so text left over from the round with the other clipboard
            // does not matter.
            const QString before = textOf(w);
            fill();
            QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(textOf(w), before) << w->metaObject()->className() << ": Ctrl+V";
            QTest::keyClick(typed, Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(textOf(w), before) << w->metaObject()->className() << ": Shift+Ins";
            if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
                m->selectAll();
                // Called directly, past any key handling. With everything selected, pasting
                // nothing in place of the selection would empty the memo.
                m->paste();
                EXPECT_EQ(textOf(w), before) << "the context menu's paste";
                m->clear();
            } else if (auto *e = qobject_cast<QLineEdit *>(typed)) {
                e->clear();
            }
        }
    }
}
