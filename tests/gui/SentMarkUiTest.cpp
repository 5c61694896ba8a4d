// The sent mark in the windows on a real database, driven by keys: the list's column, the export
// card that writes only what was not sent unless asked (with the question that names how many),
// and the questions before a sent order is changed in its card or deleted from the list.

#include "DocumentsUiFixture.h"
#include "support/NamedChild.h"

#include "documents/DocumentList.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/PaymentOrderCard.h"
#include "exchange/ui/ClientBankExportCard.h"
#include "exchange/ui/ExchangeWindows.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "uikit/controls/FieldCheckBox.h"

#include <QFile>
#include <QLabel>
#include <QStringDecoder>

namespace
{

const QDate kDay(2015, 10, 5);
const QDateTime kSent(QDate(2015, 10, 6), QTime(9, 30, 45));

// A question with exactly these two lines that starts on "Нет"; answered "Да" with its button, or
// "Нет" with Enter (the default).
DialogScript::Answer question(const QString &line1, const QString &line2, bool yes)
{
    return [=](DialogService::Request &r) {
        auto *d = qobject_cast<MessageDialog *>(r.dialog);
        ASSERT_NE(d, nullptr) << dialogTexts(r).toStdString();
        EXPECT_EQ(d->objectName(), "dlgYesNo");
        EXPECT_EQ(NamedChild<QLabel>(d, "lText1")->text(), line1) << dialogTexts(r).toStdString();
        EXPECT_EQ(NamedChild<QLabel>(d, "lText2")->text(), line2) << dialogTexts(r).toStdString();
        EXPECT_EQ(d->focusWidget(), NamedChild<QPushButton>(d, "bNo"));
        if (yes)
            NamedChild<QPushButton>(d, "bYes")->click();
        else
            DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    };
}

class SentMarkUi : public DocumentsUi
{
protected:
    QString sentOf(const QString &doku)
    {
        const QVariant v = db("select DVYG from RADUR where DOKU = :D", {{"D", doku}});
        return v.isNull() ? QString("-") : v.toDateTime().toString("dd.MM.yyyy hh:mm:ss");
    }
    // Requisites the bank takes for the organisation and both clients, and a purpose for every
    // payment order, so that the export checks pass.
    void giveRequisites()
    {
        dm.db().execute("update S_OFFIC set KPP = '772101001', R_SCH = '40702810500000012345', BIK = '044525987'");
        dm.db().execute("update S_KLIEN set INN = '6671045297', KPP = '667101001', R_SCH = '40702810816540001234', "
                        "BIK = '046577321'");
        dm.db().execute("update RADUR set NAZNA = 'Оплата по счету № 58' where OPER = 'kp' and NAZNA = ''");
    }
};

} // namespace

TEST_F(SentMarkUi, TheListShowsWhenAnOrderWasSent)
{
    addDoc("kp", kDay, "1", 10000, {{"KLIEN", "K1"}, {"DVYG", kSent}});
    addDoc("kp", kDay, "2", 20000, {{"KLIEN", "K2"}});
    DocumentListWindow &l = openList();
    const DatasetModel *m = NamedChild<ListGrid>(&l, "g")->datasetModel();
    ASSERT_EQ(m->columnCount(), 10);
    const int sent = m->columnOf("DVYG_G");
    EXPECT_EQ(m->headerData(sent, Qt::Horizontal).toString(), "Выгружен");
    EXPECT_EQ(m->cellText(0, sent), "06.10.2015 09:30");
    EXPECT_EQ(m->cellText(1, sent), "");
}

