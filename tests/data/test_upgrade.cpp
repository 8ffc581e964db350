// The upgrade of older databases: what it adds, what it corrects, what it leaves alone, and that
// a second run changes nothing.

#include "data/databases.h"
#include "data/options.h"
#include "data/upgrade.h"
#include "data/program_settings.h"
#include "runtime/secret.h"
#include "tests/support/database_fixture.h"

#include <QDir>
#include <QSettings>
#include <QFile>
#include <sqlite3.h>
#include <vector>

using namespace biz;

namespace {

class Upgrade : public DatabaseTest {
protected:
    // The mend the start-up hands over (a later folder's), here one that counts its runs.
    void SetUp() override {
        DatabaseTest::SetUp();
        // The callback holds a pointer to this test object and so may run only while the test
        // lives.
        testsupport::session().data().setUpgradeMend([this](dao::Database&) { ++mendRuns; });
    }
    // Counts over the whole test; a test that checks single runs sets it back to 0 first.
    int mendRuns = 0;
    // The end of the program reaches a test as the exception ProgramEnded. It gives true, a normal
    // return gives false, and other exceptions pass through and fail the test.
    bool upgradeEnds() {
        try {
            UpgradeDatabases(testsupport::session().data());
        } catch (const platform::ProgramEnded&) {
            return true;
        }
        return false;
    }
    // The upgrade as a start runs it: steps of a database already at this release's level are passed by.
    void start() {
        // A failed ASSERT leaves only this helper, so the calling test goes on. The messages shown
        // to the user are printed to tell why the upgrade ended.
        ASSERT_FALSE(upgradeEnds()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
    }
    // The upgrade of databases as an older release left them: every step runs.
    void upgrade() {
        forgetLevel(true, true);
        start();
    }
    // The level row kept (its number as a new row would take it), its level lowered.
    void forgetLevel(bool settings, bool business) {
        // An Update without a matching row changes nothing, so a database that has no level row
        // yet still has none afterwards. The two table names differ only in the case of their
        // letters and belong to different databases.
        const QString lower = QStringLiteral("Update %1 Set Shape = '0' Where Index = '系统参数' And Name = '数据库升级'");
        if (settings) sys(lower.arg(QStringLiteral("SysInIs")));
        if (business) data(lower.arg(QStringLiteral("SysIniS")));
    }
    QString level(dao::Database& db, const QString& table) {
        return cell(db, QStringLiteral("Select Shape From %1 Where Index = '系统参数' And Name = '数据库升级'").arg(table));
    }
    // A missing table and a missing column both give an empty result, so a test can ask about
    // either without an error.
    std::optional<dao::FieldDef> column(dao::Database& db, const QString& table, const QString& name) {
        if (!db.TableDefs().Exists(table)) return std::nullopt;
        const dao::TableDef def = db.TableDefs().Item(table);
        if (!def.HasField(name)) return std::nullopt;
        return def.Field(name);
    }
    QString cell(dao::Database& db, const QString& sql) { return queryRows(db, sql).value(0).value(0, QStringLiteral("<none>")); }
};

TEST_F(Upgrade, SecondRunChangesNothing) {
    // Effects of a settings step and of a business step taken back: the first run puts them back.
    sys(QStringLiteral("Delete From Quan2Xian4 Where Text = '拆装'"));
    // The group is found by its description, including the space at its end. Its rights are cut to
    // one so that the upgrade has something to append.
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;' Where Miao2Shu4 = '管理系统的内置帐号 '"));
    upgrade();
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Quan2Xian4 Where Text = '拆装'")), 1);
    // Two rights are appended after the one that was kept. The right 拆装 returns to the catalogue
    // but is not given to the group.
    EXPECT_EQ(cell(dataDb(), QStringLiteral("Select Quan2Xian4 From Zhu Where Miao2Shu4 = '管理系统的内置帐号 '")),
              QStringLiteral("柜台零售;数据库清空;应收应付登记;"));
    // The next call lowers the levels again, so the steps really run a second time. Equal
    // snapshots therefore show that the steps repeat without effect, not that they were skipped.
    const QString sys1 = snapshot(sysDb()), data1 = snapshot(dataDb()), only1 = snapshot(onlyDb());
    upgrade();
    EXPECT_EQ(snapshot(sysDb()), sys1);
    EXPECT_EQ(snapshot(dataDb()), data1);
    EXPECT_EQ(snapshot(onlyDb()), only1);
    EXPECT_TRUE(ui().messages().isEmpty());
}

// How often another connection has committed to a database file since `raw` last asked.
qint64 dataVersion(sqlite3* raw) {
    sqlite3_stmt* st = nullptr;
    // SQLite changes this value when another connection commits to the file. It means something
    // only compared with an earlier reading from the same connection, so the caller must keep that
    // connection open between the two.
    sqlite3_prepare_v2(raw, "PRAGMA data_version", -1, &st, nullptr);
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
}

TEST_F(Upgrade, SecondStartWritesNothingAndOlderDatabasesGetEveryStep) {
    // Brings both databases to the current level, so that the start further down has nothing left
    // to do.
    start();
    EXPECT_EQ(level(sysDb(), QStringLiteral("SysInIs")), QStringLiteral("3"));
    EXPECT_EQ(level(dataDb(), QStringLiteral("SysIniS")), QStringLiteral("3"));

    // Effects of a settings step and of a business step taken back behind the upgrade's back.
    sys(QStringLiteral("Delete From Quan2Xian4 Where Text = '拆装'"));
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;' Where Miao2Shu4 = '管理系统的内置帐号 '"));
    const QString groupRights = QStringLiteral("Select Quan2Xian4 From Zhu Where Miao2Shu4 = '管理系统的内置帐号 '");
    const QString right = QStringLiteral("Select * From Quan2Xian4 Where Text = '拆装'");

    // A second start: no commit reaches any of the three files.
    std::vector<sqlite3*> watchers;
    std::vector<qint64> versions;
    // Each watcher is a separate read-only connection, opened before the second start and kept
    // through it. In a failure message index 0 is the settings database, 1 the business database
    // and 2 the one from onlyDb.
    for (dao::Database* db : {&sysDb(), &dataDb(), &onlyDb()}) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(db->Name().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        watchers.push_back(raw);
        versions.push_back(dataVersion(raw));
    }
    start();
    for (size_t i = 0; i < watchers.size(); ++i) {
        EXPECT_EQ(dataVersion(watchers[i]), versions[i]) << "database " << i << " was written";
        // Closed here so that no extra reader stays on the files while the later starts write.
        sqlite3_close_v2(watchers[i]);
    }
    // The deleted right and the shortened text stay as they are, because the recorded levels say
    // that the steps have already run.
    EXPECT_EQ(count(sysDb(), right), 0);
    EXPECT_EQ(cell(dataDb(), groupRights), QStringLiteral("柜台零售;"));

    // Each database by its own level: an older settings database gets its steps, the business
    // database at the level keeps what it has.
    forgetLevel(true, false);
    start();
    EXPECT_EQ(count(sysDb(), right), 1);
    EXPECT_EQ(cell(dataDb(), groupRights), QStringLiteral("柜台零售;"));
    EXPECT_EQ(level(sysDb(), QStringLiteral("SysInIs")), QStringLiteral("3"));
    // The reverse case: only the business level is lowered, so the group's missing rights return
    // through the business steps.
    forgetLevel(false, true);
    start();
    EXPECT_EQ(cell(dataDb(), groupRights), QStringLiteral("柜台零售;数据库清空;应收应付登记;"));
}

// The business level says that every step ran, the mend among them: on each road that runs the
// upgrade the mend runs with it, and a session that has no mend records no business level.
TEST_F(Upgrade, BusinessLevelIsRecordedOnlyAfterTheMendRan) {
    // One way of reaching the upgrade: the name appears in failure messages, and run makes the
    // call.
    struct Road {
        const char* name;
        std::function<void()> run;
    } roads[] = {
        {"start", [] { UpgradeDatabases(testsupport::session().data()); }},
        {"选项 确定", [] { SaveOptions(testsupport::session().data()); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Lowered again for each road, since the road before has recorded level 3 and the steps
        // would be passed by.
        forgetLevel(true, true);
        mendRuns = 0;
        road.run();
        EXPECT_EQ(mendRuns, 1);
        EXPECT_EQ(level(dataDb(), QStringLiteral("SysIniS")), QStringLiteral("3"));
    }
    // An empty function takes the mend away, as in a session that was never given one.
    testsupport::session().data().setUpgradeMend({});
    forgetLevel(true, true);
    start();
    EXPECT_EQ(level(sysDb(), QStringLiteral("SysInIs")), QStringLiteral("3"));
    EXPECT_EQ(level(dataDb(), QStringLiteral("SysIniS")), QStringLiteral("0"));
}

TEST_F(Upgrade, StepPassedOverLeavesTheLevelUnrecordedAndRunsAgain) {
    // A step that needs this table has to be passed over, so the business upgrade is incomplete
    // although it ends without an error.
    dataDb().TableDefs().Delete(QStringLiteral("XiaoShouDingDan"));
    upgrade();
    EXPECT_EQ(level(sysDb(), QStringLiteral("SysInIs")), QStringLiteral("3"));
    // A new business database has no level row, so there was none to lower, and the incomplete run
    // did not add one.
    EXPECT_EQ(level(dataDb(), QStringLiteral("SysIniS")), QStringLiteral("<none>"));
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;' Where Miao2Shu4 = '管理系统的内置帐号 '"));
    // A plain start is enough here: with no level recorded the business steps run again and
    // restore the group's rights.
    start();
    EXPECT_EQ(cell(dataDb(), QStringLiteral("Select Quan2Xian4 From Zhu Where Miao2Shu4 = '管理系统的内置帐号 '")),
              QStringLiteral("柜台零售;数据库清空;应收应付登记;"));
}

// The layer's lookup indexes of a database file, read beside the program's connection.
QStringList lookupIndexes(const QString& path, bool drop = false) {
    // Opened for writing because the same function can drop the indexes it lists.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Waits up to 2000 milliseconds for a lock held by the program's own connection instead of
    // failing at once.
    sqlite3_busy_timeout(raw, 2000);
    QStringList names;
    sqlite3_stmt* st = nullptr;
    // Sorted by name so that whole lists can be compared.
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'MSysIndex:%' ORDER BY name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The query must be finished before the drops below, as SQLite refuses to drop an index while
    // a statement is still reading.
    sqlite3_finalize(st);
    // The names contain a colon and a dot and need the quotes. The list returned is the one from
    // before the drop.
    if (drop)
        for (const QString& n : names)
            sqlite3_exec(raw, ("DROP INDEX \"" + n.toUtf8() + "\"").constData(), nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
    return names;
}

TEST_F(Upgrade, OlderDatabasesGetTheirLookupIndexesOnce) {
    // A new business database has them from its creation; a database of an older release lacks them.
    const QStringList created = lookupIndexes(dataDb().Name(), true);
    // An index name is made of the table, a dot and the columns, with + between the columns of an
    // index over several: Jie2Suan4_Menu.T24+T31 covers two.
    for (const char* index : {"Shang1Pin3.T5", "Go4Jin4Dan1Ju4_All.T102", "Gui4Tai2Ling2Shou4Dan1Ju4.T49",
                              "Gui4Tai2Ling2Shou4Dan1Ju4_All.T47", "Gui4Tai2Ling2Shou4Dan1Ju4_All.T5", "Pi1Fa2Dan1Ju4_All.T5",
                              "Ji4Liang2Gui1Ge2.T5+T17", "NowCommodity.T47+T5", "Jie2Suan4_Menu.T47", "Jie2Suan4_Menu.T5",
                              "Jie2Suan4_Menu.T24+T31", "Jie2Suan4_Menu.T49", "Jie2Suan4_Menu.T86+T24+T31", "NowCommodity.T49"})
        EXPECT_TRUE(created.contains(QStringLiteral("MSysIndex:") + QString::fromUtf8(index))) << index;
    // Called only for the drop; the settings indexes are compared with a fixed list further down.
    lookupIndexes(sysDb().Name(), true);
    // A row with ID1 in Huo4Wei4 goes with a table Huo4Wei4_ID1. Such tables differ from one
    // database to the next, so the upgrade has to find them through the rows and index their T5.
    data(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(1,'ID1','一号库')"));
    data(QStringLiteral("Create Table Huo4Wei4_ID1 (T5 Char(50), T10 Char(50), T55 Double)"));

    upgrade();
    QStringList expected = created;
    expected << QStringLiteral("MSysIndex:Huo4Wei4_ID1.T5");
    for (const char* table : {"YSYFDJ", "YSYFDJ_All"})  // made by this upgrade
        expected << QStringLiteral("MSysIndex:%1.T526").arg(QString::fromUtf8(table));
    // Three names were added at the end, while lookupIndexes returns its list sorted.
    expected.sort();
    EXPECT_EQ(lookupIndexes(dataDb().Name()), expected);
    EXPECT_EQ(lookupIndexes(sysDb().Name()),
              (QStringList{"MSysIndex:Shu3Xing4Lan2.Index", "MSysIndex:Shu3Xing4Lan2.Name", "MSysIndex:SysInIs.Index",
                           "MSysIndex:SysInIs.Name"}));
    // With the levels lowered the index steps run once more and must accept the indexes already
    // there.
    upgrade();
    EXPECT_EQ(lookupIndexes(dataDb().Name()), expected);

    // A database brought to the level before the journal and snapshot indexes came gets them.
    {
        // Dropped through a direct connection, as in lookupIndexes, so that just this one index is
        // missing.
        sqlite3* raw = nullptr;
        sqlite3_open_v2(dataDb().Name().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(raw, 2000);
        sqlite3_exec(raw, "DROP INDEX \"MSysIndex:NowCommodity.T49\"", nullptr, nullptr, nullptr);
        sqlite3_close_v2(raw);
    }
    // Level 1 lies between nothing and the current 3. The start that follows must carry such a
    // database on from there, bring the index back and record 3 again.
    data(QStringLiteral("Update SysIniS Set Shape = '1' Where Index = '系统参数' And Name = '数据库升级'"));
    start();
    EXPECT_EQ(lookupIndexes(dataDb().Name()), expected);
    EXPECT_EQ(level(dataDb(), QStringLiteral("SysIniS")), QStringLiteral("3"));
}

TEST_F(Upgrade, NewBusinessDatabaseGetsTheLaterColumnsAndTables) {
    upgrade();
    // A column the upgraded business database must have, with its field type.
    struct Expected {
        const char* table;
        const char* name;
        int type;
    };
    const Expected columns[] = {
        {"Ke4Shang1", "T304", dao::dbText},        {"Ke4Shang1", "T309", dao::dbText},
        {"Ke4Shang1", "T313", dao::dbText},        {"Ke4Shang1", "T314", dao::dbMemo},
        {"Ke4Shang1", "T316", dao::dbMemo},        {"Ke4Shang1", "T96", dao::dbMemo},
        {"Zhi2Yuan2", "PictureField", dao::dbLongBinary}, {"XiaoShouDingDan", "T196", dao::dbText},
        {"Shang1Pin3", "T317", dao::dbMemo},       {"Go4Jin4Dan1Ju4_All", "T317", dao::dbMemo},
        {"SPCZDJ_All", "T96", dao::dbMemo},        {"Ji4Liang2Gui1Ge2", "T318", dao::dbText},
        {"Shang1Pin3", "DeleteKey", dao::dbText},  {"Shang1Pin3", "OrderS", dao::dbDouble},
        {"YSYFDJ", "T526", dao::dbText},           {"YSYFDJ_All", "T123", dao::dbText},
    };
    for (const Expected& e : columns) {
        const auto c = column(dataDb(), QString::fromUtf8(e.table), QString::fromUtf8(e.name));
        // ASSERT rather than EXPECT, because the next line reads the column's type and must not
        // touch an empty result.
        ASSERT_TRUE(c.has_value()) << e.table << "." << e.name;
        EXPECT_EQ(c->Type, e.type) << e.table << "." << e.name;
    }
    // Size and default are part of the definition too: ExistingColumnsKeepTheirOwnDefinition
    // relies on the upgrade's own T304 being 50 wide.
    EXPECT_EQ(column(dataDb(), QStringLiteral("Ke4Shang1"), QStringLiteral("T304"))->Size, 50);
    EXPECT_EQ(column(dataDb(), QStringLiteral("Shang1Pin3"), QStringLiteral("OrderS"))->DefaultValue, QStringLiteral("0"));
    EXPECT_TRUE(column(onlyDb(), QStringLiteral("系统表述"), QStringLiteral("PictureField")).has_value());

    // For a table the upgrade makes itself, the full list of columns and their order are compared.
    QStringList registerColumns;
    const dao::TableDef registerTable = dataDb().TableDefs().Item(QStringLiteral("YSYFDJ"));
    for (const dao::FieldDef& f : registerTable.Fields()) registerColumns << f.Name;
    EXPECT_EQ(registerColumns, (QStringList{"NoS", "T526", "T49", "T21", "T20", "T37", "T96"}));
}

TEST_F(Upgrade, SettingsDatabaseGetsRowsRightsLayoutAndButton) {
    // A settings database of an older release.
    sys(QStringLiteral("Delete From Quan2Xian4 Where Text = '数据库清空' Or Text = '应收应付登记' Or Text = '拆装'"));
    // Rows are removed by code and also by caption. The upgrade looks a row up by its caption, so
    // one left under another code would keep the expected row from being added.
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index In ('T304','T309','T310','T316','T317','T318','T523','T526') "
                       "Or Name In ('邮政编码','有效期限','交易商分类','交易商喜好描述','产地','计量公式','预期利率','应收应付登记单号')"));
    sys(QStringLiteral("Delete From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = '应收应付登记'"));
    sys(QStringLiteral("Delete From ToolBox Where BoxS = '应收应付登记'"));
    sys(QStringLiteral("Delete From SysInIs Where Name In ('应收应付登记','企业考勤汇总','销售订单')"));
    // Cut to one right, so the rights the upgrade appends can be seen in the text.
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;' Where Miao2Shu4 = '管理系统的内置帐号 '"));
    upgrade();
    // Exactly one row for each code: the missing entry is added, and not twice.
    for (const char* code : {"T304", "T309", "T310", "T316", "T317", "T318", "T523", "T526"}) {
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = '%1'").arg(QString::fromUtf8(code))), 1)
            << code;
    }
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select OpenFang1Shi4, Name, Lei4Xeng2, Formats From Shu3Xing4Lan2 Where Index = 'T523'")),
              (QList<QStringList>{{"1", "预期利率", "dbDouble", "0.0000%"}}));
    for (const char* right : {"拆装", "数据库清空", "应收应付登记"}) {
        EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Quan2Xian4 Where Text = '%1'").arg(QString::fromUtf8(right))), 1)
            << right;
    }
    const QString groupRights = cell(dataDb(), QStringLiteral("Select Quan2Xian4 From Zhu Where Miao2Shu4 = '管理系统的内置帐号 '"));
    // Of the three rights put back into the catalogue, the group receives two; 拆装 is not among
    // them.
    EXPECT_EQ(groupRights, QStringLiteral("柜台零售;数据库清空;应收应付登记;"));

    // Six rows, one for each pane number. FormName holds the bare number, not the older form such
    // as Form1, and panes 3 and 6 are hidden with 0 while the others have -1.
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select FormName, FormVisible, FormLeft, FormTop, FormHeight, FormWidth From "
                                                "Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = '应收应付登记' Order By FormName")),
              (QList<QStringList>{{"1", "-1", "3330", "0", "3870", "4560"},
                                  {"2", "-1", "7875", "0", "3885", "4050"},
                                  {"3", "0", "0", "0", "3855", "3330"},
                                  {"4", "-1", "0", "0", "3855", "3330"},
                                  {"5", "-1", "0", "3870", "3705", "11940"},
                                  {"6", "0", "3330", "0", "3870", "4560"}}));
    // The doubled backslash is C++ escaping; the stored path has a single one.
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select NoS, BoxIcoPath, ValueI, Visible From ToolBox Where BoxS = '应收应付登记'")),
              (QList<QStringList>{{"73", "Dhtml\\采购订单.GIF", "0", "False"}}));
    EXPECT_EQ(setting(QStringLiteral("显示的字段"), QStringLiteral("应收应付登记")),
              QStringLiteral("T211,T24,T31,T5,T10,T21,T37,T101,T71,T123"));
    EXPECT_EQ(setting(QStringLiteral("查询中显示的字段"), QStringLiteral("企业考勤汇总")),
              QStringLiteral("月份,职工人数,全勤,全勤％,迟到,迟到％,早退,早退％,旷工,旷工％,事假,事假％,病假,病假％,其他,其他％"));
    EXPECT_EQ(setting(QStringLiteral("打印的明细字段"), QStringLiteral("销售订单")), QStringLiteral("T5,T10,T17,T99,T53,T19,T303,T73"));
}

