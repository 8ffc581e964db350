// The staff manager's logic without its windows: the lists and their commands, the staff and
// group dialogs' checks and stored forms, rights texts, account rules as the log-on reads them,
// and the scheduled work days.

#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "data/upgrade.h"
#include "data/user_rights.h"
#include "runtime/secret.h"
#include "staff/account_rules.h"
#include "staff/attendance_schemes.h"
#include "staff/departments.h"
#include "staff/groups.h"
#include "staff/staff_editor.h"
#include "staff/staff_manager.h"
#include "staff/staff_rename.h"
#include "staff/work_days.h"

#include <QLocale>

using namespace shelltest;
using namespace biz;

namespace {

// The title of messages from the group and staff dialogs. Renaming a staff number uses another
// title, so its test spells that one out.
const QString kTitle = QStringLiteral("职员管理器");

// The name is compared here and not in the SQL text, so a quote as in "O'Neil组" needs no escaping
// and the match is exact in case. A missing group gives "<no row>", which cannot be mistaken for a
// blank field.
QString groupField(const QString& name, const QString& field) {
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From Zhu"));
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->Value(QStringLiteral("Zhu3Ming2")).displayText() == name) return rs->Value(field).displayText();
    return QStringLiteral("<no row>");
}

// Reads the first field of the first row without asking for Eof, so the statement must give a row,
// as Select Count(*) does.
int count(const QString& sql) {
    auto rs = dataDb().OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->Fields(0).Value().toLong();
}

// Gives a form that passes all the checks, so a case can spoil one thing and know which check
// answers. It starts from the form the dialog itself opens with, and the scheme named here is the
// one the database is seeded with.
StaffForm newStaff(const QString& number, const QString& name, const QString& password) {
    StaffForm f = *openStaffForm(dataDb(), StaffDialogMode::NewStaff, QString(), QString());
    f.number = number;
    f.fullName = name;
    f.password = f.confirmation = password;
    f.group = QStringLiteral("Administrator");
    f.scheme = QStringLiteral("办公室考勤");
    return f;
}

class StaffLogicTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The photo column, as every start-up adds it.
        UpgradeDatabases(testsupport::session().data());
        logInAsAdministrator();
        // A question no test has scripted is answered with its first button. A test that wants
        // Cancel must therefore put that answer in the queue itself.
        ui().setWhenUnscripted(platform::ScriptedServices::WhenUnscripted::FirstButton);
    }
};

}  // namespace

// An empty list is stored as a single blank, and each name is closed by its own ";". Reading takes
// one closed piece after another, so " " gives no names, and "a;;b;" gives "a" alone because the
// empty second piece ends the reading before "b".
TEST(RightsText, WrittenAndReadBack) {
    EXPECT_EQ(writeRightsList({}), QStringLiteral(" "));
    EXPECT_EQ(writeRightsList({QStringLiteral("柜台零售"), QStringLiteral("批发制单")}), QStringLiteral("柜台零售;批发制单;"));
    const struct {
        QString stored;
        QStringList names;
    } readBack[] = {
        {" ", {}},
        {"柜台零售;批发制单;", {"柜台零售", "批发制单"}},
        {"柜台零售;批发制单", {"柜台零售"}},  // a remainder without its ";" is not read
        {";柜台零售;", {}},                    // reading stops at an empty piece
        {"a;;b;", {"a"}},
        {"", {}},
    };
    for (const auto& c : readBack) EXPECT_EQ(readRightsList(c.stored), c.names) << qPrintable(c.stored);
}