// The card counts what it will write; the check box takes the sent orders too, after a question
// that names how many (default "Нет": nothing written); the list then shows the new marks.
TEST_F(SentMarkUi, ExportCardWritesWhatWasNotSentUnlessAskedAndAsksFirst)
{
    addDoc("kp", kDay, "1", 10000, {{"KLIEN", "K1"}, {"DVYG", kSent}});
    addDoc("kp", kDay, "2", 20000, {{"KLIEN", "K2"}});
    addDoc("kp", kDay, "3", 5000, {{"KLIEN", "K1"}, {"DVYG", kSent}});
    giveRequisites();
    InstallExchangeActions();
    struct Uninstall {
        ~Uninstall() { SetDocumentActionHandler(DocumentAction::ExportClientBank, {}); }
    } uninstall;
    DocumentListWindow &l = openList();
    const QString path = pf.filePath("buffer/klient_bank.txt");
    // The numbers of the orders in the file.
    const auto written = [&path] {
        QFile f(path);
        QStringList numbers;
        if (!f.open(QIODevice::ReadOnly))
            return QStringList{"<no file>"};
        QStringDecoder dec("windows-1251");
        for (const QString &line : QString(dec.decode(f.readAll())).split("\r\n"))
            if (line.startsWith("Номер="))
                numbers << line.mid(6);
        return numbers;
    };
    DialogScript script;

    // By default only order 2; the check box is reached from the keyboard.
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<ClientBankExportCard *>(r.dialog);
        ASSERT_NE(card, nullptr) << dialogTexts(r).toStdString();
        auto *all = NamedChild<FieldCheckBox>(card, "cALL");
        EXPECT_EQ(all->text(), "включая выгруженные");
        EXPECT_FALSE(all->isChecked());
        EXPECT_TRUE(all->focusPolicy() & Qt::TabFocus);
        EXPECT_EQ(NamedChild<QLabel>(card, "lMessage")->text(), "1  [п/п] на сумму 200-00 ");
        pressKey(card, Qt::Key_Return, Qt::ControlModifier);
    });
    script.expect(message("Выгружено 1  [п/п] на сумму 200-00 "));
    NamedChild<QAction>(&l, "miClientBank")->trigger();
    gui::closePopups();
    EXPECT_EQ(written(), QStringList{"2"});
    EXPECT_EQ(sentOf("1"), "06.10.2015 09:30:45");
    EXPECT_NE(sentOf("2"), "-");
    EXPECT_EQ(sentOf("3"), "06.10.2015 09:30:45");
    ASSERT_TRUE(q().locate("DOKU", "2"));
    EXPECT_EQ(grid()->datasetModel()->cellText(q().recNo(), grid()->datasetModel()->columnOf("DVYG_G")),
              db("select DVYG from RADUR where DOKU = '2'").toDateTime().toString("dd.MM.yyyy hh:mm"))
        << "the list shows the new mark";

    // With the check box: the question names the three sent orders; "Нет" writes nothing and
    // keeps the card open; "Да" writes all three.
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<ClientBankExportCard *>(r.dialog);
        ASSERT_NE(card, nullptr) << dialogTexts(r).toStdString();
        auto *all = NamedChild<FieldCheckBox>(card, "cALL");
        EXPECT_EQ(NamedChild<QLabel>(card, "lMessage")->text(), "0  [п/п] на сумму  ");
        all->setFocus();
        gui::press(all, Qt::Key_Space);
        EXPECT_TRUE(all->isChecked());
        EXPECT_EQ(NamedChild<QLabel>(card, "lMessage")->text(), "3  [п/п] на сумму 350-00 ");
        QFile::remove(path);
        NamedChild<QPushButton>(card, "bSave")->click();
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(QFile::exists(path)) << "\"Нет\" writes nothing";
        NamedChild<QPushButton>(card, "bSave")->click();
    });
    script.expect(question("Среди документов 3 уже выгружены.", "Выгрузить их снова?", false));
    script.expect(question("Среди документов 3 уже выгружены.", "Выгрузить их снова?", true));
    script.expect(message("Выгружено 3  [п/п] на сумму 350-00 "));
    EXPECT_EQ(ShowClientBankExport(&l, app, q()), QDialog::Accepted);
    EXPECT_EQ(written(), (QStringList{"1", "2", "3"}));
    EXPECT_NE(sentOf("1"), "06.10.2015 09:30:45") << "marked anew";
    EXPECT_EQ(sentOf("1"), sentOf("3"));
}

