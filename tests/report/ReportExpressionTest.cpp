// Expressions as a template prints them: one table of expressions and their printed texts,
// one of faults and their messages.

#include "ReportTestUtil.h"

#include "report/Expression.h"
#include "report/ReportError.h"

#include "ground/Value.h"

#include <QDate>

using namespace report;
using namespace reporttest;

namespace
{

// One row of the table. The texts are UTF-8 bytes that the test decodes, and `format` stands for
// the text object's own display format, empty when the value prints in its default form.
struct Case {
    const char *expression;
    const char *format;
    const char *printed;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as `Case`. It makes a failing case show its expression instead of a raw dump of the
// struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.expression;
}

// Each test builds its own copy, so nothing set on one engine carries over to another case. The
// expected texts in both tables depend on these rows and variables; changing a value here means
// recalculating them.
class ExpressionEngine
{
public:
    ExpressionEngine()
    {
        table.setFields({"NAME", "SUMMA", "N", "D", "X", "E", "DT"});
        // Money is given in kopecks, so 123456 prints as 1234,56. This is the current row that
        // plain field references read, and its empty E supplies the NULL cases.
        table.addRow({QStringLiteral("O'Brien"), QVariant::fromValue(Money(123456)), 7, QDate(2015, 10, 5), 2.5,
                      QVariant(), QDateTime(QDate(2015, 10, 5), QTime(14, 3, 9))});
        // The second row makes totals differ from the current row: SUMMA adds up to 123456 + 10000
        // = 133456 kopecks, or 1334,56, and N averages (7 + 3) / 2 = 5.
        table.addRow({QStringLiteral("Второй"), QVariant::fromValue(Money(10000)), 3, QDate(2015, 10, 6), 0.5,
                      QVariant(), QVariant()});
        engine.setSource(QStringLiteral("frxT"), &table);
        // A variable's text is parsed as an expression, so plain text has to be turned into a
        // quoted literal first. Without that, the apostrophe in the name would open a string.
        engine.setVariable(QStringLiteral("VTEXT"), textLiteral(QStringLiteral("Д'Артаньян")));
        engine.setVariable(QStringLiteral("VNUM"), QStringLiteral("0"));
        // Refers to another variable, so evaluating it needs a nested lookup: 1234,56 + 0 stays
        // 1234,56.
        engine.setVariable(QStringLiteral("VSUM"), QStringLiteral("frxT.\"SUMMA\" + VNUM"));
        // BAD and SELF are broken on purpose. Setting them must not throw, because every test
        // using this fixture would then fail in the constructor; the fault appears when an
        // expression uses them.
        engine.setVariable(QStringLiteral("BAD"), QStringLiteral("1 +"));
        engine.setVariable(QStringLiteral("SELF"), QStringLiteral("SELF + 1"));
        // QString::number writes a decimal point and six significant digits by default, which is
        // why the expected text is 1234.56 here while the engine's own output has a comma. With no
        // argument, args.value(0) yields an invalid QVariant rather than reading out of range.
        engine.registerFunction(QStringLiteral("VeskSummaString"), [](const QVariantList &args) {
            return QVariant(QStringLiteral("слова ") + QString::number(value::toDouble(args.value(0))));
        });
        // A fixed clock keeps the expected text of Date the same on whatever day the tests run.
        engine.setNow(QDateTime(QDate(2015, 10, 5), QTime(9, 30)));
    }
    // Declared before the engine, which is given its address: members are destroyed in reverse
    // order, so the table outlives the engine.
    TableSource table;
    Engine engine;
};

class ExpressionTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(ExpressionTable, PrintsItsValue)
{
    ExpressionEngine e;
    const Case &c = GetParam();
    EXPECT_EQ(printed(e.engine, QString::fromUtf8(c.expression), QString::fromUtf8(c.format)),
              QString::fromUtf8(c.printed));
}

// Some results pin down less obvious rules. Round takes halves to the even neighbour (2.5 gives 2,
// 3.5 gives 4), yet FormatFloat turns 2.675 into 2,68. Copy counts from 1, so positions 2 to 4 of
// 'Платеж' are 'лат'; a start of 0 still gives 'ab' and a start past the end gives an empty text.
// GoogleTest numbers the cases by position, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Values, ExpressionTable,
    ::testing::Values(
        // Numbers: integers stay integers, money stays exact kopecks, division gives a fraction.
        Case{"1 + 2 * 3", "", "7"}, Case{"(1 + 2) * 3", "", "9"}, Case{"7 / 2", "", "3,5"}, Case{"7 div 2", "", "3"},
        Case{"7 mod 2", "", "1"}, Case{"-frxT.\"SUMMA\"", "", "-1234,56"}, Case{"frxT.\"SUMMA\"", "", "1234,56"},
        Case{"frxT.\"SUMMA\" * 2", "", "2469,12"}, Case{"frxT.\"SUMMA\" + 0.01", "", "1234,57"},
        Case{"frxT.\"SUMMA\" - frxT.\"SUMMA\"", "", "0,00"}, Case{"frxT.\"X\" * 2", "", "5"},
        Case{"Round(2.5)", "", "2"}, Case{"Round(3.5)", "", "4"}, Case{"Abs(-frxT.\"SUMMA\")", "", "1234,56"},
        Case{"IntToStr(7.9)", "", "7"}, Case{"StrToFloat('1,5') * 2", "", "3"},
        // Texts: '+' joins, a doubled quote is a quote.
        Case{"'a' + 'b'", "", "ab"}, Case{"'Итого: ' + 5", "", "Итого: 5"}, Case{"'a''b'", "", "a'b"},
        Case{"Trim('  x  ')", "", "x"}, Case{"TrimLeft('  x ')", "", "x "}, Case{"Copy('Платеж', 2, 3)", "", "лат"},
        Case{"Copy('abc', 5, 2)", "", ""}, Case{"Copy('abc', 0, 2)", "", "ab"}, Case{"Pos('ж', 'Платеж')", "", "6"},
        Case{"Length('Платеж')", "", "6"}, Case{"UpperCase('абв')", "", "АБВ"}, Case{"LowerCase('АБВ')", "", "абв"},
        // Fields: source and field names in any case, quoted or not; NULL is empty or zero.
        Case{"FRXT.\"Name\"", "", "O'Brien"}, Case{"frxT.summa", "", "1234,56"}, Case{"frxT.\"E\"", "", ""},
        Case{"frxT.\"E\" + 1", "", "1"}, Case{"IIF(frxT.\"E\" = '', 'пусто', 'есть')", "", "пусто"},
        Case{"frxT.\"DT\"", "", "05.10.2015 14:03:09"}, Case{"frxT.\"D\"", "", "05.10.2015"},
        Case{"frxT.\"D\" + 1", "", "06.10.2015"}, Case{"frxT.\"D\" - frxT.\"D\"", "", "0"},
        // Comparisons and logic; 'or' and 'and' stop as soon as the answer is known.
        Case{"IIF(frxT.\"N\" > 5, 'много', 'мало')", "", "много"}, Case{"1 < 2", "", "True"},
        Case{"not (1 = 2) and (2 <> 3)", "", "True"}, Case{"1 = 1 or 1 / 0 = 1", "", "True"},
        Case{"'10' = 10", "", "True"}, Case{"'abc' < 'abd'", "", "True"}, Case{"frxT.\"SUMMA\" = 1234.56", "", "True"},
        Case{"frxT.\"D\" < frxT.\"DT\"", "", "True"},
        // Formats: in FormatFloat/FormatDateTime and on the text object.
        Case{"FormatFloat('# ##0.00', frxT.\"SUMMA\")", "", "1 234,56"}, Case{"FormatFloat('0.00', 2.675)", "", "2,68"},
        Case{"FormatDateTime('dd.mm.yy', frxT.\"D\")", "", "05.10.15"},
        Case{"FormatDateTime('d mmmm yyyy', frxT.\"D\")", "", "5 октября 2015"},
        Case{"FormatDateTime('dd.mm.yyyy', '05.10.2015')", "", "05.10.2015"},
        Case{"frxT.\"SUMMA\"", "# ##0.00", "1 234,56"}, Case{"frxT.\"D\"", "dd.mm.yy", "05.10.15"},
        Case{"frxT.\"N\"", "000", "007"},
        // Variables hold expressions; texts arrive as literals, quotes and all.
        Case{"VTEXT", "", "Д'Артаньян"}, Case{"vtext", "", "Д'Артаньян"}, Case{"VNUM + 1", "", "1"},
        Case{"VSUM", "", "1234,56"},
        // User functions by name in any case.
        Case{"vesksummastring(frxT.\"SUMMA\")", "", "слова 1234.56"}, Case{"VESKSUMMASTRING(100)", "", "слова 100"},
        // Outside a data block a field reads the source's current row; totals run over all rows.
        Case{"SUM(frxT.\"SUMMA\")", "", "1334,56"}, Case{"COUNT(frxT)", "", "2"}, Case{"MAX(frxT.\"N\")", "", "7"},
        Case{"MIN(frxT.\"D\")", "", "05.10.2015"}, Case{"AVG(frxT.\"N\")", "", "5"},
        // Built-in values.
        Case{"Page", "", "1"}, Case{"'Стр. ' + Page + ' из ' + TotalPages#", "", "Стр. 1 из 1"},
        Case{"Date", "", "05.10.2015"}, Case{"TotalPages - 1", "", "0"}));

