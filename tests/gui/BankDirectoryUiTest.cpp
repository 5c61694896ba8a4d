// The bank directory in the windows, on a fresh database with directory files made up for the
// test: the list and its load card, and the bank requisites of the client card, the register's
// new-client card and the organisation card (filled when empty, offered when they differ,
// warned about and asked at save for an unknown, closed or restricted bank; untouched without a
// directory).

#include "DialogScript.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "exchange/ui/NewClientCard.h"
#include "fbapi/FbConnection.h"
#include "refbooks/BankDirectory.h"
#include "refbooks/RefBookInfo.h"
#include "refbooks/ui/BankDirectoryWindow.h"
#include "refbooks/ui/OrganisationCard.h"
#include "refbooks/ui/RefBookCard.h"
#include "refbooks/ui/RefBookList.h"
#include "refbooks/ui/RefBookWindows.h"
#include "support/BankDirectoryFiles.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"
#include "support/ProgramDbFixture.h"
#include "uikit/DialogService.h"
#include "uikit/ListGrid.h"
#include "uikit/MessageDialog.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using gui::press;

QString texts(DialogService::Request &r)
{
    return DialogService::describe(*r.dialog).join(" | ");
}

// Answers a question that must contain `part`: "Да" by its button, "Нет" by Esc.
DialogScript::Answer answer(const QString &part, bool yes)
{
    return [part, yes](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains(part)) << texts(r).toStdString();
        if (yes)
            NamedChild<QPushButton>(r.dialog, "bYes")->click();
        else
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    };
}

DialogScript::Answer message(const QString &part)
{
    return answer(part, false);
}

const QString kZarechye = QStringLiteral("044525225");
const QString kZarechyeText = QStringLiteral("ПАО БАНК ЗАРЕЧЬЕ, г. Москва");
const QString kZarechyeAccount = QStringLiteral("30101810400000000225");
const QString kClosed = QStringLiteral("044525111");
const QString kRestricted = QStringLiteral("045004641");
const QString kTreasury = QStringLiteral("024501901");
const QString kTreasuryAccount = QStringLiteral("40102810545370000003");
const QString kUnknown = QStringLiteral("049999999");

QList<MadeBank> standardBanks()
{
    return {Made(kZarechye, "ПАО БАНК ЗАРЕЧЬЕ", "Москва", kZarechyeAccount),
            Made(kClosed, "АО БАНК ЗАКРЫТЫЙ", "Москва", "30101810000000000111", 20, QString(), QString(), "2026-12-01"),
            Made(kRestricted, "ООО БАНК СИБИРЬ", "Новосибирск", "30101810500000000641", 20, QString(), "URRS"),
            Made(kTreasury, "ОТДЕЛЕНИЕ ЗАРЕЧЬЕ//УФК ПО ЗАРЕЧНОЙ ОБЛАСТИ", "Москва", kTreasuryAccount, 52)};
}

// The bank fields of a card, by their names (the same on the three cards).
struct BankFields {
    CaptionedEdit *bik = nullptr;
    CaptionedMemo *name = nullptr;
    CaptionedEdit *corr = nullptr;
    QLabel *hint = nullptr; // none without a directory
    QLabel *warning = nullptr;

    explicit BankFields(QWidget *card)
        : bik(NamedChild<CaptionedEdit>(card, "eBIK")), name(NamedChild<CaptionedMemo>(card, "eRADUR")),
          corr(NamedChild<CaptionedEdit>(card, "eK_SCH")), hint(card->findChild<QLabel *>("lBankHint")),
          warning(NamedChild<QLabel>(card, "lWarning"))
    {
    }
    bool ok() const { return bik && name && corr && warning; }
    QString nameText() const { return name->value().toString(); }
    QString corrText() const { return corr->value().toString().trimmed(); }
};

