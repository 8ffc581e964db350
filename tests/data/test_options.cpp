// The options window and the options' load and store: defaults of missing rows, the interval's
// rules, the round trip, moving and creating the business database, the maintenance buttons.

#include "dao/testing/statement_faults.h"
#include "data/databases.h"
#include "data/options.h"
#include "data/session_events.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/recording_ledger_balances.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"
#include "tools/ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace biz;

namespace {

// The cases set controls through probe() and call the window's handlers directly, then compare
// what must agree: the window, the options held for the session, the rows of SysInIs and the
// business database in use. Apply and OK carry the values from the window to the rows, while
// unloading drops those in memory so that the next read shows what was stored. Answers to file
// dialogs and questions are queued in ui() before the click that needs them. DataVOV.mdb is the
// database in use at the start; other databases are made under scratch(), so moving or replacing
// one leaves it as it was.
class OptionsTest : public DatabaseTest {
protected:
    // The cases call this again after an unload instead of using a reference taken before it,
    // since the earlier window is then no longer loaded.
    OptionsDialog& window() { return OptionsDialog::instance(testsupport::session().tools(), testsupport::session().documents()); }
    // QFile::copy does not overwrite, so each name may be used once per scratch folder. The check
    // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    QString copyOfDataDb(const QString& name) {
        const QString file = scratch() + name;
        EXPECT_TRUE(QFile::copy(path(QStringLiteral("DataVOV.mdb")), file));
        return file;
    }
    // The file is closed when f goes out of scope, so the bytes are on disk when the caller goes
    // on. A failed ASSERT leaves this helper but not the test that called it.
    void writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString dataFileSetting() { return setting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置")); }
    int groups(dao::Database& db) { return count(db, QStringLiteral("Select * From Zhu")); }
};

// ------------------------------------------------------------------ loading

TEST_F(OptionsTest, LoadingAddsMissingRowsWithTheirDefaults) {
    // With these four rows gone the load has to find its own values for the home tab, the server
    // console, the data source and the stock warning.
    sys(QStringLiteral("Delete From SysInIs Where Index = '系统参数' And Name In "
                       "('客显选项卡','OrvantaServerMain Is Run','数据源','商品产生 0 库存时提示')"));
    // The list is declared before the receiver, so the receiver and its connection go first and
    // the lambda cannot write to a destroyed list.
    QList<int> tabs;
    QObject receiver;
    QObject::connect(&testsupport::session().data().events(), &SessionEvents::homeTabChosen, &receiver, [&](int index) { tabs << index; });
    // The load has to run without help from earlier use, so the case stops here if the options are
    // already in memory.
    ASSERT_FALSE(optionsLoaded(testsupport::session().data().optionsSlot()));
    LoadOptions(testsupport::session().data());
    ASSERT_TRUE(optionsLoaded(testsupport::session().data().optionsSlot()));
    EXPECT_FALSE(options(testsupport::session().data()).serverConsole);
    EXPECT_EQ(options(testsupport::session().data()).dataSource, 0);
    EXPECT_TRUE(options(testsupport::session().data()).stockWarning);
    EXPECT_EQ(options(testsupport::session().data()).dataFile, dataFileSetting());

    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("客显选项卡")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("OrvantaServerMain Is Run")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("数据源")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示")), QStringLiteral("<none>"));
    EXPECT_EQ(tabs, QList<int>{1});
    EXPECT_EQ(testsupport::session().data().state().homeTab, 1);
    // The window is first asked for here, after the load, so its controls must take over the
    // values already in memory.
    EXPECT_FALSE(window().probe().serverConsole->isChecked());
    EXPECT_TRUE(window().probe().dataSources[0]->isChecked());
    // Data source 0 is the database file and 1 is ODBC; only the frame of the chosen one is
    // enabled.
    EXPECT_TRUE(window().probe().dataFileFrame->isEnabled());
    EXPECT_FALSE(window().probe().odbcFrame->isEnabled());
    EXPECT_TRUE(window().probe().stockWarning->isChecked());
    EXPECT_TRUE(options(testsupport::session().data()).stockWarning);
    EXPECT_EQ(window().probe().dataFile->text(), dataFileSetting());
    EXPECT_EQ(window().probe().tabs->currentIndex(), 0);
    EXPECT_EQ(window().probe().tabs->tabText(0), QStringLiteral("视图  "));

    // Loading again once the window exists fills the same controls.
    putSetting(QStringLiteral("系统参数"), QStringLiteral("客显选项卡"), QStringLiteral("3"));
    putSetting(QStringLiteral("系统参数"), QStringLiteral("数据源"), QStringLiteral("1"));
    LoadOptions(testsupport::session().data());
    // The home tab is announced at each load, so the second one adds 3 after the 1 of the first.
    EXPECT_EQ(tabs, (QList<int>{1, 3}));
    EXPECT_TRUE(window().probe().dataSources[1]->isChecked());
    EXPECT_TRUE(window().probe().odbcFrame->isEnabled());
    EXPECT_FALSE(window().probe().dataFileFrame->isEnabled());
}

TEST_F(OptionsTest, MissingShippedRowsLeaveWorkableValues) {
    sys(QStringLiteral("Delete From SysInIs Where Index = '系统参数' And Name In ('自动保存数据时间间隔','资料数据库位置')"));
    sys(QStringLiteral("Delete From SysInIs Where Index = '小的工具条按钮'"));
    // Without its row the interval is ten minutes, so 10 * 60 = 600 seconds. The row holds
    // minutes, which is why Apply stores "10" below.
    EXPECT_EQ(options(testsupport::session().data()).autoSaveSeconds(), 600);
    // With no stored path the box shows the path in use, so that Apply writes a usable one and the
    // same database stays open.
    EXPECT_EQ(window().probe().dataFile->text(), testsupport::session().data().state().dataPath);
    window().probe().viewChecks[2]->setChecked(true);
    window().cmdApply_Click();
    // No row was left to update, so Apply has to insert one. This setting keeps its value in the
    // Name column, and exactly one row may result.
    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select Name From SysInIs Where Index = '小的工具条按钮'")),
              (QList<QStringList>{{"1"}}));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("自动保存数据时间间隔")), QStringLiteral("10"));
    EXPECT_TRUE(sameFile(dataDb().Name(), path(QStringLiteral("DataVOV.mdb"))));
}