TEST_F(StaffLogicTest, GroupNamesAreTrimmedCutAndBlindToCaseAndBlanks) {
    const QString long300(300, QLatin1Char('g'));
    // The name stands before this text as the user typed it, without the outer blanks:
    // "administrator" stays in small letters although the group it collides with is written
    // "Administrator".
    const QString taken = QStringLiteral("您所指定的组名以被其他组使用。请选择一个未被其他用户或组使用的组名。");
    const struct {
        // The name is trimmed first, then checked for being empty or taken, and cut to 250
        // characters when stored. A quote is allowed in a group name, though not in a new staff
        // number.
        const char* name;
        QString typed;
        bool stored;
        QString message;  // empty: none
        QString storedName;
    } cases[] = {
        {"blank", "   ", false, "您必须键入有效的组名。", ""},
        {"case twin of the built-in", "administrator", false, "创建组时发生以下错误administrator：\r\r" + taken, ""},
        {"trailing blank twin", " Administrator  ", false, "创建组时发生以下错误Administrator：\r\r" + taken, ""},
        {"300 characters", long300, true, "", long300.left(250)},
        {"a quote", "O'Neil组", true, "", "O'Neil组"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        GroupForm form = *openGroupForm(dataDb(), GroupDialogMode::NewGroup, QString());
        form.name = c.typed;
        // Stored as "店员 ": the outer blanks go and one is added at the end. The properties check
        // further down depends on this form.
        form.description = QStringLiteral("  店员 ");
        form.rights = {QStringLiteral("柜台零售"), QStringLiteral("批发制单")};
        EXPECT_EQ(saveGroupForm(dataDb(), form), c.stored);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty());
            EXPECT_EQ(groupField(c.storedName, QStringLiteral("Quan2Xian4")), QStringLiteral("柜台零售;批发制单;"));
            EXPECT_EQ(groupField(c.storedName, QStringLiteral("Miao2Shu4")), QStringLiteral("店员 "));
        } else {
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, c.message);
            EXPECT_EQ(ui().lastMessage().title, kTitle);
        }
    }
    // The built-in group and the two accepted names; the three refused cases added nothing.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Zhu")), 3);

    // Properties: the description does not grow, the rights follow the list; a copy keeps
    // description and rights but not the members.
    addStaff(QStringLiteral("m1"), QStringLiteral("pw"), {}, QStringLiteral("O'Neil组 "));
    auto props = openGroupForm(dataDb(), GroupDialogMode::GroupProperties, QStringLiteral("O'Neil组"));
    ASSERT_TRUE(props);
    EXPECT_TRUE(props->nameLocked);
    EXPECT_EQ(props->members, QStringList{QStringLiteral("m1")});
    props->rights = {};
    // The description was read as "店员 ". Saving has to trim it before adding the blank again, or
    // it would grow by one blank with each save.
    EXPECT_TRUE(saveGroupForm(dataDb(), *props));
    EXPECT_EQ(groupField(QStringLiteral("O'Neil组"), QStringLiteral("Miao2Shu4")), QStringLiteral("店员 "));
    EXPECT_EQ(groupField(QStringLiteral("O'Neil组"), QStringLiteral("Quan2Xian4")), QStringLiteral(" "));
    auto builtIn = openGroupForm(dataDb(), GroupDialogMode::GroupProperties, kAdministrator);
    ASSERT_TRUE(builtIn);
    // The built-in group opens for viewing, but its description and rights cannot be edited.
    EXPECT_TRUE(builtIn->descriptionLocked && builtIn->rightsLocked);
    // Copying needs a group to copy from; one that is gone gives no form at all, so callers must
    // test the result before using it.
    EXPECT_FALSE(openGroupForm(dataDb(), GroupDialogMode::CopyGroup, QStringLiteral("gone")));

    // The picker compares names exactly: the second 柜台零售 is refused with a message, while "ABC"
    // and "abc" both go in. One to begin with and two added make three.
    RightsPicker picker({QStringLiteral("柜台零售")});
    ui().clear();
    EXPECT_FALSE(picker.add(QStringLiteral("柜台零售")));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("您须添加没有添加过的名称。"));
    EXPECT_TRUE(picker.add(QStringLiteral("ABC")));
    EXPECT_TRUE(picker.add(QStringLiteral("abc")));
    EXPECT_EQ(picker.chosen().size(), 3);
}

// Several cases carry two faults at once, and the message shows which check comes first: a quote
// in the number, then a quote in the name, then a blank number, then the password pair. Moving a
// check changes the message the user sees.
TEST_F(StaffLogicTest, AddModeChecksRunInOrderAndStoreTheForms) {
    const QString mismatch = QStringLiteral("新密码未被正确确认。请确保「确认密码」与「密码」完全相同");
    const QString bothFlags =
        QStringLiteral("您无法同时复选同一个用户的「用户下次登录时须更改密码」及「用户不得更改密码」。");
    // addStaff names the member by the number followed by 的名字, which is the name the "taken name"
    // case collides with.
    addStaff(QStringLiteral("taken"), QStringLiteral("pw"));
    struct Case {
        const char* name;
        // Changes one or more fields of a valid form; what it leaves alone stays acceptable.
        std::function<void(StaffForm&)> edit;
        QString message;  // empty: stored
    };
    const std::vector<Case> cases = {
        {"quote in number before quote in name", [](StaffForm& f) { f.number = "a'b"; f.fullName = "c'd"; f.password = ""; },
         "职员编号内不能包含 ' 。"},
        {"quote in name before blank number", [](StaffForm& f) { f.number = " "; f.fullName = "c'd"; }, "全称内不能包含 ' 。"},
        {"blank number before mismatch", [](StaffForm& f) { f.number = "  "; f.confirmation = "x"; },
         "您必须键入有效的职员编号。"},
        {"empty full name", [](StaffForm& f) { f.fullName = " "; }, "您必须键入有效的全称。"},
        {"pair differs by a trailing blank", [](StaffForm& f) { f.confirmation += " "; }, mismatch},
        {"blank password", [](StaffForm& f) { f.password = f.confirmation = "  "; }, "新密码未被正确确认。密码不能为空"},
        {"both flags", [](StaffForm& f) { f.flags[0] = f.flags[1] = true; }, bothFlags},
        {"taken number, in another case",
         [](StaffForm& f) { f.number = " TAKEN"; },
         "创建用户TAKEN发生以下错误：\r\r你指定的职员编号已被其他用户使用。请选择一个未被使用的职员编号。"},
        {"taken name", [](StaffForm& f) { f.fullName = "taken的名字"; },
         "创建用户taken的名字发生以下错误：\r\r你指定的职员名称已被其他用户使用。请选择一个未被使用的职员名称。"},
        {"stored", [](StaffForm& f) { f.number = "  n1234567890123456789XYZ "; f.description = " 管理系统的内置帐号 "; f.password = f.confirmation = " s3 "; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        StaffForm f = newStaff(QStringLiteral("new1"), QStringLiteral("新人"), QStringLiteral("pw"));
        c.edit(f);
        // The row count is taken before each try, so a refusal that had already added its row
        // would show.
        const int before = count(QStringLiteral("Select Count(*) From Zhi2Yuan2"));
        EXPECT_EQ(saveStaffForm(dataDb(), f), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            // Exactly one message: the first failed check ends the saving, even where a second
            // fault is present.
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, c.message);
            EXPECT_EQ(ui().lastMessage().title, kTitle);
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbCritical);
            EXPECT_EQ(count(QStringLiteral("Select Count(*) From Zhi2Yuan2")), before);
        }
    }
    // The typed number is trimmed and then cut to 20 characters, "n" and 19 digits, so "XYZ" is
    // lost.
    const QString number = QStringLiteral("n1234567890123456789");
    EXPECT_EQ(staffField(number, QStringLiteral("T37")), QStringLiteral("新人"));
    // A description typed as the mark is stored in the ordinary form: the copy is no built-in row.
    EXPECT_EQ(staffField(number, QStringLiteral("T40")), QStringLiteral("管理系统的内置帐号  "));
    // The form held the group and the scheme without a blank; both are stored with one at the end,
    // and other code has to match names with or without it.
    EXPECT_EQ(staffField(number, QStringLiteral("ZHU")), QStringLiteral("Administrator "));
    EXPECT_EQ(staffField(number, QStringLiteral("KQ")), QStringLiteral("办公室考勤 "));
    EXPECT_EQ(staffField(number, QStringLiteral("ZYM")), QStringLiteral("0"));
    // A new member has no account rules yet: the field is a blank until the rules are saved for
    // the first time.
    EXPECT_EQ(staffField(number, QStringLiteral("ZH1")), QStringLiteral(" "));
    const QString hash = staffField(number, QStringLiteral("PasswordS"));
    EXPECT_TRUE(runtime::isHashedSecret(hash));
    // The typed password was " s3 ", so this dialog trims it. The password change keeps outer
    // blanks, so the two do not treat the same typing alike.
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("s3"), hash));
}

