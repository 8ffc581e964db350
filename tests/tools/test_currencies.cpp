// The currency list: the base row made for an empty database, adding, changing and deleting with
// their refusals, the converter both ways, and the handing over to the settlement dialog.

#include "tests/support/database_fixture.h"
#include "tools/currencies.h"

using namespace biz;
using namespace biz::tools;

namespace {

// Starts each test without currency rows, so that what rows() returns was written by the test or
// by the list itself. rows() reads the table, not the list, so the tests can compare the two.
class CurrencyTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        data(QStringLiteral("Delete From SysIniS Where Index = '货币'"));
    }
    QList<QStringList> rows() {
        return queryRows(dataDb(), QStringLiteral("Select Name, Shape From SysIniS Where Index = '货币' Order By NoS"));
    }
    // Leaves the selection as it was when no name matches; with two rows of one name the last
    // would win, as the loop runs on.
    void selectName(CurrencyList& list, const QString& name) {
        for (int i = 0; i < list.currencies().size(); ++i)
            if (list.currencies()[i].name == name) list.select(i);
    }
};

// Takes the place of the settlement dialog: shown decides whether it accepts a currency, and name
// and rate keep what it was given.
class RecordingTarget : public SettlementCurrencyTarget {
public:
    bool shown = false;
    QString name;
    double rate = 0;
    bool takesCurrency() const override { return shown; }
    void chooseCurrency(const QString& n, double r) override { name = n, rate = r; }
};

TEST_F(CurrencyTest, AnEmptyDatabaseGetsTheBaseCurrencySelectedAndOnlyOnce) {
    CurrencyList list(dataDb());
    list.load();
    // The second load finds the row the first one made and must not add another.
    list.load();
    EXPECT_EQ(rows(), (QList<QStringList>{{QStringLiteral("人民币"), QStringLiteral("1")}}));
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(list.currencies(), (QList<Currency>{{QStringLiteral("人民币"), QStringLiteral("1")}}));
}