TEST_F(Upgrade, PersonalAttendanceListTakesTheCaptionsOfTheDictionary) {
    sys(QStringLiteral("Delete From SysInIs Where Name = '个人考勤统计'"));
    // The expected list starts with the captions that T21, T20 and T37 have in this dictionary,
    // followed by nine fixed names. Reading the captions here keeps the test right whatever the
    // dictionary calls them.
    const QString expected = cell(sysDb(), QStringLiteral("Select Name From Shu3Xing4Lan2 Where Index = 'T21'")) + "," +
                             cell(sysDb(), QStringLiteral("Select Name From Shu3Xing4Lan2 Where Index = 'T20'")) + "," +
                             cell(sysDb(), QStringLiteral("Select Name From Shu3Xing4Lan2 Where Index = 'T37'")) +
                             ",应出勤天数,实际出勤天数,全勤,迟到,早退,旷工,事假,病假,其他";
    upgrade();
    EXPECT_EQ(setting(QStringLiteral("查询中显示的字段"), QStringLiteral("个人考勤统计")), expected);

    // Without the three codes in the dictionary, their entries stay empty.
    sys(QStringLiteral("Delete From SysInIs Where Name = '个人考勤统计'"));
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T21' Or Index = 'T20' Or Index = 'T37'"));
    upgrade();
    // Each missing caption leaves an empty entry but keeps its comma, so the text begins with
    // three commas and the fixed names stay in fourth place and after.
    EXPECT_TRUE(setting(QStringLiteral("查询中显示的字段"), QStringLiteral("个人考勤统计")).startsWith(QStringLiteral(",,,应出勤天数")));
}