TEST_F(OptionsTest, SmallButtonsRow) {
    // The value -1 stands for a row that is neither "1" nor "0" and must leave the option as it
    // was.
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {"x", -1}};
    for (const auto& [name, expected] : cases) {
        sys(QStringLiteral("Update SysInIs Set Name = '%1' Where Index = '小的工具条按钮'").arg(QString::fromUtf8(name)));
        // Unloading comes first, so that the value set by hand on the next line is the one
        // LoadOptions meets. For "0" it must turn from true to false, for "x" it must stay true.
        unloadOptions(testsupport::session().data().optionsSlot());
        options(testsupport::session().data()).smallToolButtons = true;  // as left by an earlier use of the window
        LoadOptions(testsupport::session().data());
        EXPECT_EQ(options(testsupport::session().data()).smallToolButtons, expected == -1 ? true : expected == 1) << name;
    }
}

TEST_F(OptionsTest, IntervalIsNormalisedToMinutesAndSeconds) {
    struct Case {
        const char* typed;
        const char* text;
        const char* tag;
    };
    // The box holds minutes and the tag seconds. 75 is cut to 60, giving 3600; a negative number
    // becomes 1, giving 60; 2.5 is kept, giving 150. From " 7分" the leading number 7 is taken,
    // while text without a number gives 0, and 0 itself is allowed.
    const Case cases[] = {{"75", "60", "3600"}, {"-3", "1", "60"}, {"-5", "1", "60"}, {"abc", "0", "0"},
                          {"2.5", "2.5", "150"}, {"0", "0", "0"},   {"10", "10", "600"}, {" 7分", "7", "420"}};
    for (const Case& c : cases) {
        // The count starts at a value other than zero, so the reset to 0 on leaving the box can be
        // seen.
        testsupport::session().data().state().autoSaveCount = 42;
        window().probe().autoSaveInterval->setText(QString::fromUtf8(c.typed));
        window().Text2_LostFocus();
        EXPECT_EQ(window().probe().autoSaveInterval->text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(options(testsupport::session().data()).autoSaveSecondsText, QString::fromUtf8(c.tag)) << c.typed;
        EXPECT_EQ(testsupport::session().data().state().autoSaveCount, 0);
    }
    // The limit holds for a stored value too: a row of 75 loads as 60 minutes.
    putSetting(QStringLiteral("系统参数"), QStringLiteral("自动保存数据时间间隔"), QStringLiteral("75"));
    LoadOptions(testsupport::session().data());
    EXPECT_EQ(window().probe().autoSaveInterval->text(), QStringLiteral("60"));
    EXPECT_EQ(options(testsupport::session().data()).autoSaveSeconds(), 3600);
}

// ------------------------------------------------------------------ storing

TEST_F(OptionsTest, StoredOptionsComeBackAtTheNextLoad) {
    OptionsDialog& f = window();
    // The third check box of the view page is the one for small tool buttons, as the row read
    // after Apply shows.
    f.probe().viewChecks[2]->setChecked(true);
    f.probe().autoSaveInterval->setText(QStringLiteral("15"));
    f.probe().serverConsole->setChecked(true);
    // The handler is called in place of a mouse click; it selects data source 1, which Apply then
    // stores.
    f.Option1_Click(1);
    f.probe().stockWarning->setChecked(false);
    f.cmdApply_Click();

    EXPECT_EQ(queryRows(sysDb(), QStringLiteral("Select Name From SysInIs Where Index = '小的工具条按钮'")),
              (QList<QStringList>{{"1"}}));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("自动保存数据时间间隔")), QStringLiteral("15"));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("OrvantaServerMain Is Run")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("数据源")), QStringLiteral("1"));
    // Loading leaves this row absent, but Apply writes it, since the choice to be stored now
    // differs from the default.
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示")), QStringLiteral("0"));
    // The upgrade ran as the last step.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From Shu3Xing4Lan2 Where Name = '邮政编码'")), 1);

    // Unloading drops the values in memory, so the checks below can pass only if they come back
    // from the rows: 15 minutes return as 900 seconds.
    OptionsDialog::unload(testsupport::session().tools());
    EXPECT_TRUE(options(testsupport::session().data()).smallToolButtons);
    EXPECT_EQ(options(testsupport::session().data()).autoSaveSeconds(), 900);
    EXPECT_TRUE(window().probe().serverConsole->isChecked());
    EXPECT_TRUE(window().probe().dataSources[1]->isChecked());
    EXPECT_FALSE(options(testsupport::session().data()).stockWarning);
}