class BankDirectoryUi : public ProgramDbFixture
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    void loadBanks()
    {
        const BankLoadResult r = LoadBankDirectory(dm.db(), file("full.xml", MadeDirectory(standardBanks())));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

public:
    // The three cards with bank requisites, each shown on a row of its own.
    enum class Card { Client, NewClient, Organisation };

protected:
    static const char *cardName(Card c)
    {
        return c == Card::Client ? "client card" : c == Card::NewClient ? "new-client card" : "organisation card";
    }
    void withCard(Card which, const std::function<void(CardBase *)> &work)
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<CardBase *>(r.dialog);
            ASSERT_NE(card, nullptr);
            work(card);
        });
        switch (which) {
        case Card::Client: {
            std::unique_ptr<RefBookList> l(NewRefBookList(nullptr, RefBook::Klien, app, {}, QVariant(), 0));
            ASSERT_TRUE(gui::showActive(*l));
            press(l.get(), Qt::Key_Insert);
            break;
        }
        case Card::NewClient: {
            Dataset &k = openClients();
            InsertRefBookRow(k, dm.NewKey());
            ExecCard(new NewClientCard(nullptr, &k), 0, 1, nullptr);
            if (k.state() != Dataset::State::Browse)
                k.cancel();
            k.close();
            break;
        }
        case Card::Organisation:
            data.qS_OFFIC.close();
            data.qS_OFFIC.open();
            ShowOrganisationCard(nullptr, app);
            break;
        }
    }
    // The stored bank requisites of the card's table.
    QString stored(Card which, const QString &column)
    {
        return query(which == Card::Organisation
                         ? QStringLiteral("select first 1 %1 from S_OFFIC").arg(column)
                         : QStringLiteral("select first 1 %1 from S_KLIEN order by NMR desc").arg(column))
            .toString()
            .trimmed();
    }
    // A client card needs a code and a name before it saves.
    static void giveCode(CardBase *card, Card which)
    {
        if (which == Card::Organisation)
            return;
        gui::retype(NamedChild<QWidget>(card, "eKLIEN"), "Банк тест");
        gui::retype(NamedChild<QWidget>(card, "eNAMEP"), "ООО Банк тест");
    }

    AppContext app{dm, data};
    QTemporaryDir dir;
};

const BankDirectoryUi::Card kCards[] = {BankDirectoryUi::Card::Client, BankDirectoryUi::Card::NewClient,
                                        BankDirectoryUi::Card::Organisation};

// A typed BIK fills the empty bank fields; a field that says otherwise is only offered, F6 takes
// the offer; what the user keeps is what is saved.
TEST_F(BankDirectoryUi, TypedBikFillsEmptyFieldsAndOffersDifferingOnes)
{
    loadBanks();
    for (Card which : kCards) {
        SCOPED_TRACE(cardName(which));
        withCard(which, [&](CardBase *card) {
            BankFields f(card);
            ASSERT_TRUE(f.ok());
            ASSERT_NE(f.hint, nullptr);
            giveCode(card, which);
            gui::retype(f.name, "");
            gui::retype(f.corr, "");
            gui::retype(f.bik, kZarechye);
            EXPECT_EQ(f.nameText(), kZarechyeText);
            EXPECT_EQ(f.corrText(), kZarechyeAccount);
            EXPECT_FALSE(f.hint->isVisible());
            EXPECT_TRUE(f.warning->text().isEmpty()) << f.warning->text().toStdString();

            // The same name in other letters and without the comma is not offered again.
            gui::retype(f.name, "ПАО Банк Заречье г. Москва");
            EXPECT_FALSE(f.hint->isVisible()) << f.hint->text().toStdString();

            // A name of the user's own stays; the directory's is offered.
            gui::retype(f.name, "Банк Заречье, доп. офис 15");
            gui::retype(f.bik, kZarechye);
            EXPECT_EQ(f.nameText(), "Банк Заречье, доп. офис 15");
            EXPECT_EQ(f.corrText(), kZarechyeAccount);
            EXPECT_TRUE(f.hint->isVisible());
            EXPECT_TRUE(f.hint->text().contains("По справочнику БИК: банк «ПАО БАНК ЗАРЕЧЬЕ, г. Москва»"))
                << f.hint->text().toStdString();
            EXPECT_TRUE(f.hint->text().contains("F6 — подставить"));
            EXPECT_GE(f.hint->height(), f.hint->heightForWidth(f.hint->width())) << "the hint is cut";

            // The treasury office: its single treasury account goes into the corr. account field.
            gui::retype(f.bik, kTreasury);
            EXPECT_EQ(f.nameText(), "Банк Заречье, доп. офис 15");
            EXPECT_EQ(f.corrText(), kZarechyeAccount);
            EXPECT_TRUE(f.hint->text().contains("ЕКС " + kTreasuryAccount)) << f.hint->text().toStdString();
            press(card, Qt::Key_F6);
            EXPECT_EQ(f.nameText(), "ОТДЕЛЕНИЕ ЗАРЕЧЬЕ//УФК ПО ЗАРЕЧНОЙ ОБЛАСТИ, г. Москва");
            EXPECT_EQ(f.corrText(), kTreasuryAccount);
            EXPECT_FALSE(f.hint->isVisible());

            // Declined offer: the user's account is what is saved.
            gui::retype(f.bik, kZarechye);
            gui::retype(f.name, kZarechyeText);
            gui::retype(f.corr, "30101810400000000999");
            EXPECT_TRUE(f.hint->isVisible());
            EXPECT_TRUE(f.hint->text().contains("корр.счет " + kZarechyeAccount)) << f.hint->text().toStdString();
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_FALSE(card->isVisible());
        });
        EXPECT_EQ(stored(which, "BIK"), kZarechye);
        EXPECT_EQ(stored(which, "RADUR"), kZarechyeText);
        EXPECT_EQ(stored(which, "K_SCH"), "30101810400000000999");
        if (which != Card::Organisation)
            dm.db().execute(QStringLiteral("delete from S_KLIEN"));
    }
}