TEST_F(Upgrade, ExistingColumnsKeepTheirOwnDefinition) {
    dao::TableDef def = dataDb().TableDefs().Item(QStringLiteral("Ke4Shang1"));
    // The column is added with width 10, while the upgrade itself would make it 50. Size 10
    // afterwards shows that an existing column is neither widened nor replaced.
    if (!def.HasField(QStringLiteral("T304"))) def.AppendField(def.CreateField(QStringLiteral("T304"), dao::dbText, 10));
    upgrade();
    EXPECT_EQ(column(dataDb(), QStringLiteral("Ke4Shang1"), QStringLiteral("T304"))->Size, 10);
    // Finding T304 in place does not keep the table from getting its other columns.
    EXPECT_TRUE(column(dataDb(), QStringLiteral("Ke4Shang1"), QStringLiteral("T305")).has_value());
}

TEST_F(Upgrade, MissingBusinessTableIsPassedOver) {
    dataDb().TableDefs().Delete(QStringLiteral("XiaoShouDingDan"));
    upgrade();
    // The upgrade adds columns to this table but does not create it when it is gone; the other
    // tables are still brought up to date.
    EXPECT_FALSE(dataDb().TableDefs().Exists(QStringLiteral("XiaoShouDingDan")));
    EXPECT_TRUE(column(dataDb(), QStringLiteral("Shang1Pin3"), QStringLiteral("T317")).has_value());
}