TEST_F(OptionsTest, SameDatabaseTouchesNoFile) {
    // This row works as a marker: if the database were created anew, it would be gone.
    data(QStringLiteral("Insert Into Zhu(Zhu3Ming2) Values('标记')"));
    // The mark asks for a new file to be created over the chosen one. Since the path is that of
    // the database in use, it must have no effect.
    options(testsupport::session().data()).replaceDataFile = true;
    window().probe().dataFile->setText(testsupport::session().data().state().dataPath);
    window().cmdOK_Click();
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhu Where Zhu3Ming2 = '标记'")), 1);

    // Another spelling of the same file is the same database: never deleted or re-created.
    options(testsupport::session().data()).replaceDataFile = true;
    window().probe().dataFile->setText(folder() + QStringLiteral("./DataVOV.mdb"));
    window().cmdApply_Click();
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhu Where Zhu3Ming2 = '标记'")), 1);
    // The file lies in the program folder, so its path is stored in the short relative form,
    // whatever spelling was typed.
    EXPECT_EQ(dataFileSetting(), QStringLiteral(".\\DataVOV.mdb"));
}

TEST_F(OptionsTest, MovingToAnotherDatabase) {
    const QString other = copyOfDataDb(QStringLiteral("分店.mdb"));
    window().probe().dataFile->setText(other);
    window().cmdApply_Click();
    // A move to a usable database goes through without a message. The stored path, the session's
    // path and the open database must then all name the new file, while the old file stays on
    // disk.
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join('\n').toStdString();
    EXPECT_EQ(dataFileSetting(), other);
    EXPECT_EQ(testsupport::session().data().state().dataPath, other);
    EXPECT_TRUE(sameFile(testsupport::session().data().businessDatabase()->Name(), other));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("DataVOV.mdb"))));
}