// An unknown, closed or restricted bank is said at once and asked about at save: "Нет" (Esc,
// the default) keeps the card open with nothing saved, "Да" saves.
TEST_F(BankDirectoryUi, UnknownClosedAndRestrictedBanksAreWarnedAndAskedAtSave)
{
    loadBanks();
    const struct {
        QString bik;
        QString warning;
    } cases[] = {
        {kUnknown, "БИК 049999999 нет в справочнике банков"},
        {kClosed, "Банк с БИК 044525111 закрыт с 01.12.2026"},
        {kRestricted, "Банк с БИК 045004641: ограничения: URRS (ограничение участия)"},
    };
    for (Card which : kCards) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(cardName(which)) + " " + c.bik.toStdString());
            withCard(which, [&](CardBase *card) {
                BankFields f(card);
                ASSERT_TRUE(f.ok());
                giveCode(card, which);
                gui::retype(f.bik, c.bik);
                EXPECT_TRUE(f.warning->text().split('\n').contains(c.warning)) << f.warning->text().toStdString();
                EXPECT_GE(f.warning->height(), f.warning->heightForWidth(f.warning->width())) << "cut";
                {
                    DialogScript asked;
                    asked.expect([&](DialogService::Request &r) {
                        // The question's lines read as the warning and "Сохранить?", none cut.
                        QStringList lines;
                        for (auto *line : r.dialog->findChildren<QLabel *>()) {
                            if (!line->isVisible() || line->text().isEmpty())
                                continue;
                            lines << line->text();
                            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width())
                                << "cut: " << line->text().toStdString();
                        }
                        EXPECT_EQ(lines.join(' '), c.warning + ". Сохранить?");
                        EXPECT_TRUE(texts(r).contains("Сохранить?")) << texts(r).toStdString();
                        ASSERT_NE(qobject_cast<MessageDialog *>(r.dialog), nullptr);
                        EXPECT_EQ(r.dialog->focusWidget(), NamedChild<QPushButton>(r.dialog, "bNo"));
                        DialogScript::pressOn(*r.dialog, Qt::Key_Return); // the default: "Нет"
                    });
                    press(card, Qt::Key_Return, Qt::ControlModifier);
                }
                EXPECT_TRUE(card->isVisible());
                EXPECT_NE(stored(which, "BIK"), c.bik);
                EXPECT_TRUE(gui::showActive(*card)); // the window system gives the card back its activation
                DialogScript asked;
                asked.expect(answer("Сохранить?", true));
                press(card, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_FALSE(card->isVisible());
            });
            EXPECT_EQ(stored(which, "BIK"), c.bik);
            if (which != Card::Organisation)
                dm.db().execute(QStringLiteral("delete from S_KLIEN"));
        }
    }
}

// Without a directory the cards behave as before: nothing filled, no hint, no question.
TEST_F(BankDirectoryUi, WithoutADirectoryNothingChanges)
{
    for (Card which : kCards) {
        SCOPED_TRACE(cardName(which));
        withCard(which, [&](CardBase *card) {
            BankFields f(card);
            ASSERT_TRUE(f.ok());
            EXPECT_EQ(f.hint, nullptr);
            EXPECT_EQ(card->findChild<QAction *>("aBankFill"), nullptr);
            giveCode(card, which);
            gui::retype(f.name, "");
            gui::retype(f.corr, "");
            gui::retype(f.bik, kUnknown);
            EXPECT_EQ(f.nameText(), "");
            EXPECT_EQ(f.corrText(), "");
            EXPECT_FALSE(f.warning->text().contains("справочник")) << f.warning->text().toStdString();
            press(card, Qt::Key_Return, Qt::ControlModifier); // no question
            EXPECT_FALSE(card->isVisible());
        });
        EXPECT_EQ(stored(which, "BIK"), kUnknown);
        if (which != Card::Organisation)
            dm.db().execute(QStringLiteral("delete from S_KLIEN"));
    }
}