// Changing the amount, the client or the sub-account of a sent order asks first; "Нет" stores
// nothing and keeps the card open, "Да" stores the change and the order stays sent. Other fields
// and orders never sent are saved without the question.
TEST_F(SentMarkUi, ChangingWhatTheBankGotAsksFirst)
{
    dm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '51.01', 'Расчетный')");
    addDoc("kp", kDay, "1", 10000, {{"KLIEN", "K1"}, {"SCHET", "51.01"}, {"NAZNA", "Оплата"}, {"DVYG", kSent}});
    addDoc("kp", kDay, "2", 10000, {{"KLIEN", "K1"}, {"SCHET", "51.01"}, {"NAZNA", "Оплата"}});
    openList();
    const QString line1 = "Документ уже выгружен в банк 06.10.2015 09:30.";
    const struct {
        const char *what;
        std::function<void(PaymentOrderCard &, DialogScript &)> change;
        const char *column;
        const char *stored; // after "Да"
    } cases[] = {
        {"amount",
         [](PaymentOrderCard &c, DialogScript &) { gui::retype(NamedChild<CaptionedNumberEdit>(&c, "eSUMMA"), "150"); },
         "SUMMA", "150.00"},
        {"client",
         [](PaymentOrderCard &c, DialogScript &script) {
             script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K2"));
             auto *e = NamedChild<CaptionedEdit>(&c, "eKLIEN");
             e->setFocus();
             gui::press(e, Qt::Key_Insert);
         },
         "KLIEN", "K2"},
        {"sub-account",
         [](PaymentOrderCard &c, DialogScript &) {
             auto *e = NamedChild<CaptionedEdit>(&c, "eSCHET");
             e->setFocus();
             gui::press(e, Qt::Key_Delete);
         },
         "SCHET", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // "Нет": the card stays open, nothing stored; Esc leaves it.
        ASSERT_TRUE(q().locate("DOKU", "1"));
        {
            DialogScript script;
            script.expect([&](DialogService::Request &r) {
                auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
                ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
                k.change(*c, script);
                script.expect(question(line1, "Изменить?", false));
                pressKey(c, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_TRUE(c->isVisible());
                pressKey(c, Qt::Key_Escape);
            });
            key(Qt::Key_Return);
        }
        EXPECT_EQ(db("select SUMMA || '|' || KLIEN || '|' || SCHET from RADUR where DOKU = '1'").toString(),
                  "100.00|K1|51.01");

        // "Да": stored, still sent at the same time.
        ASSERT_TRUE(q().locate("DOKU", "1"));
        {
            DialogScript script;
            script.expect([&](DialogService::Request &r) {
                auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
                ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
                k.change(*c, script);
                script.expect(question(line1, "Изменить?", true));
                pressKey(c, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_FALSE(c->isVisible());
            });
            key(Qt::Key_Return);
        }
        EXPECT_EQ(db(QString("select cast(%1 as varchar(20)) from RADUR where DOKU = '1'").arg(k.column)).toString(),
                  k.stored);
        EXPECT_EQ(sentOf("1"), "06.10.2015 09:30:45");
        // Back as it was for the next case.
        dm.db().execute("update RADUR set SUMMA = 100, KLIEN = 'K1', SCHET = '51.01' where DOKU = '1'");
        RefreshDocumentList(q());

        // The order never sent: no question.
        ASSERT_TRUE(q().locate("DOKU", "2"));
        {
            DialogScript script;
            script.expect([&](DialogService::Request &r) {
                auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
                ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
                k.change(*c, script);
                pressKey(c, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_FALSE(c->isVisible());
            });
            key(Qt::Key_Return);
        }
        EXPECT_EQ(db(QString("select cast(%1 as varchar(20)) from RADUR where DOKU = '2'").arg(k.column)).toString(),
                  k.stored);
        dm.db().execute("update RADUR set SUMMA = 100, KLIEN = 'K1', SCHET = '51.01' where DOKU = '2'");
        RefreshDocumentList(q());
    }

    // The purpose of a sent order: no question.
    ASSERT_TRUE(q().locate("DOKU", "1"));
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
            ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
            gui::retype(NamedChild<CaptionedMemo>(c, "eNAZNA"), "Оплата по счету");
            pressKey(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_FALSE(c->isVisible());
        });
        key(Qt::Key_Return);
    }
    EXPECT_EQ(db("select NAZNA from RADUR where DOKU = '1'").toString(), "Оплата по счету");
    EXPECT_EQ(sentOf("1"), "06.10.2015 09:30:45");
}

// Deleting a sent order asks with its own question instead of "Удалить"; among selected documents
// each sent one is asked about after "Удалить \"выделенные\"", and "Нет" keeps it.
TEST_F(SentMarkUi, DeletingASentOrderAsksFirst)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}, {"DVYG", kSent}});
    addDoc("kp", kDay, "2", 100, {{"KLIEN", "K1"}});
    addDoc("kp", kDay, "3", 100, {{"KLIEN", "K1"}, {"DVYG", kSent}});
    openList();
    const QString line1 = "Документ уже выгружен в банк 06.10.2015 09:30.";
    DialogScript script;
    ASSERT_TRUE(q().locate("DOKU", "3"));
    grid()->selectRow(q().recNo());
    script.expect(question(line1, "Удалить?", false));
    key(Qt::Key_Delete);
    EXPECT_EQ(documentCount(), 3) << "\"Нет\" keeps it";
    script.expect(question(line1, "Удалить?", true));
    key(Qt::Key_Delete);
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(listed(), (QStringList{"1", "2"}));

    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(grid()->selectedRowNumbers().size(), 2);
    script.expect(message("Удалить \"выделенные\"", true));
    script.expect(question(line1, "Удалить?", false));
    key(Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList{"1"}) << "the sent one stays, the other is gone";
    EXPECT_EQ(documentCount(), 1);
}