TEST_F(OptionsTest, CreatingANewDatabaseReplacesTheChosenFile) {
    const QString fresh = scratch() + QStringLiteral("新库.mdb");
    // The old content is plain text, so a database that opens under this name can only come from
    // the creation.
    writeFile(fresh, "an old file the user chose to overwrite");
    window().probe().dataFile->setText(fresh);
    options(testsupport::session().data()).replaceDataFile = true;
    window().cmdApply_Click();

    EXPECT_EQ(dataFileSetting(), fresh);
    dao::Database& now = dataDb();
    EXPECT_TRUE(sameFile(now.Name(), fresh));
    // A newly created business database starts with one group in Zhu and two rows in Zhi2Yuan2.
    EXPECT_EQ(groups(now), 1);
    EXPECT_EQ(count(now, QStringLiteral("Select * From Zhi2Yuan2")), 2);
    // The previous database is untouched.
    dao::DatabasePtr previous = dao::DBEngine::OpenDatabase(path(QStringLiteral("DataVOV.mdb")), false, true,
                                                            QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    // It is opened read-only with the session's password, so the check itself changes nothing in
    // the previous file.
    EXPECT_EQ(groups(*previous), 1);
    previous->Close();
}

TEST_F(OptionsTest, ProgramDatabasesAreNeverReplaced) {
    window().probe().dataFile->setText(path(QStringLiteral("SysNC.mdb")));
    // SysNC.mdb holds the program's own settings. Even with the mark set, Apply must refuse it as
    // a target and keep the stored path and the open database.
    options(testsupport::session().data()).replaceDataFile = true;
    window().cmdApply_Click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("SysNC.mdb"))));
    EXPECT_EQ(dataFileSetting(), QStringLiteral(".\\DataVOV.mdb"));
    EXPECT_TRUE(sameFile(dataDb().Name(), path(QStringLiteral("DataVOV.mdb"))));
    // Reading the settings table shows that the database is still whole, not merely that a file of
    // that name exists.
    EXPECT_GE(count(sysDb(), QStringLiteral("Select * From SysInIs")), 1);
}

TEST_F(OptionsTest, UnopenableNewPathIsStoredAndTheOpeningFallsBack) {
    const QString missing = scratch() + QStringLiteral("不在.mdb");
    // No mark for creation is set, so the missing file is not made. The row keeps the path the
    // user typed, while the session goes on with the fallback path and says so.
    window().probe().dataFile->setText(missing);
    window().cmdApply_Click();
    EXPECT_EQ(dataFileSetting(), missing);
    EXPECT_EQ(testsupport::session().data().state().dataPath, kFallbackDataPath);
    EXPECT_TRUE(ui().messageTexts().contains(QStringLiteral("数据库或网络指向错误，将把数据库指向为 .\\DataVOV.mdb")));
}

// ------------------------------------------------------------------ the data-file controls

TEST_F(OptionsTest, DatabaseChangeIsLockedWhileTasksAreOpen) {
    // Only the kind of the task changes; its key is passed back as it was.
    testsupport::session().workspace().setCurrentTask({TaskKindId::CounterRetail, testsupport::session().workspace().currentTaskKey()});
    window().Command4_Click(1);
    window().Command4_Click(0);
    window().Text1_GotFocus();
    // The new button, the open button and entering the path box each give the same message, hence
    // three copies. It names the open task, and no file dialog may appear.
    EXPECT_EQ(ui().messageTexts(), QStringList(3, QStringLiteral("请您先退出柜台零售。")));
    EXPECT_TRUE(ui().fileDialogs().isEmpty());

    ui().clear();
    testsupport::session().workspace().clearCurrentTask();
    // With no current task, an unfinished one listed in WorkStatus is still enough to lock the
    // database, with a message of its own.
    sys(QStringLiteral("Insert Into WorkStatus(TagS,KeyS,TextS) Values('购进制单','JHD00000001','JHD00000001   购进制单')"));
    window().Command4_Click(1);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("任务条内有没有完成的任务，请您先将其结束。")});
    EXPECT_TRUE(ui().fileDialogs().isEmpty());
}