TEST_F(Upgrade, DictionaryRowsAreLookedUpByCaption) {
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T304' Or Name = '邮政编码' Or Name = '产地' Or Index = 'T317'"));
    // The caption 邮政编码 is already taken by another code, so the upgrade counts the entry as
    // present and adds no T304.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T8304','邮政编码')"));
    // The opposite case: the code T317 exists, but its caption differs from 产地. The lookup by
    // caption finds nothing and adds a row, which makes two rows with T317.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T317','原产地')"));
    upgrade();
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = 'T304'")), 0);
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = 'T317'")), 2);
}

// The field-list corrections, each a table of the list before and after.
struct ListCase {
    // A field list as it is stored before an upgrade.
    const char* before;
    // The same list as it must read after one full upgrade.
    const char* after;
};

TEST_F(Upgrade, FieldListCorrections) {
    // Writes the list, runs the upgrade with lowered levels and reads the list back. Each case
    // sets its own starting text, so no case builds on the result of another.
    auto check = [&](const QString& section, const QString& key, std::initializer_list<ListCase> cases) {
        for (const ListCase& c : cases) {
            putSetting(section, key, QString::fromUtf8(c.before));
            upgrade();
            EXPECT_EQ(setting(section, key), QString::fromUtf8(c.after)) << key.toStdString() << ": " << c.before;
        }
    };
    // T22 is appended unless it is already an entry, at the end of the list or inside it. T220
    // does not count as T22, so "T5,T220" becomes "T5,T220,T22". The comma is added even to an
    // empty list, which gives ",T22".
    check(QStringLiteral("显示的字段"), QStringLiteral("损益单"),
          {{"T5,T22,T9", "T5,T22,T9"}, {"T5,T22", "T5,T22"}, {"T5,T220", "T5,T220,T22"}, {"T5", "T5,T22"}, {"", ",T22"}});
    // A bare 239 gets its missing T, at the start of the list or inside it. A list that already
    // has T239 is left alone, even with a bare 239 beside it.
    check(QStringLiteral("查询中显示的字段"), QStringLiteral("咨询情况查询"),
          {{"T5,239,T10", "T5,T239,T10"}, {"239,T5", "T239,T5"}, {"T239,T5", "T239,T5"}, {"T5,T10", "T5,T10"},
           {"T239,239", "T239,239"}});
    // The pair is recognised when entries stand around it, and the list then stays. A list that
    // begins with the pair gets it appended once more, and an empty one becomes ",T317,T96".
    check(QStringLiteral("显示的字段"), QStringLiteral("购进制单"),
          {{"T5,T10", "T5,T10,T317,T96"}, {"T5,T317,T96,T10", "T5,T317,T96,T10"}, {"T317,T96", "T317,T96,T317,T96"},
           {"", ",T317,T96"}});
    // Here T22 goes to the front. Unlike the rule for 损益单, the test for it is a loose one: T220
    // counts as a match, so "T220,T5" is not changed.
    check(QStringLiteral("查询中显示的字段"), QStringLiteral("货位商品销售汇总"),
          {{"T5,T10", "T22,T5,T10"}, {"T220,T5", "T220,T5"}});
    // The full list replaces one that consists of T523 alone; with any other entry beside it, the
    // list is taken as the user's and kept.
    check(QStringLiteral("查询中显示的字段"), QStringLiteral("商品批发明细查询"),
          {{"T523", "T211,T24,T31,T5,T10,T100,T51,T61,T60,T19,T17,T22,T71,T72,T73,T16,T54,T95,T523,T111"},
           {"T5,T523", "T5,T523"}});
}