// An expression that must fail, with the fragment its error has to contain.
struct Fault {
    const char *expression;
    const char *message; // part of the message
};

void PrintTo(const Fault &c, std::ostream *os)
{
    *os << c.expression;
}

class ExpressionFaults : public ::testing::TestWithParam<Fault>
{
};

// An exception of another type is not caught here and GoogleTest reports it as a failure, so every
// fault has to surface as ReportError.
TEST_P(ExpressionFaults, AreTheEnginesMessageWithThePlace)
{
    ExpressionEngine e;
    const Fault &c = GetParam();
    try {
        printed(e.engine, QString::fromUtf8(c.expression));
        // Reached only when nothing was thrown; without it, an expression that wrongly succeeds
        // would pass unnoticed.
        FAIL() << "no error for " << c.expression;
    } catch (const ReportError &err) {
        EXPECT_TRUE(err.message().contains(QString::fromUtf8(c.message))) << err.message().toStdString();
        // The message must open with the template name and line, so the place comes before the
        // explanation.
        EXPECT_TRUE(err.message().startsWith(QStringLiteral("test.fr3, строка 1"))) << err.message().toStdString();
    }
}

// Division by zero fails here, while `1 = 1 or 1 / 0 = 1` in the other table succeeds because its
// right side is never evaluated. Faults inside a variable carry the variable's name, and a
// self-reference must end in a message rather than endless recursion.
INSTANTIATE_TEST_SUITE_P(
    Messages, ExpressionFaults,
    ::testing::Values(Fault{"frxT.\"NOPE\"", "Неизвестное поле frxT.\"NOPE\""},
                      Fault{"frxNOPE.\"X\"", "Неизвестный источник данных frxNOPE"},
                      Fault{"NOVAR", "Неизвестная переменная NOVAR"}, Fault{"NoFunc(1)", "Неизвестная функция NoFunc"},
                      Fault{"IIF(1, 2)", "Функции IIF нужно аргументов: 3, а дано 2"},
                      Fault{"1 +", "выражение оборвано"}, Fault{"'abc", "текст не закрыт кавычкой"},
                      Fault{"(1 + 2", "ожидается «)»"}, Fault{"1 2", "лишнее «2»"}, Fault{"1 / 0", "Деление на ноль"},
                      Fault{"'a' - 1", "не применимо"}, Fault{"SUM(SUM(frxT.\"N\"))", "не может содержать другой итог"},
                      Fault{"SUM(frxT.\"N\", nowhere)", "не является именем данных"},
                      Fault{"StrToFloat('abc')", "«abc» не является числом"},
                      Fault{"BAD", "Переменная BAD: Ошибка в выражении"},
                      Fault{"SELF", "Переменная SELF ссылается сама на себя"}));