TEST_F(OptionsTest, NewButtonMarksAnotherFileForCreation) {
    OptionsDialog& f = window();
    const QString current = testsupport::session().data().state().dataPath;

    // A cancelled dialog must change neither the path in the box nor the mark.
    ui().cancelFile();
    f.Command4_Click(1);
    EXPECT_EQ(f.probe().dataFile->text(), dataFileSetting());
    EXPECT_FALSE(options(testsupport::session().data()).replaceDataFile);

    const QString fresh = scratch() + QStringLiteral("第二.mdb");
    ui().answerFile(fresh);
    f.Command4_Click(1);
    EXPECT_EQ(f.probe().dataFile->text(), fresh);
    EXPECT_TRUE(options(testsupport::session().data()).replaceDataFile);
    EXPECT_EQ(ui().fileDialogs().last().save, true);
    // The filter is written in pairs divided by bars and has to reach Qt in the form that
    // qtFileFilter makes of it.
    EXPECT_EQ(ui().fileDialogs().last().filter,
              platform::qtFileFilter(QStringLiteral("所有文件 (*.*)|*.*|Access 文件(*.mdb)|*.mdb|数据文件 (*.bat)|*.bat")));

    // An existing file: Cancel puts the database in use back.
    options(testsupport::session().data()).replaceDataFile = false;
    const QString existing = copyOfDataDb(QStringLiteral("已有.mdb"));
    ui().answerFile(existing);
    // Two answers are queued because two things are asked: first the file, then whether to
    // overwrite it. Cancel at the second brings back the path in use and leaves the mark unset.
    ui().answer(platform::vbCancel);
    f.Command4_Click(1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("文件已经存在，覆盖嘛？"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("新建数据库"));
    EXPECT_EQ(f.probe().dataFile->text(), current);
    EXPECT_FALSE(options(testsupport::session().data()).replaceDataFile);

    // The database in use, under another spelling: no mark.
    ui().answerFile(folder() + QStringLiteral("DataVOV.mdb"));
    // Even with OK waiting as the answer, the database in use must not be marked for creation.
    ui().answer(platform::vbOK);
    f.Command4_Click(1);
    EXPECT_FALSE(options(testsupport::session().data()).replaceDataFile);

    // A database the program holds is refused before any question.
    ui().clear();
    ui().answerFile(path(QStringLiteral("Temp.mdb")));
    f.Command4_Click(1);
    // The list is compared whole, so a question about overwriting besides the refusal would fail
    // the case.
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("该文件正被系统使用，不能覆盖。")});
    EXPECT_EQ(f.probe().dataFile->text(), current);
    EXPECT_FALSE(options(testsupport::session().data()).replaceDataFile);
}

TEST_F(OptionsTest, OpenButtonAcceptsOnlyUsableBusinessDatabases) {
    OptionsDialog& f = window();
    const QString current = testsupport::session().data().state().dataPath;
    const QString unusable = QStringLiteral("此数据库不可使用。也许数据库已经损坏或者发生了网络错误。");

    struct Case {
        QString file;
        QString message;  // empty: accepted
    };
    const QString good = copyOfDataDb(QStringLiteral("好的.mdb"));
    const QString emptyGroups = copyOfDataDb(QStringLiteral("无组.mdb"));
    {
        // This copy opens normally but has no groups, so being able to open a file is not enough
        // for the button to accept it. The inner block lets go of the database before the window
        // tests the file.
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(emptyGroups, false, false, QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
        db->Execute(QStringLiteral("Delete From Zhu"));
        db->Close();
    }
    const QString text = scratch() + QStringLiteral("文本.mdb");
    writeFile(text, "not a database");
    // Besides the good copy there is a missing file, a text file, a database without groups and
    // the program's own settings database, which is sound but not a business database.
    const Case cases[] = {
        {good, QString()},
        {scratch() + QStringLiteral("没有.mdb"), QStringLiteral("文件不存在。")},
        {text, unusable},
        {emptyGroups, unusable},
        {path(QStringLiteral("SysNC.mdb")), unusable},
    };
    for (const Case& c : cases) {
        ui().clear();
        f.probe().dataFile->setText(current);
        // The mark is set before each case because choosing an existing database must clear it;
        // otherwise the next Apply would create a new file over the one just opened.
        options(testsupport::session().data()).replaceDataFile = true;
        ui().answerFile(c.file);
        f.Command4_Click(0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty()) << c.file.toStdString();
            EXPECT_EQ(f.probe().dataFile->text(), c.file);
            EXPECT_FALSE(options(testsupport::session().data()).replaceDataFile);
        } else {
            EXPECT_EQ(ui().messageTexts(), QStringList{c.message}) << c.file.toStdString();
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("打开数据库"));
            // A refused file leaves the path in use in the box, so that a later Apply does not
            // move to it.
            EXPECT_EQ(f.probe().dataFile->text(), current) << c.file.toStdString();
        }
    }
    // A typed path is tested when the box is left.
    f.probe().dataFile->setText(scratch() + QStringLiteral("没有.mdb"));
    ui().clear();
    f.Text1_LostFocus();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("文件不存在。")});
    EXPECT_EQ(f.probe().dataFile->text(), current);
}