TEST_F(Upgrade, MissingShippedListRowsArePassedOver) {
    sys(QStringLiteral("Delete From SysInIs Where Name = '损益单' Or Name = '货位商品销售汇总' Or Name = '咨询情况查询'"));
    upgrade();
    // A correction changes a row that exists; it does not create the row in order to correct it.
    EXPECT_EQ(setting(QStringLiteral("显示的字段"), QStringLiteral("损益单")), QStringLiteral("<none>"));
}

TEST_F(Upgrade, RenamedCaptionsOnlyFromTheOldWording) {
    // Rows that already carry one of the new captions are removed as well. Otherwise a renamed row
    // could share its caption with another, and a repeated caption ends the upgrade.
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T252' Or Index = 'T245' Or Name = '售出数量' Or Name = '销售次数'"));
    // T252 still has the old wording and is renamed; T245 below has a caption chosen by the user
    // and must keep it.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T252','销售数量')"));
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T245','我的批次')"));
    upgrade();
    EXPECT_EQ(cell(sysDb(), QStringLiteral("Select Name From Shu3Xing4Lan2 Where Index = 'T252'")), QStringLiteral("售出数量"));
    EXPECT_EQ(cell(sysDb(), QStringLiteral("Select Name From Shu3Xing4Lan2 Where Index = 'T245'")), QStringLiteral("我的批次"));
}

