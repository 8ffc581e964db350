// Defaults of a new document or line, and the department list of a staff member.

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/field_dictionary.h"
#include "documents/doc_defaults.h"
#include "tests/support/fresh_session.h"
#include "tests/documents/property_bar_fixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace proptest;

namespace {

// Fills property bar rows with FillDocumentDefaults and compares the values left in them, then
// asks StaffDepartments directly. SetUp puts down one staff row and four departments and makes
// 9001 the user, so the expected names, departments and numbers come from those rows. Each test
// sets the task kind or user it needs, loads rows, fills them once and reads them back in the same
// order.
class DefaultsTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        if (HasFatalFailure()) return;
        // With no dictionary row under either column, T8888 is an unknown code, and its row is
        // expected to keep its value.
        sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T8888' Or Name = 'T8888'"));
        data(QStringLiteral("Delete From Bu4Men2"));
        data(QStringLiteral("Delete From Zhi2Yuan2 Where T20 = '9001' Or T20 = '9002'"));
        data(QStringLiteral("Insert Into Zhi2Yuan2 (T20,T37,T40) Values('9001','测试员','收银')"));
        department(101, "销售部", {"9001", "9003"});
        // 9001 stands second here and first in 101, so being found must not depend on the place in
        // the member table.
        department(102, "采购部", {"9002", "9001"});
        data(QStringLiteral("Insert Into Bu4Men2 (NoS,T21,Index) Values(103,'财务部','ID103')"));  // no member table
        department(104, "仓储部", {});
        testsupport::session().data().state().userNumber = QStringLiteral("9001");
    }

    // The number ties the row to its member table: 101 gives Index 'ID101' and the table
    // Bu4Men2_ID101. An empty list still creates the table.
    void department(int nos, const char* name, std::initializer_list<const char*> members) {
        data(QStringLiteral("Insert Into Bu4Men2 (NoS,T21,Index) Values(%1,?,'ID%1')").arg(nos), {QString::fromUtf8(name)});
        data(QStringLiteral("Create Table Bu4Men2_ID%1 (NoS Long, T20 Char(50), T37 Char(50))").arg(nos));
        for (const char* m : members)
            data(QStringLiteral("Insert Into Bu4Men2_ID%1 (T20) Values(?)").arg(nos), {QString::fromUtf8(m)});
    }
};

}  // namespace

TEST_F(DefaultsTest, DefaultsByFieldCodeAndKind) {
    data(QStringLiteral("Insert Into Zhang4Bu2_All (T144,T148,T156) Values(2,'现金帐','12')"));
    // Stored later but with the lower T144, this entry must not be taken as the last one: it would
    // give 31 instead of 13.
    data(QStringLiteral("Insert Into Zhang4Bu2_All (T144,T148,T156) Values(1,'现金帐','30')"));
    data(QStringLiteral("Insert Into Zhang4Bu2_All (T144,T148,T156) Values(1,'银行帐','7')"));
    const std::vector<Prop> all = {{"T20", "旧"},  {"T21", "旧"},  {"T37", ""},    {"T69", ""},     {"T221", ""},
                                   {"T40", ""},    {"T49", "旧"},  {"T211", ""},   {"T300", ""},    {"T145", ""},
                                   {"T50", "旧"},  {"T5", "留"},   {"T8888", "留"}, {"T148", "现金帐"}, {"T156", "旧"},
                                   {"T196", "旧"}, {"T196", "旧"}};
    const QString day = QStringLiteral("2004-2-29"), time = QStringLiteral("9:30:15");
    const QStringList common = {"9001", "销售部、采购部", "测试员", "测试员", "测试员", "收银", day, day, day, day, time, "留", "留", "现金帐"};
    struct Case {
        const char* kind;
        QStringList tail;  // T156 and the two T196 rows
    } cases[] = {
        {"购进制单", {"旧", "旧", "旧"}},
        {"帐簿维护", {"13", "旧", "旧"}},  // the last entry by T144 carries 12
        {"销售订单", {"旧", kTaskKey, kTaskKey}},
    };
    for (const Case& c : cases) {
        // Only the kind changes; the key stays, because the 销售订单 case expects it in both T196
        // rows.
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(QString::fromUtf8(c.kind)), testsupport::session().workspace().currentTaskKey()});
        // Loaded afresh each round, since the fill overwrites the values.
        rows(all);
        biz::FillDocumentDefaults(testsupport::session().workspace());
        EXPECT_EQ(values(), common + c.tail) << c.kind;
    }
}

TEST_F(DefaultsTest, EntryNumberOfABookWithoutEntriesIsOne) {
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::AccountBooks, testsupport::session().workspace().currentTaskKey()});
    rows({{"T148", "新帐"}, {"T156", ""}});
    biz::FillDocumentDefaults(testsupport::session().workspace());
    EXPECT_EQ(values(), (QStringList{"新帐", "1"}));
}

// Only T20 changes, to the user's number. StaffDepartments answers a single blank for 9999, and
// that blank must not replace the old department.
TEST_F(DefaultsTest, AUserWithoutStaffRowOrDepartmentsKeepsThoseRows) {
    testsupport::session().data().state().userNumber = QStringLiteral("9999");
    rows({{"T20", "旧"}, {"T21", "旧部门"}, {"T37", "旧名"}, {"T40", "旧述"}});
    biz::FillDocumentDefaults(testsupport::session().workspace());
    EXPECT_EQ(values(), (QStringList{"9999", "旧部门", "旧名", "旧述"}));
}

TEST_F(DefaultsTest, DepartmentsOfAStaffMember) {
    struct Case {
        const char* staff;
        const char* expected;
    } cases[] = {
        {"9001", "销售部、采购部"},
        {"9002", "采购部"},
        {"9003", "销售部"},
        {"9999", " "},
        {"O'Brien", " "},
    };
    for (const Case& c : cases) EXPECT_EQ(biz::StaffDepartments(*testsupport::session().data().businessDatabase(), QString::fromUtf8(c.staff)), QString::fromUtf8(c.expected)) << c.staff;
}
