// The protocol the field checks share: the chain (first caption that matches, literal or by field
// code; unmatched captions and undecided rules leave the caller's preset), the number
// rules, and an error that ends a check (logged, its transaction rolled back,
// passed on to the caller).

#include "documents/check_numbers.h"
#include "documents/field_check_steps.h"
#include "tests/documents/field_check_fixture.h"
#include "tests/support/fresh_session.h"

#include <cmath>
#include <limits>

using namespace biz;

namespace {

class ProtocolTest : public FieldCheckTest {
protected:
    void SetUp() override {
        FieldCheckTest::SetUp();
        if (HasFatalFailure()) return;
        startTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000042"));
        // A chain of this test's own in the place of the kind's.
        const CheckChain chain = {{lit("职员名称"), checkStaffRow}, {lit("开单日期"), {}}};
        FieldCheckRegistry& checks = testsupport::session().documents().fieldChecks();
        checks.add(biz::TaskKindId::PurchaseDocument, [this, chain](biz::DocumentSession& docs, CheckVerdict preset, const QString& oldValue) {
            return runFieldCheck(biz::taskKind(biz::TaskKindId::PurchaseDocument), chain, docs, editor, preset, oldValue);
        });
    }

    // Runs a chain of this test's own on the bar's current row.
    qint16 run(const CheckChain& chain, qint16 preset, const QString& oldValue = QString()) {
        const CheckResult check = runFieldCheck(biz::taskKind(biz::TaskKindId::None), chain, testsupport::session().documents(), editor,
                                                preset == -1 ? CheckVerdict::Refused : CheckVerdict::Accepted, oldValue);
        check.passOnError();
        return check.refused() ? -1 : 0;
    }
};

}  // namespace

TEST_F(ProtocolTest, UnmatchedCaptionsKeepTheCallersPreset) {
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("当前单据号: JHD00000042"));
    fillBar({{"金额", "30"}, {"开单日期", "2004-02-29"}});

    // A text edit of a computed row no rule names: refused silently, the old value back.
    auto out = commitCode("T71", QStringLiteral("99"));
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(atCode("T71"), QStringLiteral("30"));
    // The same row edited in a date picker (preset 0): the new value stands.
    out = commitCode("T71", QStringLiteral("31"), Editor::Date);
    EXPECT_EQ(out.reject, 0);
    EXPECT_EQ(atCode("T71"), QStringLiteral("31"));
    // A rule that decides nothing (开单日期) behaves the same way for both editors.
    out = commit("开单日期", QStringLiteral("2004-03-01"), Editor::Date);
    EXPECT_EQ(out.reject, 0);
    EXPECT_EQ(at("开单日期"), QStringLiteral("2004-03-01"));
    out = commit("开单日期", QStringLiteral("乱写"));
    EXPECT_EQ(out.reject, -1);
    EXPECT_EQ(at("开单日期"), QStringLiteral("2004-03-01"));
    EXPECT_EQ(message(), QStringLiteral("当前单据号: JHD00000042"));
}