TEST_F(Upgrade, PanelCaptionsAndQueryButtons) {
    // The numbers 901 to 903 are the test's own. Rows are found by number afterwards because BoxS
    // is the very value that changes.
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(901,'财务','帐本维护',' ','0',False)"));
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(902,'查询','投诉情况查询',' ','0',False)"));
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(903,'查询','考勤查询',' ','0',False)"));
    upgrade();
    EXPECT_EQ(cell(sysDb(), QStringLiteral("Select BoxS From ToolBox Where NoS = 901")), QStringLiteral("账簿维护"));
    // This button is removed altogether, while the other two only get a new caption.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From ToolBox Where NoS = 902")), 0);
    EXPECT_EQ(cell(sysDb(), QStringLiteral("Select BoxS From ToolBox Where NoS = 903")), QStringLiteral("内务"));
}

TEST_F(Upgrade, IconPathsAreSetOnlyWhereTheyLeadToNoPicture) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Dhtml"))));
    // A real picture is put in place so that the path in row 802 leads somewhere. The file is made
    // with a forward slash while the row stores a backslash, so the upgrade has to treat the two
    // alike.
    QFile mine(path(QStringLiteral("Dhtml/我的批发.gif")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("GIF89a");
    mine.close();
    sys(QStringLiteral("Delete From ToolBox Where NameS = '业务' Or NameS = '外协'"));
    // No icon path is given, so the field is Null. Such a row gets the shipped picture, unlike row
    // 804, whose path is a single space and stays that way.
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,ValueI,Visible) Values(801,'业务','柜台零售','0',False)"));
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(802,'业务','批发','Dhtml\\我的批发.gif','0',False)"));
    // The path is filled but leads to no picture, so the shipped one for 购进 replaces it.
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(803,'业务','购进','C:\\旧版\\购进.ico','0',False)"));
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(804,'业务','盘点',' ','0',False)"));
    // This path leads to no picture either, but here the upgrade sets a single space instead of a
    // shipped path.
    sys(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(805,'外协','装饰工程单','Dhtml\\没有.gif','0',False)"));
    upgrade();
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select NoS, BoxIcoPath From ToolBox Where NoS > 800 And NoS < 900 Order By NoS")),
              (QList<QStringList>{{"801", "Dhtml\\零售.gif"},
                                  {"802", "Dhtml\\我的批发.gif"},
                                  {"803", "Dhtml\\购进.gif"},
                                  {"804", " "},
                                  {"805", " "}}));
}