// Saving unchanged properties must not alter what the form cannot show or has locked: the hash of
// the password and the mark of the built-in account.
TEST_F(StaffLogicTest, PropertiesKeepTheHashAndTheBuiltInMark) {
    addStaff(QStringLiteral("p1"), QStringLiteral("old"), {{"ZYW", "1"}}, QStringLiteral("店员 "));
    // The last argument is the user who has the dialog open; the administrator's form below is
    // opened by p1 instead.
    auto f = openStaffForm(dataDb(), StaffDialogMode::StaffProperties, QStringLiteral("p1"), kAdministrator);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->numberLocked);
    // The boxes open empty because a hash cannot be turned back into text. Left empty, they mean
    // that the password stays, unlike in a new member's form, where a blank password is refused.
    EXPECT_TRUE(f->password.isEmpty() && f->confirmation.isEmpty());
    // The stored ZYW is the third flag.
    EXPECT_EQ(f->flags, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(f->group, QStringLiteral("店员 "));
    const QString oldHash = staffField(QStringLiteral("p1"), QStringLiteral("PasswordS"));
    // A quote in the full name is accepted here, while the form for a new member refuses it.
    f->fullName = QStringLiteral("O'Brien");
    ASSERT_TRUE(saveStaffForm(dataDb(), *f));
    EXPECT_EQ(staffField(QStringLiteral("p1"), QStringLiteral("PasswordS")), oldHash);
    EXPECT_EQ(staffField(QStringLiteral("p1"), QStringLiteral("T37")), QStringLiteral("O'Brien"));
    // The form holds the group with its blank, and saving does not add a second one.
    EXPECT_EQ(staffField(QStringLiteral("p1"), QStringLiteral("ZHU")), QStringLiteral("店员 "));
    f->password = f->confirmation = QStringLiteral(" new ");
    ASSERT_TRUE(saveStaffForm(dataDb(), *f));
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("new"), staffField(QStringLiteral("p1"), QStringLiteral("PasswordS"))));

    const struct {
        const char* name;
        // Each form is a copy of the accepted one with a single field spoilt, so the message names
        // the check that refused it.
        StaffForm edit;
        QString message;
    } refusals[] = {
        {"empty group", [&] { StaffForm g = *f; g.group.clear(); return g; }(), "权限组不能为空！"},
        {"empty scheme", [&] { StaffForm g = *f; g.scheme.clear(); return g; }(), "考勤组不能为空！"},
        {"empty full name", [&] { StaffForm g = *f; g.fullName = " "; return g; }(), "您必须键入有效的全称。"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        ui().clear();
        EXPECT_FALSE(saveStaffForm(dataDb(), c.edit));
        EXPECT_EQ(ui().lastMessage().text, c.message);
    }

    // The built-in administrator, seen by another user, and saved: it stays undeletable.
    auto admin = openStaffForm(dataDb(), StaffDialogMode::StaffProperties, kAdministrator, QStringLiteral("p1"));
    ASSERT_TRUE(admin);
    // Another user sees the administrator's fields locked, but the form can still be saved, which
    // is the dangerous case for the mark.
    EXPECT_TRUE(admin->descriptionLocked && admin->groupLocked && admin->flagsLocked && admin->passwordsLocked);
    ASSERT_TRUE(saveStaffForm(dataDb(), *admin));
    // The mark must come back exactly as it was. If the description were stored in the ordinary
    // form with two blanks added, the account would no longer be recognised as built in and the
    // delete below could go through.
    EXPECT_EQ(staffField(kAdministrator, QStringLiteral("T40")), kBuiltInAccountMark);
    StaffManagerModel manager(dataDb());
    ui().clear();
    EXPECT_FALSE(manager.deleteStaff(kAdministrator));
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("用户：Administrator不可删除"));
    EXPECT_NE(staffField(kAdministrator, QStringLiteral("T20")), QStringLiteral("<no row>"));

    // A copy starts from the chosen member without number, name or password.
    auto copy = openStaffForm(dataDb(), StaffDialogMode::CopyStaff, QStringLiteral("p1"), kAdministrator);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->caption, QStringLiteral("p1的副本"));
    EXPECT_TRUE(copy->number.isEmpty() && copy->fullName.isEmpty() && copy->password.isEmpty());
    // The flags do come along: the third one is p1's own.
    EXPECT_EQ(copy->flags[2], true);
}