// The list: empty with the way to load it; Ins, the load card and a good file fill it; typing
// searches by the BIK and, in the name column, by the name; a bad file is refused with its line
// and changes nothing.
TEST_F(BankDirectoryUi, ListLoadsSearchesAndRefusesABadFile)
{
    BankDirectoryWindow list(nullptr, app);
    ASSERT_TRUE(gui::showActive(list));
    auto *grid = NamedChild<ListGrid>(&list, "g");
    auto *empty = NamedChild<QLabel>(&list, "lEmpty");
    ASSERT_TRUE(grid && empty);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(empty->text().contains("Справочник БИК не загружен")) << empty->text().toStdString();
    EXPECT_TRUE(empty->text().contains("Ins"));
    QStringList titles;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        titles << grid->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"БИК", "Наименование", "Населенный пункт", "Корр.счет", "Состояние"}));
    // A BIK, a place, an account and a state are shown whole.
    for (auto [column, text] :
         {std::pair{0, "044525225"}, std::pair{2, "г. Санкт-Петербург"}, std::pair{3, "30101810400000000225"},
          std::pair{4, "ограничения: URRS (ограничение участия)"}}) {
        EXPECT_GE(grid->columnWidth(column),
                  grid->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) + grid->cellTextPadding())
            << text;
    }

    const QString good = file("20261217_ED807_full.xml", MadeDirectory(standardBanks()));
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<BankLoadCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->windowTitle(), "  Загрузка справочника БИК");
            EXPECT_EQ(NamedChild<QPushButton>(card, "bSave")->text(), "Загрузить");
            gui::typeText(NamedChild<CaptionedEdit>(card, "ePATH"), good);
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_FALSE(card->isVisible());
        });
        script.expect(message("Загружено банков: 4"));
        press(&list, Qt::Key_Insert);
    }
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_FALSE(empty->isVisible());
    const QAbstractItemModel *m = grid->model();
    EXPECT_EQ(m->index(0, 0).data().toString().trimmed(), kTreasury);
    EXPECT_EQ(m->index(0, 3).data().toString(), kTreasuryAccount);
    EXPECT_EQ(m->index(1, 4).data().toString(), "закрыт с 01.12.2026");
    EXPECT_EQ(m->index(2, 2).data().toString(), "г. Москва");
    EXPECT_EQ(m->index(3, 4).data().toString(), "ограничения: URRS (ограничение участия)");

    // By the BIK in its column, by the name in the name column.
    ASSERT_TRUE(gui::showActive(list)); // the window system gives the list back its activation
    grid->setFocus();
    grid->setCurrentIndex(m->index(0, 0));
    gui::typeText(grid, "04452");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    grid->setCurrentIndex(m->index(0, 1));
    gui::typeText(grid, "ООО");
    EXPECT_EQ(grid->currentIndex().row(), 3);

    // A bad file: the reason with its line, the card stays open, the directory as it was.
    QByteArray broken = MadeDirectory({Made("044525777", "АО НОВЫЙ")});
    broken.chop(QByteArray("</ED807>\n").size() + 5);
    const QString bad = file("broken.xml", broken);
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<BankLoadCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            gui::typeText(NamedChild<CaptionedEdit>(card, "ePATH"), bad);
            {
                DialogScript refused;
                refused.expect([](DialogService::Request &q) {
                    EXPECT_TRUE(texts(q).contains("Справочник БИК не загружен")) << texts(q).toStdString();
                    EXPECT_TRUE(texts(q).contains("строка ")) << texts(q).toStdString();
                    EXPECT_FALSE(texts(q).contains("Загружено")) << texts(q).toStdString();
                    DialogScript::pressOn(*q.dialog, Qt::Key_Escape);
                });
                press(card, Qt::Key_Return, Qt::ControlModifier);
            }
            EXPECT_TRUE(card->isVisible());
            EXPECT_TRUE(gui::showActive(*card));
            press(card, Qt::Key_Escape);
        });
        press(&list, Qt::Key_Insert);
    }
    EXPECT_EQ(query("select count(*) from S_BANK").toInt(), 4);
    EXPECT_EQ(query("select count(*) from S_BANK where BIK = '044525777'").toInt(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

} // namespace