TEST_F(Upgrade, OldGeneralPaneLayoutIsConvertedOnceAndLaterRowsStay) {
    sys(QStringLiteral("Delete From Wei4Zhi4Xin4Xi1"));
    // Six rows numbered 101 to 106 for Form1 to Form6. Gong1Neng2Hao4 is not given and so is Null,
    // which together with the Form names marks the old layout.
    for (int pane = 1; pane <= 6; ++pane) {
        sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(NoS,FormName,FormVisible,FormLeft,FormTop,FormHeight,FormWidth) "
                           "Values(%1,'Form%2','0',0,0,100,100)")
                .arg(100 + pane)
                .arg(pane));
    }
    // A second old row for Form1 under another number. It is missing from the result below, so it
    // is removed and not converted.
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(NoS,FormName,FormVisible) Values(205,'Form1','-1')"));
    // A row that belongs to a function is no part of the general layout and must come through
    // unchanged.
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(NoS,Gong1Neng2Hao4,FormName,FormVisible) Values(207,'柜台零售','2','-1')"));
    upgrade();
    // Form1 becomes 1 and so on, Null becomes empty text, and pane 3 alone is made visible. The
    // condition leaves out the six rows that the same upgrade adds for 应收应付登记.
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select NoS, Gong1Neng2Hao4, FormName, FormVisible From Wei4Zhi4Xin4Xi1 "
                                                "Where Gong1Neng2Hao4 <> '应收应付登记' Order By NoS")),
              (QList<QStringList>{{"101", "", "1", "0"},
                                  {"102", "", "2", "0"},
                                  {"103", "", "3", "-1"},
                                  {"104", "", "4", "0"},
                                  {"105", "", "5", "0"},
                                  {"106", "", "6", "0"},
                                  {"207", "柜台零售", "2", "-1"}}));
    // Counted separately because a comparison with Null is not true in SQL: a row still holding
    // Null would simply have been absent from the query above.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 Is Null")), 0);

    // A general-layout row saved later under one of the six numbers is the user's: it stays.
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(NoS,Gong1Neng2Hao4,FormName,FormVisible) Values(209,'','4','-1')"));
    // The levels are lowered again, so the conversion does run. It must leave alone a row with
    // empty text in Gong1Neng2Hao4, which is how the converted rows look.
    upgrade();
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Wei4Zhi4Xin4Xi1 Where NoS = 209 And Gong1Neng2Hao4 = ''")), 1);
}

TEST_F(Upgrade, BuiltInGroupWithoutRightsTextIsNotWritten) {
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = Null Where Miao2Shu4 = '管理系统的内置帐号 '"));
    upgrade();
    // Null stays Null: the upgrade appends to an existing text and does not start one holding just
    // the new rights.
    EXPECT_EQ(cell(dataDb(), QStringLiteral("Select Quan2Xian4 From Zhu Where Miao2Shu4 = '管理系统的内置帐号 '")),
              QStringLiteral("<Null>"));
}

