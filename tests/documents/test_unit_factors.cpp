// Unit factors: the arithmetic of formulas, and the factors of a goods item's units worked out
// through the units they name.

#include "dao/dao.h"
#include "data/upgrade.h"
#include "documents/unit_factor_table.h"
#include "documents/unit_factors.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>

using runtime::Variant;
namespace msg = biz::unitmsg;

namespace {

dao::Database& business() { return *testsupport::session().data().businessDatabase(); }

// A factor as text for comparison: numbers in full precision, messages as they are.
std::string show(const Variant& v) {
    if (v.isString()) return v.rawString().toStdString();
    return QString::number(v.rawNumber(), 'g', 17).toStdString();
}
std::string number(double d) { return QString::number(d, 'g', 17).toStdString(); }

}  // namespace

TEST(EvaluateFormula, ArithmeticChecksAndFailures) {
    struct Case {
        const char* expression;
        std::string expected;
    } cases[] = {
        {"12", number(12)},
        {"(2+3)*4", number(20)},
        {"10-2*3", number(4)},
        {"8/2/2", number(2)},
        {"2*3/4", number(1.5)},
        {"((1+2)*3)", number(9)},
        {"1.5*2", number(3)},
        {" 12 * 2", number(24)},               // blanks inside an operand are skipped
        {"0.1*3", number(0.3)},                // a product is rounded to 15 digits...
        {"0.1+0.2", number(0.1 + 0.2)},        // ...the final sum is not
        {"-5", number(0)},                     // a leading operator is read as an operand of 0
        {"-5+3", number(3)},
        {"(2+3", msg::kParentheses.toStdString()},
        {")2+3(", number(3)},                  // only the counts of parentheses are compared
        {"2*-3", msg::kAdjacentOperators.toStdString()},
        {"2--3", msg::kAdjacentOperators.toStdString()},
        {"1/0", msg::kInvalid.toStdString()},
        {"(1/0)+1", msg::kInvalid.toStdString()},
        {"(2*-3)", msg::kAdjacentOperators.toStdString()},
        {"", msg::kInvalid.toStdString()},
        {"()", msg::kInvalid.toStdString()},
        {"2*", msg::kInvalid.toStdString()},   // a missing last operand
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(biz::EvaluateFormula(QString::fromUtf8(c.expression))), c.expected) << c.expression;
}

class UnitFactorTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // the unit formula column, as every start-up makes it
        struct Unit {
            const char* name;
            const char* formula;
        } units[] = {
            {"个", "1"},        {"打", " 1 "},       {"盒", "6"},            {"箱", "12*盒"},   {"件", "2*箱"},
            {"包", "(盒+2)*3"}, {"半", "盒/4"},      {"逗", "3,5"},          {"缺", "2*无此单位"}, {"链", "缺*2"},
            {"零", "0"},        {"用零", "5*零"},    {"空", ""},             {"环甲", "环乙*2"}, {"环乙", "环丙+1"},
            {"环丙", "环甲"},   {"自", "(自+1)"},    {"用环", "3*环甲"},      {"括", "(盒"},
        };
        for (const Unit& u : units)
            data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values('G1',?,?)"), QList<runtime::Variant>({QString::fromUtf8(u.name), QString::fromUtf8(u.formula)}));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values('G2','盒','10')"));
        // A second row of a goods item's unit, right after the first or further on, does not count.
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values('G2','盒','11')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17) Values('G1','无公式')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318) Values('G1','盒','99')"));
    }
};

TEST_F(UnitFactorTest, FactorsThroughNamedUnits) {
    const auto unknown = [](const char* name) { return (msg::kUnknownUnit + QString::fromUtf8(name)).toStdString(); };
    const auto cycle = [](const char* name) { return (msg::kCycle + QString::fromUtf8(name)).toStdString(); };
    struct Case {
        const char* goods;
        const char* unit;
        std::string expected;
    } cases[] = {
        {"G1", "个", number(1)},
        {"G1", "打", number(1)},                 // "1" with blanks around it
        {"G1", "盒", number(6)},
        {"G1", "箱", number(72)},                // nested: 12 boxes of 6
        {"G1", "件", number(144)},               // two levels down
        {"G1", "包", number(24)},                // a unit inside parentheses
        {"G1", "半", number(1.5)},
        {"G2", "盒", number(10)},                // units belong to their goods item
        {"G2", "箱", unknown("箱")},
        {"G1", "不存在", unknown("不存在")},
        {"G1", "缺", unknown("无此单位")},       // the innermost failure is passed up
        {"G1", "链", unknown("无此单位")},
        {"G1", "逗", msg::kComma.toStdString()},
        {"G1", "零", number(0)},
        {"G1", "用零", number(0)},               // a referenced factor of 0 makes the factor 0
        {"G1", "空", msg::kInvalid.toStdString()},
        {"G1", "无公式", msg::kInvalid.toStdString()},
        {"G1", "括", msg::kParentheses.toStdString()},
        {"G1", "环甲", cycle("环甲")},           // a cycle through three units ends with a message
        {"G1", "用环", cycle("环甲")},
        {"G1", "自", cycle("自")},
        {"G1", "O'Brien", unknown("O'Brien")},  // an apostrophe in a name is quoted, not an error
    };
    // The table read once answers as the lookups do; so does one read for a few units (件 names
    // 箱, which names 盒), for those, for the units they lead to and for any other unit asked.
    const biz::UnitFactorTable table(dataDb());
    const biz::UnitFactorTable some(dataDb(), {QStringLiteral("件"), QStringLiteral("链"), QStringLiteral("用环"),
                                               QStringLiteral("逗"), QStringLiteral("自"), QStringLiteral("没有")});
    for (const Case& c : cases) {
        EXPECT_EQ(show(biz::GetUnitFactor(business(), QString::fromUtf8(c.goods), QString::fromUtf8(c.unit))), c.expected)
            << c.goods << " " << c.unit;
        EXPECT_EQ(show(table.factor(QString::fromUtf8(c.goods), QString::fromUtf8(c.unit))), c.expected)
            << "table: " << c.goods << " " << c.unit;
        EXPECT_EQ(show(some.factor(QString::fromUtf8(c.goods), QString::fromUtf8(c.unit))), c.expected)
            << "some: " << c.goods << " " << c.unit;
    }
}

TEST_F(UnitFactorTest, FactorValueIsANumberOrATypeMismatch) {
    EXPECT_EQ(biz::GetUnitFactorValue(business(), QStringLiteral("G1"), QStringLiteral("箱")), 72);
    try {
        biz::GetUnitFactorValue(business(), QStringLiteral("G1"), QStringLiteral("逗"));
        FAIL() << "a message is no number";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}