// Removing a staff member also removes the rows in the department tables, and removing a group
// blanks the group field of its members. Both ask twice before they act.
TEST_F(StaffLogicTest, DeletesTakeMembershipsAndGroupsAlongInOneGo) {
    auto& db = dataDb();
    // Each department has a row in Bu4Men2 and its own member table, whose name ends in the Index
    // value: "ID2" leads to Bu4Men2_ID2.
    for (int i = 1; i <= 3; ++i) {
        db.Execute(QStringLiteral("Insert Into Bu4Men2 (T21, [Index]) Values (?, ?)"), 0,
                   {QStringLiteral("部门%1").arg(i), QStringLiteral("ID%1").arg(i)});
        db.Execute(QStringLiteral("Create Table Bu4Men2_ID%1 (NoS Long, T37 Text(50), T20 Text(50), T40 Memo)").arg(i));
    }
    addStaff(QStringLiteral("d1"), QStringLiteral("pw"), {}, QStringLiteral("店员 "));
    // This group name is stored without the closing blank, d1's with it. Deleting the group must
    // reach a member in the shorter form too.
    addStaff(QStringLiteral("d2"), QStringLiteral("pw"), {}, QStringLiteral("店员"));
    addGroup(QStringLiteral("店员"), QStringLiteral("柜台零售;"));
    for (const char* t : {"Bu4Men2_ID1", "Bu4Men2_ID2"})
        db.Execute(QStringLiteral("Insert Into %1 (T20) Values ('d1')").arg(QString::fromLatin1(t)));
    db.Execute(QStringLiteral("Insert Into Bu4Men2_ID3 (T20) Values ('d2')"));

    StaffManagerModel manager(db);
    manager.refill();
    // Nothing has been clicked yet, so there is no entry a command could work on.
    EXPECT_FALSE(manager.isEnabled(StaffCommand::Copy));
    manager.clickList(1);
    EXPECT_TRUE(manager.isEnabled(StaffCommand::Delete));
    // Rename is offered for list 0 but not for list 1, while Delete works for list 1 as well.
    EXPECT_FALSE(manager.isEnabled(StaffCommand::Rename));
    manager.clickList(0);
    EXPECT_TRUE(manager.isEnabled(StaffCommand::Rename));

    // Cancel on either warning changes nothing.
    for (int cancelAt : {0, 1}) {
        ui().clear();
        // For the second round the first warning is accepted and the second cancelled. Without a
        // scripted Cancel the first button would be taken.
        if (cancelAt == 1) ui().answer(platform::vbOK);
        ui().answer(platform::vbCancel);
        EXPECT_FALSE(manager.deleteStaff(QStringLiteral("d1")));
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID1")), 1);
    }
    ui().clear();
    ui().answers({platform::vbOK, platform::vbOK});
    EXPECT_TRUE(manager.deleteStaff(QStringLiteral("d1")));
    // This notice follows the two questions, so it is the last message and not the only one.
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("删除该职员：d1"));
    EXPECT_EQ(staffField(QStringLiteral("d1"), QStringLiteral("T20")), QStringLiteral("<no row>"));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID1")) + count(QStringLiteral("Select Count(*) From Bu4Men2_ID2")), 0);
    // The row of d2 in the third department shows that the delete goes by number and does not
    // empty whole tables.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID3")), 1);

    ui().clear();
    ui().answers({platform::vbOK, platform::vbOK});
    EXPECT_TRUE(manager.deleteGroup(QStringLiteral("店员")));
    // A member without a group holds a single blank, not an empty text.
    EXPECT_EQ(staffField(QStringLiteral("d2"), QStringLiteral("ZHU")), QStringLiteral(" "));
    EXPECT_EQ(groupField(QStringLiteral("店员"), QStringLiteral("Zhu3Ming2")), QStringLiteral("<no row>"));
    // A group already gone: no question, the members still lose it.
    setStaffField(QStringLiteral("d2"), QStringLiteral("ZHU"), QStringLiteral("gone "));
    ui().clear();
    EXPECT_FALSE(manager.deleteGroup(QStringLiteral("gone")));
    EXPECT_TRUE(ui().messages().isEmpty());
    EXPECT_EQ(staffField(QStringLiteral("d2"), QStringLiteral("ZHU")), QStringLiteral(" "));
}

// Pure arithmetic, so no fixture or database is needed here.
TEST(StaffManagerLayout, BarLimitsAndColumns) {
    const struct {
        double pointer;
        int top, height, bar;
    } drags[] = {{5000, 1000, 6000, 3340}, {1000, 1000, 6000, 300}, {9000, 1000, 6000, 4800}, {1900, 1000, 1400, 200}};
    // The values fit the pointer less the top less 660, held between 300 and the height less 1200.
    // The first gives 5000 - 1000 - 660 = 3340. At a height of 1400 the upper limit is 200 and
    // lies below the lower one; the upper limit then wins.
    for (const auto& d : drags) EXPECT_EQ(staffBarTop(d.pointer, d.top, d.height), d.bar) << d.pointer;
    const auto wide = staffManagerLayout(7095, 6490, 3030);
    EXPECT_EQ(wide.listWidth, 6975);
    EXPECT_EQ(wide.groupTop, 3135);
    // The group list starts 105 below the bar, 3030 + 105 = 3135, and ends at 5790, which is 700
    // less than the height of 6490.
    EXPECT_EQ(wide.groupHeight, 5790 - 3135);
    EXPECT_TRUE(wide.columnsResized);
    // The description column gets what the other columns leave over: 6975 - 5080 - 870 = 1025 for
    // staff, and 6975 - 2540 - 580 = 3855 for groups.
    EXPECT_EQ(wide.staffDescriptionWidth, 6975 - 5080 - 870);
    EXPECT_EQ(wide.groupDescriptionWidth, 6975 - 2540 - 580);
    // In a window this narrow the columns keep their widths.
    EXPECT_FALSE(staffManagerLayout(3870, 6490, 3030).columnsResized);
}