// A temporary user z of an older database still holding the password it was seeded with must
// choose its own at its next log-in; one with a password of its own is left alone.
TEST_F(Upgrade, TemporaryUserStillOnItsSeededPasswordMustChangeIt) {
    // Pairs of a stored password and the flag it must lead to. Both the hashed and the clear form
    // have to be recognised, and the comparison respects case.
    const struct {
        const char* name;
        QString stored;
        const char* flag;  // ZYM after the upgrade
    } cases[] = {
        {"the built-in password, hashed", runtime::hashSecret(QStringLiteral("z")), "1"},
        {"the built-in password in the clear", QStringLiteral("z"), "1"},
        {"a password of its own", runtime::hashSecret(QStringLiteral("自己的-9")), "0"},
        {"the built-in one in another case", runtime::hashSecret(QStringLiteral("Z")), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ZYM goes back to 0 for each case, so a 1 can come only from this run and not from the
        // case before. The stored text is passed as a parameter rather than pasted into the
        // statement.
        data(QStringLiteral("Update Zhi2Yuan2 Set PasswordS = ?, ZYM = '0' Where T20 = 'z'"), {c.stored});
        upgrade();
        EXPECT_EQ(cell(dataDb(), QStringLiteral("Select ZYM From Zhi2Yuan2 Where T20 = 'z'")), QString::fromUtf8(c.flag));
        // The built-in administrator is not part of this rule and keeps its flag at 0 in each
        // case.
        EXPECT_EQ(cell(dataDb(), QStringLiteral("Select ZYM From Zhi2Yuan2 Where T20 = 'Administrator'")), QStringLiteral("0"));
    }
}

// Where the program settings give the temporary user's seed password, a z still on that password
// must change it too; the built-in one still counts as seeded, and a password of its own does not.
TEST_F(Upgrade, TemporaryUserOnTheConfiguredSeedPasswordMustChangeIt) {
    {
        // Closing the scope destroys the QSettings object, which writes the entry to the file
        // before the upgrade reads it.
        QSettings ini(programSettingsFile(testsupport::session().data().state()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Seed/TemporaryUserPassword"), QStringLiteral("q7-临时"));
    }
    // The last case is a beginning of the configured password and must not match, so the whole
    // text is compared.
    const struct {
        const char* name;
        QString stored;
        const char* flag;  // ZYM after the upgrade
    } cases[] = {
        {"the configured seed password, hashed", runtime::hashSecret(QStringLiteral("q7-临时")), "1"},
        {"the configured seed password in the clear", QStringLiteral("q7-临时"), "1"},
        {"the built-in password", runtime::hashSecret(QStringLiteral("z")), "1"},
        {"a password of its own", runtime::hashSecret(QStringLiteral("q7")), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data(QStringLiteral("Update Zhi2Yuan2 Set PasswordS = ?, ZYM = '0' Where T20 = 'z'"), {c.stored});
        upgrade();
        EXPECT_EQ(cell(dataDb(), QStringLiteral("Select ZYM From Zhi2Yuan2 Where T20 = 'z'")), QString::fromUtf8(c.flag));
    }
}

TEST_F(Upgrade, DuplicateCaptionEndsTheProgram) {
    // Two codes share one caption. Rows are looked up by caption elsewhere in the upgrade, and
    // such a lookup could not tell these two apart.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T9101','重复的标题')"));
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T9102','重复的标题')"));
    // This row serves as a marker: a later step would add it, so its absence at the end shows that
    // the upgrade stopped at the check.
    sys(QStringLiteral("Delete From SysInIs Where Index = '打印的表头字段' And Name = '销售订单'"));
    EXPECT_TRUE(upgradeEnds());
    // The user is shown exactly one message before the program ends.
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("发现重名字段")});
    // The steps after the check did not run.
    EXPECT_EQ(setting(QStringLiteral("打印的表头字段"), QStringLiteral("销售订单")), QStringLiteral("<none>"));
}

TEST_F(Upgrade, SameCodeUnderTwoCaptionsPasses) {
    // The mirror image of the test above: one code with two different captions, which the check
    // must let pass.
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T9101','标题甲')"));
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T9101','标题乙')"));
    // The same marker row, now expected to come back because the steps after the check run.
    sys(QStringLiteral("Delete From SysInIs Where Index = '打印的表头字段' And Name = '销售订单'"));
    upgrade();
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
    // Both captions stay, and the steps after the check ran to the end.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = 'T9101'")), 2);
    EXPECT_NE(setting(QStringLiteral("打印的表头字段"), QStringLiteral("销售订单")), QStringLiteral("<none>"));
    EXPECT_EQ(level(sysDb(), QStringLiteral("SysInIs")), QStringLiteral("3"));
    EXPECT_EQ(level(dataDb(), QStringLiteral("SysIniS")), QStringLiteral("3"));
}

TEST_F(Upgrade, ErrorLetThroughEndsWithItsNumberAndDescription) {
    // A step that needs the rights catalogue now fails with a database error that the upgrade does
    // not pass over, unlike the missing business table in MissingBusinessTableIsPassedOver.
    sysDb().TableDefs().Delete(QStringLiteral("Quan2Xian4"));
    EXPECT_TRUE(upgradeEnds());
    // ASSERT, because the next line reads the first message and needs it to exist.
    ASSERT_EQ(ui().messages().size(), 1);
    // Only the prefix with the error number is compared; the description after the colon is left
    // open.
    EXPECT_TRUE(ui().messages()[0].text.startsWith(QStringLiteral("运行时错误 '3078':"))) << ui().messages()[0].text.toStdString();
    // What the steps before wrote stays; the level is not recorded, so the next start runs them all.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Index = 'T316'")), 1);
    EXPECT_EQ(level(sysDb(), QStringLiteral("SysInIs")), QStringLiteral("<none>"));
}

}  // namespace