TEST_F(ProtocolTest, TheFirstRuleWhoseCaptionMatchesRunsAndCodeKeysUseTheDictionary) {
    QStringList ran;
    const auto mark = [&ran](const char* name, qint16 verdict) {
        return [&ran, name, verdict](FieldCheckCall& c) {
            ran << QString::fromUtf8(name);
            c.verdict = verdict == -1 ? CheckVerdict::Refused : CheckVerdict::Accepted;
        };
    };
    const CheckChain chain = {{lit("税率"), mark("first", 0)},
                              {codeKey("T19"), mark("second", -1)},  // the dictionary's 税率: never reached
                              {codeKey("T16"), mark("barcode", 0)},
                              {lit("零售价"), {}}};
    goTo(rowOf(QStringLiteral("税率")));
    EXPECT_EQ(run(chain, -1), 0);
    EXPECT_EQ(ran, QStringList{QStringLiteral("first")});

    goTo(rowOf(QStringLiteral("条形码")));
    EXPECT_EQ(run(chain, -1), 0);
    EXPECT_EQ(ran.last(), QStringLiteral("barcode"));

    // A rule without a step stops the chain undecided; captions are compared trimmed.
    const int retail = rowOf(QStringLiteral("零售价"));
    rows().setText(retail, 0, QStringLiteral(" 零售价 "));
    goTo(retail);
    EXPECT_EQ(run(chain, -1), -1);
    EXPECT_EQ(run(chain, 0), 0);
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(ProtocolTest, ListTestAnEmptyListAndAReaderCode) {
    // 职员名称: the staff list; an empty list leaves the preset whatever the value.
    struct Case {
        QStringList items;
        qint16 preset;
        const char* value;
        qint16 expected;
        bool message;
    };
    const Case cases[] = {
        {{QStringLiteral("张三")}, -1, "张三", 0, false},
        {{QStringLiteral("张三")}, -1, "李四", -1, true},
        {{QStringLiteral("张三")}, 0, "李四", -1, true},  // a reader code is refused all the same
        {{}, -1, "李四", -1, true},                         // empty list after a list edit: refused
        {{}, 0, "李四", 0, false},                          // empty list after a reader code: stands
    };
    const int row = rowOf(QStringLiteral("职员名称"));
    for (const Case& c : cases) {
        testsupport::session().workspace().propertyBar().setMessage(QString());
        goTo(row);
        editor.items = c.items;
        rows().setValueAt(row, QString::fromUtf8(c.value));
        EXPECT_EQ(checked(c.preset, QString()).reject, c.expected) << c.value << " preset " << c.preset;
        EXPECT_EQ(message(), c.message ? QStringLiteral("错误！职员名称非法，请重新录入。") : QString()) << c.value;
    }
}

TEST(CheckNumbers, ValStrictNumberAndTextForm) {
    using namespace biz::checks;
    struct ValCase {
        const char* text;
        double val;
        bool strict;  // StrictNumber reads it
    };
    const ValCase cases[] = {
        {"12abc", 12, false}, {"", 0, false},   {".17", 0.17, true},  {"1.5 公斤", 1.5, false},
        {"abc", 0, false},    {" 10 ", 10, true}, {"-0.01", -0.01, true}, {"1e3", 1000, true},
    };
    for (const ValCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_DOUBLE_EQ(Val(text), c.val) << c.text;
        EXPECT_EQ(isStrictNumber(text), c.strict) << c.text;
        if (c.strict) EXPECT_DOUBLE_EQ(StrictNumber(text), c.val) << c.text;
        else {
            try {
                StrictNumber(text);
                ADD_FAILURE() << c.text << " read strictly";
            } catch (const runtime::RuntimeError& e) {
                EXPECT_EQ(e.number(), 13) << c.text;
            }
        }
    }

    EXPECT_EQ(NumberText(Div(1, 3)), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(NumberText(Mul(10, 1.17)), QStringLiteral("11.7"));
    EXPECT_EQ(NumberText(Mul(11.7, 3)), QStringLiteral("35.1"));
    EXPECT_EQ(NumberText(Div(11.7, 1.17)), QStringLiteral("10"));
    EXPECT_EQ(NumberText(0.17), QStringLiteral("0.17"));
    EXPECT_EQ(asNumberText(QStringLiteral("0012.50")), QStringLiteral("12.5"));
    EXPECT_EQ(asNumberText(QStringLiteral("螺丝")), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(throughText(Div(1, 3)), 0.333333333333333);

    // Never inf or NaN: the runtime's errors instead.
    const auto error = [](auto f) {
        try {
            f();
        } catch (const runtime::RuntimeError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(error([] { Div(1, 0); }), 11);
    EXPECT_EQ(error([] { Div(0, 0); }), 6);
    EXPECT_EQ(error([] { Mul(std::numeric_limits<double>::max(), 10); }), 6);
}

TEST_F(ProtocolTest, AnErrorEndsTheCheckIsLoggedRollsBackAndReachesTheCaller) {
    goTo(rowOf(QStringLiteral("进价")));
    rows().setValueAt(rows().currentRow(), QStringLiteral("10"));
    const CheckChain chain = {{lit("进价"), [](FieldCheckCall& c) {
                                   c.accept();
                                   dao::Transaction t(*testsupport::session().data().businessDatabase());
                                   testsupport::session().data().businessDatabase()->Execute(QStringLiteral("Update Shang1Pin3 Set T59 = 99 Where T5 = 'G001'"));
                                   checks::StrictNumber(QString());  // 13: the rest never happens
                                   c.verdict = CheckVerdict::Refused;
                                   t.commit();
                               }}};
    const CheckResult check = runFieldCheck(biz::taskKind(biz::TaskKindId::PurchaseDocument), chain, testsupport::session().documents(), editor, CheckVerdict::Refused, QString());
    try {
        check.passOnError();
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(check.verdict, CheckVerdict::Accepted);  // as far as the check had set it
    EXPECT_EQ(checkErrorLogText(biz::taskKind(biz::TaskKindId::PurchaseDocument), QStringLiteral("进价"), 13),
              QStringLiteral("字段检查中止：购进制单 “进价” 错误 13"));
    EXPECT_TRUE(loggedActions().contains(QStringLiteral("字段检查中止：购进制单 “进价” 错误 13"))) << loggedActions().join('|').toStdString();
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T59 From Shang1Pin3 Where T5 = 'G001'")),
              (QList<QStringList>{{QStringLiteral("10")}}));
}