TEST_F(StaffLogicTest, AccountRulesAsTheLogOnReadsThemInAnyLocale) {
    // The rules are stored as text, so dates, times and numbers have to be written and read the
    // same way whatever the locale. This fixes one for the test; the last line sets the default
    // back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* typed;
        const char* kept;
    } numbers[] = {{"0", "1"}, {"abc", "1"}, {"", "1"}, {"2.5", "2"}, {"1000", "999"}, {"37x", "37"}, {"-4", "1"}};
    // The text is read up to the first character that does not fit and then held between 1 and
    // 999: "37x" gives 37, "2.5" gives 2, "1000" gives 999, and "abc", "" and "-4" all give 1.
    for (const auto& n : numbers) EXPECT_EQ(accountRuleNumber(QString::fromUtf8(n.typed)), QString::fromUtf8(n.kept)) << n.typed;

    addStaff(QStringLiteral("r1"), QStringLiteral("pw"));
    // The member's fields are still blank, so the rules loaded are the defaults; saving them
    // unchanged writes the defaults out.
    auto rules = loadAccountRules(dataDb(), QStringLiteral("r1"));
    ASSERT_TRUE(rules);
    ASSERT_TRUE(saveAccountRules(dataDb(), QStringLiteral("r1"), *rules));
    // In the order ZH1 to ZH13. Switches are stored as -1 or 0, the date with the year first, and
    // the hours without a leading zero.
    const char* defaults[13] = {"-1", "0", "1999-10-13", "-1", "0", "9:00:00", "17:00:00", "-1", "0", "5", "0", "-1", "30"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(staffField(QStringLiteral("r1"), QStringLiteral("ZH%1").arg(i + 1)), QString::fromUtf8(defaults[i])) << i;
    EXPECT_FALSE(saveAccountRules(dataDb(), QStringLiteral("gone"), *rules));

    // The log-on clock is set to this day below, so the results do not depend on the day the test
    // is run.
    const QDate today(2024, 6, 14);
    const struct {
        // Both limits belong to the allowed time: the last day still admits at 23:00, and an end
        // of 17:00 admits at 17:00:00 but not one second later. Hours are not carried past
        // midnight, so 22:00 to 6:00 refuses even 23:00.
        const char* name;
        bool expires;
        QDate last;
        bool hours;
        QTime from, to, now;
        bool admitted;
    } cases[] = {
        {"expires today", true, today, false, {}, {}, QTime(23, 0), true},
        {"expired yesterday", true, today.addDays(-1), false, {}, {}, QTime(9, 0), false},
        {"inside the hours", false, today, true, QTime(8, 30), QTime(17, 0), QTime(17, 0), true},
        {"after the hours", false, today, true, QTime(8, 30), QTime(17, 0), QTime(17, 0, 1), false},
        {"hours that end before they start", false, today, true, QTime(22, 0), QTime(6, 0), QTime(23, 0), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QStringLiteral("lr%1").arg(++n);
        addStaff(number, QStringLiteral("pw"));
        AccountRules r;
        r.expires = c.expires;
        r.lastDay = c.last;
        r.hoursLimited = c.hours;
        // Cases without hours have empty times, which must not replace the defaults of
        // AccountRules.
        if (c.hours) {
            r.from = c.from;
            r.to = c.to;
        }
        ASSERT_TRUE(saveAccountRules(dataDb(), number, r));
        auto back = loadAccountRules(dataDb(), number);
        ASSERT_TRUE(back);
        // The last day is stored and read back even when the expiry is switched off.
        EXPECT_EQ(back->lastDay, c.last);
        EXPECT_EQ(back->expires, c.expires);
        fixClock(QDateTime(today, c.now));
        // The member under test is named in the log-on dialog and not logged in, so the rules
        // loaded for the check must be those of this number.
        biz::loadLoginDialog(testsupport::session())->probe().userName->setText(number);
        EXPECT_EQ(CheckUserRight(testsupport::session().data(), QStringLiteral("SetupOn")), c.admitted);
    }
    QLocale::setDefault(QLocale::system());
}

TEST_F(StaffLogicTest, ScheduledWorkDaysOfAMonth) {
    auto& db = dataDb();
    db.Execute(QStringLiteral("Insert Into KaoQinShiShu (NameS) Values ('平日')"));
    // The row is added with its name first and the fourteen times are then filled in through the
    // recordset, since the column names are built in the loop.
    auto rs = db.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu Where NameS = '平日'"));
    rs->Edit();
    for (int w = 1; w <= 7; ++w) {
        // Day 1 is Sunday and day 7 Saturday. Their start equals their end, and such a day counts
        // as free; the others run from 9:00 (0.375 of a day) to 18:00 (0.75).
        const bool weekend = w == 1 || w == 7;
        rs->SetValue(QStringLiteral("Start%1").arg(w), runtime::Variant::date(0.375));
        rs->SetValue(QStringLiteral("End%1").arg(w), runtime::Variant::date(weekend ? 0.375 : 0.75));
    }
    rs->Update();
    rs->Close();
    // The scheme is held with a blank at the end and must still be found as 平日.
    addStaff(QStringLiteral("w1"), QStringLiteral("pw"), {{"KQ", "平日 "}});
    addStaff(QStringLiteral("w2"), QStringLiteral("pw"), {{"KQ", "没有"}});
    // February 2004 has 29 days and begins on a Sunday: five Sundays and four Saturdays leave 20
    // days.
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("w1"), QStringLiteral("2004"), QStringLiteral("2")), 20);
    // June 2024 has 30 days and begins on a Saturday: five Saturdays and five Sundays leave 20.
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("w1"), QStringLiteral("2024"), QStringLiteral("6")), 20);
    // A scheme that does not exist counts as no working days, and so does an unknown number in the
    // next line; neither is an error.
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("w2"), QStringLiteral("2004"), QStringLiteral("2")), 0);
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("nobody"), QStringLiteral("2004"), QStringLiteral("2")), 0);
    // The seeded scheme has no times: no working days.
    addStaff(QStringLiteral("w3"), QStringLiteral("pw"), {{"KQ", "办公室考勤"}});
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("w3"), QStringLiteral("2004"), QStringLiteral("2")), 0);
    // The whole month's count at once answers each number as the single count does, the number
    // matched without regard to case and trailing blanks.
    for (const auto& [year, month] : {std::pair{"2004", "2"}, std::pair{"2024", "6"}, std::pair{"2024", "13"}}) {
        // Month 13 is among the inputs so that both ways of counting also agree on a month that
        // does not exist.
        const MonthWorkDays all = CountScheduledWorkDaysForAll(db, QString::fromLatin1(year), QString::fromLatin1(month));
        for (const char* number : {"w1", "W1 ", " w1", "w2", "w3", "nobody", ""})
            EXPECT_EQ(all.count(QString::fromLatin1(number)),
                      CountScheduledWorkDays(db, QString::fromLatin1(number), QString::fromLatin1(year), QString::fromLatin1(month)))
                << number << " " << year << "-" << month;
    }
    // The loop above proves agreement only; this fixes a real figure, so both counts being zero
    // would not pass.
    EXPECT_EQ(CountScheduledWorkDaysForAll(db, QStringLiteral("2004"), QStringLiteral("2")).count(QStringLiteral("W1")), 20);
}