TEST(Expressions, AnUnknownNameIsFoundBeforeAnyRowIsRead)
{
    // A source that counts its reads: binding must refuse the template without touching it.
    struct Counting : TableSource {
        // Mutable because the overridden `value` is const but still has to count.
        mutable int reads = 0;
        QVariant value(int row, int field) const override
        {
            ++reads;
            return TableSource::value(row, field);
        }
    } src;
    src.setFields({"A"});
    for (int i = 0; i < 100; ++i)
        src.addRow({i});
    Engine engine;
    engine.setSource(QStringLiteral("frxS"), &src);
    // The valid field A stands before the unknown B, so an engine that read values while still
    // resolving names would already have raised the counter by the time it met B.
    const Template t = templ(QStringLiteral("<report><data source=\"frxS\"><masterData height=\"5\">"
                                            "<text width=\"20\" height=\"5\">[frxS.\"A\"]</text>"
                                            "<text width=\"20\" height=\"5\" left=\"20\">[frxS.\"B\"]</text>"
                                            "</masterData></data></report>"));
    EXPECT_THROW(engine.prepare(t), ReportError);
    EXPECT_EQ(src.reads, 0);
}

// The fixture also holds BAD and SELF, so this fails if the engine checks all variables up front
// instead of those an expression uses.
TEST(Expressions, UnusedBrokenVariablesDoNotMatter)
{
    ExpressionEngine e;
    EXPECT_EQ(printed(e.engine, QStringLiteral("VNUM")), QStringLiteral("0"));
}

// The last case shows both steps: two quotes double to four, and the enclosing pair makes six. An
// empty text still gives a valid literal of two quotes.
TEST(Expressions, TextLiteralDoublesQuotes)
{
    EXPECT_EQ(textLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(textLiteral(QString()), QStringLiteral("''"));
    EXPECT_EQ(textLiteral(QStringLiteral("''")), QStringLiteral("''''''"));
}

TEST(Expressions, UserFunctionExceptionsBecomeMessages)
{
    Engine engine;
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void. The std::runtime_error must reach the caller as a ReportError that names the function
    // and keeps the original text.
    engine.registerFunction(QStringLiteral("Boom"),
                            [](const QVariantList &) -> QVariant { throw std::runtime_error("сломалось"); });
    try {
        printed(engine, QStringLiteral("Boom()"));
        FAIL();
    } catch (const ReportError &err) {
        EXPECT_TRUE(err.message().contains(QStringLiteral("Функция Boom: сломалось"))) << err.message().toStdString();
    }
}

} // namespace