// ------------------------------------------------------------------ maintenance and buttons

TEST_F(OptionsTest, ClearingTheLogAndTheMessageBoard) {
    onlyDb().Execute(QStringLiteral("Insert Into 日志(职员,动作) Values('系统管理员','----------登陆----------')"));
    data(QStringLiteral("Insert Into BBS(NameS,TextS) Values('系统管理员','今天盘点')"));
    window().Command1_Click();
    EXPECT_EQ(count(onlyDb(), QStringLiteral("Select * From 日志")), 0);

    // One statement is made to fail with error 3008. The user is asked to try again with OK, and
    // the empty board afterwards shows that the deletion was repeated.
    dao::testing::failNextStatement(testsupport::session().dao(), 3008);
    window().Command3_Click();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("数据库被占用，稍候请按确定重新尝试。")});
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From BBS")), 0);
}

TEST_F(OptionsTest, MessageBoardFailureEndsWithItsTag) {
    // A missing table cannot be cured by trying again, so in place of the retry message the
    // program ends, with the handler's tag and the error number on the first line.
    dataDb().TableDefs().Delete(QStringLiteral("BBS"));
    EXPECT_THROW(window().Command3_Click(), platform::ProgramEnded);
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), QStringList{QStringLiteral("Menu.bjfadel   3078")});
}

TEST_F(OptionsTest, LedgerRebalanceOnlyInTheAccountBookTask) {
    testsupport::RecordingLedgerBalances ledger;
    testsupport::session().workspace().propertyBar().values().setRows({{QStringLiteral("帐簿名称"), QStringLiteral("现金帐"), {}}});
    // The first row of a code wins, so an existing T148 row has to go before the one with the
    // caption used in the property bar is added.
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'T148'"));
    sys(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name) Values('T148','帐簿名称')"));

    window().Command2_Click();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("这项操作只能工作在 帐簿维护 ")});
    // Outside account book upkeep the button only explains itself, and no book may reach the
    // ledger.
    EXPECT_TRUE(ledger.books.isEmpty());

    testsupport::session().workspace().setCurrentTask({TaskKindId::AccountBooks, testsupport::session().workspace().currentTaskKey()});
    window().Command2_Click();
    // The book to rebalance is the one named in the property bar.
    EXPECT_EQ(ledger.books, QStringList{QStringLiteral("现金帐")});
}

TEST_F(OptionsTest, TheUpkeepButtonsShowTheirWholeCaptions) {
    OptionsDialog& f = window();
    f.show();
    // The buttons are on the second page. It must be current and the pending events handled before
    // visibility and sizes mean anything.
    f.probe().tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    for (QPushButton* b : {f.probe().rebalanceBooks, f.probe().clearLog, f.probe().clearBoard}) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_TRUE(b->isVisible());
        // A button narrower or lower than its size hint would cut off its caption.
        EXPECT_LE(b->sizeHint().width(), b->width());
        EXPECT_LE(b->sizeHint().height(), b->height());
    }
    // The caption is broken over several lines, so the breaks are taken out before the comparison.
    EXPECT_EQ(f.probe().rebalanceBooks->text().remove(QLatin1Char('\n')),
              QStringLiteral("在帐簿维护中当科目的贷借方向改变时用此功能可以自动调平帐簿"));
    f.hide();
}