// The number is also stored in the department tables and held as the logged-on user, so a rename
// has to change those along with the staff row.
TEST_F(StaffLogicTest, RenameRefusesOrCarriesTheNumberAlong) {
    auto& db = dataDb();
    db.Execute(QStringLiteral("Insert Into Bu4Men2 (T21, [Index]) Values ('部门', 'ID1')"));
    db.Execute(QStringLiteral("Create Table Bu4Men2_ID1 (NoS Long, T37 Text(50), T20 Text(50), T40 Memo)"));
    addGroup(QStringLiteral("店员"), QStringLiteral("柜台零售;"));
    addStaff(QStringLiteral("old"), QStringLiteral("pw"), {}, QStringLiteral("店员 "));
    addStaff(QStringLiteral("other"), QStringLiteral("pw"));
    db.Execute(QStringLiteral("Insert Into Bu4Men2_ID1 (T20) Values ('old')"));
    const struct {
        const char* name;
        // The typed number is trimmed before it is compared, and the member's own number counts as
        // taken: " old " for "old" is refused like "OTHER" for another member.
        QString number, typed, message;
    } refusals[] = {
        {"unchanged, with blanks", "old", " old ", "用户帐号已经存在。"},
        {"taken in another case", "old", "OTHER", "用户帐号已经存在。"},
        {"blank", "old", "   ", "请您键如有效的名称。"},
        {"a quote", "old", "o'ld", "职员编号内不能包含 ' 。"},
        {"vanished row", "gone", "new", "异常错误。"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        ui().clear();
        // The last argument is the current user's number, passed by reference. A refusal has to
        // leave it alone, which is checked after each case.
        QString user = QStringLiteral("old");
        EXPECT_FALSE(renameStaff(db, c.number, c.typed, user));
        EXPECT_EQ(ui().lastMessage().text, c.message);
        EXPECT_EQ(ui().lastMessage().title, QStringLiteral("用户管理器"));
        EXPECT_EQ(user, QStringLiteral("old"));
    }
    QString user = QStringLiteral("old");
    ui().clear();
    // Trimmed and cut to 20 characters, "n" and 19 digits, so "XX" is lost. The checks below use
    // the cut number.
    ASSERT_TRUE(renameStaff(db, QStringLiteral("old"), QStringLiteral(" n2345678901234567890XX"), user));
    const QString renamed = QStringLiteral("n2345678901234567890");
    // The renamed member is the current user, so the variable follows to the new number; with the
    // old one his rights would no longer be found.
    EXPECT_EQ(user, renamed);
    EXPECT_EQ(staffField(renamed, QStringLiteral("ZHU")), QStringLiteral("店员 "));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID1 Where T20 = 'n2345678901234567890'")), 1);
    // The row was renamed and not copied, as nothing is left under the old number.
    EXPECT_EQ(staffField(QStringLiteral("old"), QStringLiteral("T20")), QStringLiteral("<no row>"));
    // The renamed user keeps the rights of his group.
    testsupport::session().data().state().userNumber = user;
    EXPECT_TRUE(CheckUserRight(testsupport::session().data(), QStringLiteral("柜台零售")));
}

TEST_F(StaffLogicTest, AuditFlagsStoredAsTheyAreShown) {
    addStaff(QStringLiteral("a1"), QStringLiteral("pw"));
    AuditFlags fresh = loadAuditFlags(dataDb(), QStringLiteral("a1"));
    EXPECT_FALSE(fresh.noAudit || fresh.audit);
    // The administrator starts with the no-audit option set, while an ordinary new member starts
    // with neither option.
    EXPECT_TRUE(loadAuditFlags(dataDb(), kAdministrator).noAudit);
    fresh.audit = true;
    fresh.events[1] = true;
    ASSERT_TRUE(saveAuditFlags(dataDb(), QStringLiteral("a1"), fresh));
    // The order is no audit, audit, then the three events. A set option is stored as -1 but a set
    // event as 1, so events[1] appears as "1" in SH4.
    const char* stored[5] = {"0", "-1", "0", "1", "0"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(staffField(QStringLiteral("a1"), QStringLiteral("SH%1").arg(i + 1)), QString::fromLatin1(stored[i]));
    const AuditFlags back = loadAuditFlags(dataDb(), QStringLiteral("a1"));
    EXPECT_TRUE(back.audit && !back.noAudit && back.events[1]);
    EXPECT_FALSE(saveAuditFlags(dataDb(), QStringLiteral("gone"), back));
}

// The dialog collects moves between two lists, and apply() writes just the difference: rows are
// added for departments joined, deleted for those left, and not touched elsewhere.
TEST_F(StaffLogicTest, DepartmentsApplyTheMovesAsAMembershipDiff) {
    auto& db = dataDb();
    // Two departments share a name: each keeps its own membership.
    const char* names[3] = {"销售部", "仓库", "销售部"};
    for (int i = 1; i <= 3; ++i) {
        db.Execute(QStringLiteral("Insert Into Bu4Men2 (T21, [Index]) Values (?, ?)"), 0,
                   {QString::fromUtf8(names[i - 1]), QStringLiteral("ID%1").arg(i)});
        db.Execute(QStringLiteral("Create Table Bu4Men2_ID%1 (NoS Long, T37 Text(50), T20 Text(50), T40 Memo)").arg(i));
    }
    // The description is copied into the membership row. The quote and the blanks at its end show
    // that it arrives unchanged.
    addStaff(QStringLiteral("k1"), QStringLiteral("pw"), {{"T40", "O'Hara  "}});
    db.Execute(QStringLiteral("Insert Into Bu4Men2_ID3 (T37, T20, T40) Values ('旧名', 'k1', '旧')"));
    // The member is entered twice in the second department. The list must show it once, and
    // leaving it must delete both rows.
    db.Execute(QStringLiteral("Insert Into Bu4Men2_ID2 (T37, T20, T40) Values ('旧名', 'k1', '旧')"));
    db.Execute(QStringLiteral("Insert Into Bu4Men2_ID2 (T37, T20, T40) Values ('旧名', 'k1', '旧')"));

    StaffDepartments departments(db, QStringLiteral("k1"));
    // Compares by index, because two of the departments have the same name.
    auto indexes = [&](int side) {
        QStringList ids;
        for (const auto& d : departments.list(side)) ids << d.index;
        return ids;
    };
    EXPECT_EQ(indexes(0), QStringList{QStringLiteral("ID1")});
    EXPECT_EQ(indexes(1), (QStringList{QStringLiteral("ID2"), QStringLiteral("ID3")}));
    // The left list, with the departments he is not in, opens with its first entry selected. The
    // right one opens with none, which is -1.
    EXPECT_EQ(departments.selected(0), 0);
    EXPECT_EQ(departments.selected(1), -1);
    departments.moveOne(1);  // nothing selected on the right: nothing moves
    EXPECT_EQ(indexes(1).size(), 2);
    departments.moveOne(0);  // 销售部 (ID1) joins
    // The right list needs a selection first, as the call without one just showed. Entry 0 is ID2.
    departments.select(1, 0);
    departments.moveOne(1);  // 仓库 (ID2) is left
    EXPECT_EQ(indexes(0), QStringList{QStringLiteral("ID2")});
    // A moved department goes to the end of the other list, so ID1 stands after ID3 although its
    // number is lower.
    EXPECT_EQ(indexes(1), (QStringList{QStringLiteral("ID3"), QStringLiteral("ID1")}));
    departments.apply();
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID2")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID1 Where T20 = 'k1' And T40 = 'O''Hara  '")), 1);
    // The membership he had keeps its row as it was.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Bu4Men2_ID3 Where T37 = '旧名'")), 1);

    departments.moveAll(1);
    // The two arrivals follow ID2 in the order they had on the right. Nothing is applied after
    // this, so the moves stay in the lists.
    EXPECT_EQ(indexes(0), (QStringList{QStringLiteral("ID2"), QStringLiteral("ID3"), QStringLiteral("ID1")}));
    EXPECT_EQ(departments.selected(0), 2);
    departments.moveAll(0);
    EXPECT_EQ(departments.selected(1), 0);
}