TEST_F(CurrencyTest, AddingTrimsTheNameAndRefusesDuplicatesAndLongNames) {
    CurrencyList list(dataDb());
    list.load();
    // The cases build on each other: the second is a duplicate because the first was stored
    // trimmed. A blank answer adds nothing and says nothing. 50 characters are still taken, 51 are
    // refused, and the quote in O'Brien must reach the table as it is.
    struct Case {
        QString answer;
        QString message;  // empty: added
    } cases[] = {
        {QStringLiteral("  美元  "), {}},
        {QStringLiteral("美元"), QStringLiteral("货币名称重复。")},
        {QStringLiteral(" 人民币"), QStringLiteral("货币名称重复。")},
        {QStringLiteral("   "), {}},
        {QString(51, QLatin1Char('x')), QStringLiteral("货币名称不能超过 50 个字符。")},
        {QString(50, QLatin1Char('y')), {}},
        {QStringLiteral("O'Brien"), {}},
    };
    for (const Case& c : cases) {
        ui().clear();
        ui().answerInput(c.answer);
        list.addCurrency();
        EXPECT_EQ(ui().messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.answer.toStdString();
    }
    EXPECT_EQ(rows(), (QList<QStringList>{{QStringLiteral("人民币"), QStringLiteral("1")},
                                          {QStringLiteral("美元"), QStringLiteral("1")},
                                          {QString(50, QLatin1Char('y')), QStringLiteral("1")},
                                          {QStringLiteral("O'Brien"), QStringLiteral("1")}}));
    EXPECT_EQ(list.currencies().last().name, QStringLiteral("O'Brien"));
    // Four rows, and the one added last is selected: index 3.
    EXPECT_EQ(list.selected(), 3);
}

TEST_F(CurrencyTest, ChangingARateStoresItsNumberAndRefusesTheRest) {
    CurrencyList list(dataDb());
    list.load();
    ui().answerInput(QStringLiteral("美元"));
    list.addCurrency();
    // changeRate works on the selected row, which is the one just added. The number at the start
    // of the answer counts: 7.10元 is stored as 7.1, while abc holds no number and is refused like
    // zero. Refused and cancelled answers leave 6.8 stored.
    struct Case {
        QString answer;
        bool cancel;
        QString message;
        QString stored;
    } cases[] = {
        {QStringLiteral("6.8"), false, {}, QStringLiteral("6.8")},
        {QStringLiteral("0"), false, QStringLiteral("汇率不能小于等于零。"), QStringLiteral("6.8")},
        {QStringLiteral("-1"), false, QStringLiteral("汇率不能小于等于零。"), QStringLiteral("6.8")},
        {QStringLiteral("abc"), false, QStringLiteral("汇率不能小于等于零。"), QStringLiteral("6.8")},
        {QString(), true, {}, QStringLiteral("6.8")},
        {QStringLiteral("7.10元"), false, {}, QStringLiteral("7.1")},
    };
    for (const Case& c : cases) {
        ui().clear();
        if (c.cancel) ui().cancelInput();
        else ui().answerInput(c.answer);
        list.changeRate();
        EXPECT_EQ(ui().messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.answer.toStdString();
        EXPECT_EQ(rows().last(), (QStringList{QStringLiteral("美元"), c.stored})) << c.answer.toStdString();
        EXPECT_EQ(list.currencies().last().rate, c.stored);
    }
    // The prompt shows the stored rate.
    EXPECT_EQ(ui().inputs().last().prompt, QStringLiteral("请输入货币 美元 的汇率"));
    // 6.8, although the table holds 7.1 by now: the last question was asked before its answer was
    // stored.
    EXPECT_EQ(ui().inputs().last().defaultText, QStringLiteral("6.8"));

    // The base currency is neither changed nor deleted, and asks nothing.
    ui().clear();
    list.select(0);
    list.changeRate();
    list.deleteCurrency();
    EXPECT_EQ(ui().messageTexts(), (QStringList{QStringLiteral("人民币不能修改。"), QStringLiteral("人民币不能删除。")}));
    EXPECT_TRUE(ui().inputs().isEmpty());

    list.select(1);
    list.deleteCurrency();
    EXPECT_EQ(rows(), (QList<QStringList>{{QStringLiteral("人民币"), QStringLiteral("1")}}));
    // The deleted row was the selected one, so the selection goes back to the base row.
    EXPECT_EQ(list.selected(), 0);
}

TEST_F(CurrencyTest, ConvertingGoesBothWaysAndNeedsBothRows) {
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '人民币', '1')"));
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '美元', '6.8元')"));
    // The amount is multiplied by the rate of the first currency and divided by that of the
    // second: 100 * 6.8 / 1 = 680, and 1 * 1 / 6.8 = 0.147058823529412, to 15 digits. The stored
    // rate 6.8元 counts as 6.8. A name without a row gives no result, also when it contains quotes.
    struct Case {
        QString amount, from, to;
        std::optional<QString> result;
    } cases[] = {
        {QStringLiteral("100"), QStringLiteral("美元"), QStringLiteral("人民币"), QStringLiteral("680")},
        {QStringLiteral("680"), QStringLiteral("人民币"), QStringLiteral("美元"), QStringLiteral("100")},
        {QStringLiteral("1"), QStringLiteral("人民币"), QStringLiteral("美元"), QStringLiteral("0.147058823529412")},
        {QStringLiteral("100"), QStringLiteral("欧元"), QStringLiteral("人民币"), std::nullopt},
        {QStringLiteral("100"), QStringLiteral("美元"), QStringLiteral("x' Or ''='"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertAmount(dataDb(), c.amount, c.from, c.to), c.result) << c.amount.toStdString() << c.from.toStdString();
    // The leading number is kept and written in its short form; text without one gives 0.
    EXPECT_EQ(amountText(QStringLiteral("12.50abc")), QStringLiteral("12.5"));
    EXPECT_EQ(amountText(QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(amountText(QStringLiteral("3.")), QStringLiteral("3"));
}

TEST_F(CurrencyTest, ADoubleClickHandsTheCurrencyOverOnlyWhenTheDialogTakesIt) {
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '人民币', '1')"));
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '美元', '6.8')"));
    CurrencyList list(dataDb());
    list.load();
    selectName(list, QStringLiteral("美元"));
    RecordingTarget target;
    // No target and a target that does not take a currency both give false, and the second must
    // not be written to.
    EXPECT_FALSE(list.handOver(nullptr));
    EXPECT_FALSE(list.handOver(&target));
    EXPECT_TRUE(target.name.isEmpty());
    target.shown = true;
    EXPECT_TRUE(list.handOver(&target));
    EXPECT_EQ(target.name, QStringLiteral("美元"));
    EXPECT_DOUBLE_EQ(target.rate, 6.8);
}

}  // namespace