TEST_F(OptionsTest, CancelHidesAndKeepsChangesForTheRunCloseBoxUnloads) {
    OptionsDialog& f = window();
    f.show();
    // The value is read before the change, so the case works whichever way the option is stored.
    const bool stored = f.probe().stockWarning->isChecked();
    f.probe().stockWarning->setChecked(!stored);
    f.cmdCancel_Click();
    EXPECT_FALSE(f.isVisible());
    // Cancel does not undo the change: the window is hidden but stays loaded, and the new value
    // holds in memory without having been stored.
    EXPECT_EQ(options(testsupport::session().data()).stockWarning, !stored);
    EXPECT_TRUE(OptionsDialog::isLoaded(testsupport::session().tools()));

    f.show();
    f.close();
    EXPECT_FALSE(OptionsDialog::isLoaded(testsupport::session().tools()));
    EXPECT_FALSE(optionsLoaded(testsupport::session().data().optionsSlot()));
    // Closing dropped the options together with the window, so this read gives the stored value,
    // which Cancel never replaced.
    EXPECT_EQ(options(testsupport::session().data()).stockWarning, stored);
}

TEST_F(OptionsTest, OdbcDataSourcesOfTheDriverManager) {
    const QString dir = scratch() + QStringLiteral("odbc");
    ASSERT_TRUE(QDir().mkpath(dir));
    // The [ODBC] section holds settings and is no data source. Two sources share a driver, which
    // the list of drivers must show once.
    writeFile(dir + QStringLiteral("/odbc.ini"),
              "[ODBC]\nTrace=No\n\n[销售库]\nDriver=PostgreSQL Unicode\n\n[Archive]\nDriver=PostgreSQL Unicode\n\n"
              "[Ledger]\nDriver=SQLite3\n");
    qputenv("ODBCSYSINI", QFile::encodeName(dir));
    // The user's own file is pointed at a name that does not exist, so sources set up on the
    // machine running the test stay out of the lists.
    qputenv("ODBCINI", QFile::encodeName(dir + QStringLiteral("/none.ini")));
    // The window reads the sources while it is being built, so it has to be made while both
    // variables are set. They are removed right after, to leave later cases unaffected.
    OptionsDialog& f = window();
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");

    QStringList sources, drivers;
    for (int i = 0; i < f.probe().odbc.dsnList->count(); ++i) sources << f.probe().odbc.dsnList->itemText(i);
    for (int i = 0; i < f.probe().odbc.drivers->count(); ++i) drivers << f.probe().odbc.drivers->itemText(i);
    // The entry for no source comes first, then the names in sorted order, though 销售库 stands first
    // in the file.
    EXPECT_EQ(sources, (QStringList{"（无）", "Archive", "Ledger", "销售库"}));
    EXPECT_EQ(drivers, (QStringList{"PostgreSQL Unicode", "SQLite3"}));
    EXPECT_EQ(f.probe().odbc.dsnList->currentIndex(), 0);
    // Enabled within the ODBC frame, which itself waits for its option.
    EXPECT_TRUE(f.probe().odbc.server->isEnabledTo(f.probe().odbcFrame));

    // Entry 2 is Ledger. A named source brings its own driver and server, so those controls are
    // disabled; going back to entry 0 enables them again.
    f.probe().odbc.dsnList->setCurrentIndex(2);
    f.cboDSNList_Click();
    EXPECT_FALSE(f.probe().odbc.server->isEnabledTo(f.probe().odbcFrame));
    EXPECT_FALSE(f.probe().odbc.drivers->isEnabledTo(f.probe().odbcFrame));
    f.probe().odbc.dsnList->setCurrentIndex(0);
    f.cboDSNList_Click();
    EXPECT_TRUE(f.probe().odbc.drivers->isEnabledTo(f.probe().odbcFrame));
}

}  // namespace