// The strip shows 24 hours across kSchemeWidth. schemeTimeAt takes a position within the strip,
// while schemeX gives one that includes kSchemeLeft, so one result cannot be fed straight into the
// other.
TEST(AttendanceSchemeStrip, TimesAndPositions) {
    const struct {
        double x;
        std::optional<QTime> time;
    } pointer[] = {
        {0, std::nullopt}, {kSchemeWidth, std::nullopt}, {-5, std::nullopt},
        {kSchemeWidth / 3.0, QTime(8, 0)}, {kSchemeWidth * 17.5 / 24 + 0.01, QTime(17, 30)}, {1, QTime(0, 0)},
    };
    // Both edges lie outside and give no time. A third of the width is 8:00. The added 0.01 keeps
    // a rounding error from placing the pointer just before 17:30.
    for (const auto& p : pointer) EXPECT_EQ(schemeTimeAt(p.x), p.time) << p.x;
    // The seconds are ignored: 12:00:59 stands exactly in the middle, like 12:00.
    EXPECT_DOUBLE_EQ(schemeX(QTime(12, 0, 59)), kSchemeLeft + kSchemeWidth / 2.0);
    EXPECT_DOUBLE_EQ(schemeX(QTime(0, 0)), kSchemeLeft);
}

TEST_F(StaffLogicTest, SchemesFollowTheMouseAndKeepTheirNamesSound) {
    auto& db = dataDb();
    AttendanceSchemes schemes(db);
    ASSERT_EQ(schemes.names(), QStringList{QStringLiteral("办公室考勤")});
    // The seeded scheme has no times: every day without working time.
    for (const auto& bar : schemes.bars()) EXPECT_FALSE(bar.shown);
    // Boxes 2d and 2d + 1 are the start and the end of day d. Equal times mean a day without work,
    // and its bar is hidden.
    for (int d = 0; d < 7; ++d) EXPECT_EQ(schemes.boxes()[2 * d], schemes.boxes()[2 * d + 1]);

    // Monday: over the hidden strip both boxes follow; pressed at 8:00 and dragged to 17:30.
    const double at8 = kSchemeWidth / 3.0, at1730 = kSchemeWidth * 17.5 / 24 + 0.01;
    // Over a hidden strip with no button pressed, both boxes follow the pointer. The press then
    // fixes the start at 8:00, and moving with the button down carries the end alone.
    schemes.mouseMove(1, at8, false);
    schemes.mouseDown(1, at8);
    schemes.mouseMove(1, at1730, true);
    EXPECT_TRUE(schemes.bars()[1].shown);
    EXPECT_EQ(schemes.boxes()[2], QTime(8, 0));
    EXPECT_EQ(schemes.boxes()[3], QTime(17, 30));
    // Tuesday by its boxes: hidden bar keeps the day equal; a key shows the bar, then each box moves its end.
    schemes.setBox(4, QTime(9, 0));
    EXPECT_EQ(schemes.boxes()[5], QTime(9, 0));
    // The key has to come before the next setBox: while the bar is hidden, setting one box moves
    // the other with it, and the day would stay without working time.
    schemes.keyInBox(5);
    schemes.setBox(5, QTime(18, 0));
    EXPECT_DOUBLE_EQ(schemes.bars()[2].x2, schemeX(QTime(18, 0)));
    ASSERT_TRUE(schemes.save());
    addStaff(QStringLiteral("kq1"), QStringLiteral("pw"), {{"KQ", "办公室考勤 "}});
    // Monday and Tuesday now have hours. February 2004 has four of each, which makes 8.
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("kq1"), QStringLiteral("2004"), QStringLiteral("2")), 8);

    ui().clear();
    // The blanks around the name are removed before it is compared, so this is the existing scheme
    // again.
    EXPECT_FALSE(schemes.add(QStringLiteral(" 办公室考勤 ")));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("这个名称已经存在，操作被取消。"));
    ASSERT_TRUE(schemes.add(QStringLiteral("夜班's")));
    EXPECT_EQ(schemes.names().size(), 2);
    // The new scheme is second in the list. The commands below work on the selected scheme, so
    // each select() decides which one they change.
    schemes.select(1);
    for (const auto& bar : schemes.bars()) EXPECT_FALSE(bar.shown);
    ASSERT_TRUE(schemes.save());  // a new scheme saved at once has no working days
    addStaff(QStringLiteral("kq2"), QStringLiteral("pw"), {{"KQ", "夜班's "}});
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("kq2"), QStringLiteral("2004"), QStringLiteral("2")), 0);

    ui().clear();
    // The second scheme is still selected; a rename is held to the same check for taken names as
    // an addition.
    EXPECT_FALSE(schemes.rename(QStringLiteral("办公室考勤")));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("这个名称已经存在，操作被取消。"));
    schemes.select(0);
    ASSERT_TRUE(schemes.rename(QStringLiteral("白班")));
    // Staff refer to a scheme by its name, so a rename must be carried into their rows. The count
    // of 8 in the next line shows that the link still holds.
    EXPECT_EQ(staffField(QStringLiteral("kq1"), QStringLiteral("KQ")), QStringLiteral("白班"));
    EXPECT_EQ(CountScheduledWorkDays(db, QStringLiteral("kq1"), QStringLiteral("2004"), QStringLiteral("2")), 8);

    // A scheme that staff hold stays; one nobody holds goes.
    ui().clear();
    ui().answer(platform::vbYes);
    // The answer Yes is not enough; the scheme is also counted among the staff, and one in use is
    // kept.
    EXPECT_FALSE(schemes.removeSelected());
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("有3个职员使用这个考勤，不能删除。"));
    // Takes the last holder away from the second scheme, so that it can be removed.
    setStaffField(QStringLiteral("kq2"), QStringLiteral("KQ"), QStringLiteral("白班"));
    schemes.select(1);
    ui().answer(platform::vbYes);
    EXPECT_TRUE(schemes.removeSelected());
    // The scheme still in use is the one that remains.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From KaoQinShiShu")), 1);
}
