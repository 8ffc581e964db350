/*
 * Checks the command file, through which a name dropped in the program folder is carried out by
 * the running program. A timer tick takes the first line and deletes the file, the name is mapped
 * to a function button or a window, and the button is pressed or the window opened. The tests
 * follow that path stage by stage, then through the pane's Timer3_Timer. Most of them look at
 * recorded presses and window calls; the last one installs the real dispatcher to show that user
 * rights still apply.
 */
#include "queries/command_file_poller.h"

#include "app/dispatch.h"
#include "app/ui/dispatch_wiring.h"
#include "data/upgrade.h"
#include "runtime/functions.h"
#include "workspace/starters.h"
#include "tests/support/fresh_session.h"
#include "tests/queries/display_pane_fixture.h"

#include <QFile>
#include <QMenu>

using biz::CommandTarget;
using biz::RunCommandFileName;
using biz::TakeCommandFile;

namespace {

class CommandFileTest : public DisplayPaneTest {
protected:
    void SetUp() override {
        DisplayPaneTest::SetUp();
        if (HasFatalFailure()) return;
    }

    // The windows opened through the main window's routines, in order ("show <window>").
    static const QStringList& opened() { return testsupport::recordingMainWindowRoutines().calls; }

    // Replaces whatever the file held, as WriteOnly truncates. The QFile closes when it goes out
    // of scope, so the content is on disk before the caller triggers a tick. A failed open leaves
    // only this helper, not the test that called it.
    void drop(const QByteArray& content) {
        QFile file(biz::commandFilePath(testsupport::session().data().state()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    bool fileThere() const { return QFile::exists(biz::commandFilePath(testsupport::session().data().state())); }
};

TEST_F(CommandFileTest, TheFileLiesInTheProgramFolder) {
    EXPECT_EQ(biz::commandFilePath(testsupport::session().data().state()), path(QStringLiteral("KEYTEST.OV")));
}

// The name ends at the first CR or LF, whichever comes first, and blanks around it stay. A
// byte-order mark is dropped, and bytes in the Chinese code page decode to the same text as UTF-8
// would.
TEST_F(CommandFileTest, FirstLineIsReadUnchangedAndTheFileDeleted) {
    struct Case {
        const char* what;
        QByteArray content;
        QString name;
    };
    const Case cases[] = {
        {"CR LF and a second line", QByteArray("零售\r\n参数设置\r\n"), QStringLiteral("零售")},
        {"LF only", QByteArray("购进\n"), QStringLiteral("购进")},
        {"CR only", QByteArray("批发\r结算"), QStringLiteral("批发")},
        {"no line break", QByteArray("结算"), QStringLiteral("结算")},
        {"blanks kept", QByteArray(" 结算 \r\n"), QStringLiteral(" 结算 ")},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF零售\r\n"), QStringLiteral("零售")},
        {"Chinese code page", runtime::toAnsi(QStringLiteral("收支结算")) + "\r\n", QStringLiteral("收支结算")},
        {"empty first line", QByteArray("\r\n零售\r\n"), QString()},
        {"empty file", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drop(c.content);
        // QString() in the table matches any empty result, since Qt treats null and empty strings
        // as equal.
        EXPECT_EQ(TakeCommandFile(biz::commandFilePath(testsupport::session().data().state())), c.name);
        EXPECT_FALSE(fileThere());
    }
    // The loop has used up the last file, so this covers a missing file: it gives an empty name,
    // just like an empty first line.
    EXPECT_TRUE(TakeCommandFile(biz::commandFilePath(testsupport::session().data().state())).isEmpty());
}

TEST_F(CommandFileTest, AFileThatCannotBeDeletedGivesNoName) {
    // A file no user may delete (root included): its first line is never taken, so a command is
    // not run again at every tick.
    const QString undeletable = QStringLiteral("/proc/version");
    // A missing file gives an empty name too, so without this check the test would prove nothing
    // on a system that has no such file.
    ASSERT_TRUE(QFile::exists(undeletable));
    EXPECT_EQ(TakeCommandFile(undeletable), QString());
    EXPECT_EQ(TakeCommandFile(undeletable), QString());
    EXPECT_TRUE(QFile::exists(undeletable));
}

// Some names are translated to a different button caption, four name windows and carry no caption,
// and the others pass through as captions. Matching is on the whole, untrimmed name: "零售" becomes
// "柜台零售", but "零售查询" and " 零售" with its leading blank stay as they are.
TEST_F(CommandFileTest, NamesMapToButtonsAndWindows) {
    struct Case {
        const char* name;
        CommandTarget target;
        const char* caption;
    };
    const Case cases[] = {
        {"收支结算", CommandTarget::FunctionButton, "结算"},
        {"零售", CommandTarget::FunctionButton, "柜台零售"},
        {"产品损益", CommandTarget::FunctionButton, "损益单"},
        {"职员管理器", CommandTarget::StaffManager, ""},
        {"报表设置", CommandTarget::ReportLayout, ""},
        {"参数设置", CommandTarget::Options, ""},
        {"数据库维护", CommandTarget::DatabaseRepair, ""},
        {"零售查询", CommandTarget::FunctionButton, "零售查询"},
        {" 零售", CommandTarget::FunctionButton, " 零售"},
        {"", CommandTarget::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const biz::CommandFileCommand command = biz::mapCommandName(QString::fromUtf8(c.name));
        EXPECT_EQ(command.target, c.target);
        EXPECT_EQ(command.caption, QString::fromUtf8(c.caption));
    }
}

// The return value is the number of the pressed button, or 0 when no button bears the caption.
// Unknown names, a name containing a quote and an empty name are passed over silently, without a
// press or a message.
TEST_F(CommandFileTest, ButtonCaptionsPressTheirButtonWithTheMarker) {
    struct Case {
        const char* name;
        const char* button;  // nullptr: no button pressed
    };
    const Case cases[] = {
        {"零售", "柜台零售"},   {"收支结算", "结算"}, {"产品损益", "损益单"},
        {"购进", "购进"},       {"零售查询", "零售查询"},
        {"不存在的功能", nullptr}, {"柜台'零售", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of presses grows from call to call, so it is emptied to let each case expect
        // exactly one entry.
        presses.clear();
        const int pressed = RunCommandFileName(testsupport::session().queries(), QString::fromUtf8(c.name));
        if (c.button) {
            const int number = buttonNumber(QString::fromUtf8(c.button));
            // Stops here if the button is not found; otherwise 0 would equal the "nothing pressed"
            // result and the comparison below would pass for the wrong reason.
            ASSERT_NE(number, 0) << "the shipped panel has no button " << c.button;
            EXPECT_EQ(pressed, number);
            ASSERT_EQ(presses.size(), 1u);
            EXPECT_EQ(presses[0].first, number);
            EXPECT_EQ(presses[0].second, QStringLiteral("图标被按下"));
        } else {
            EXPECT_EQ(pressed, 0);
            EXPECT_TRUE(presses.empty());
        }
    }
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(ui().messages().isEmpty());
}

// A result of 0 therefore does not mean that nothing happened: opening a window returns it as
// well. The recorded list must match in order and number, so a window opened twice would fail.
TEST_F(CommandFileTest, WindowNamesOpenTheirWindowsAndPressNothing) {
    for (const char* name : {"报表设置", "参数设置", "数据库维护", "职员管理器"})
        EXPECT_EQ(RunCommandFileName(testsupport::session().queries(), QString::fromUtf8(name)), 0);
    EXPECT_EQ(opened(), (QStringList{QStringLiteral("show report"), QStringLiteral("show options"),
                                     QStringLiteral("show repair"), QStringLiteral("show staff")}));
    EXPECT_TRUE(presses.empty());
}

TEST_F(CommandFileTest, StaffManagerKeepsItsRightCheck) {
    // The group holds the right to one function button only, which does not cover the staff
    // manager. The command must end in the permission warning instead of the window.
    shelltest::addGroup(QStringLiteral("收银组"), QStringLiteral("柜台零售;"));
    shelltest::addStaff(QStringLiteral("cashier"), QStringLiteral("pw"), {}, QStringLiteral("收银组"));
    testsupport::session().data().state().userNumber = QStringLiteral("cashier");
    RunCommandFileName(testsupport::session().queries(), QStringLiteral("职员管理器"));
    EXPECT_TRUE(opened().isEmpty());
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_TRUE(presses.empty());
}

TEST_F(CommandFileTest, TickTakesTheCommandOnceAndLeavesAMaximisedPaneNormal) {
    biz::DisplayPane& p = makePane();
    // State 2 is set beforehand so that the tick has something to change: it notes the old state
    // in the tag as "2" and puts the pane back to 0 when it carries out the command.
    p.setWindowStateNumber(2);
    drop(QByteArray("零售\r\n其它内容\r\n"));
    p.Timer3_Timer();
    EXPECT_FALSE(fileThere());
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].first, buttonNumber(QStringLiteral("柜台零售")));
    EXPECT_EQ(p.probe().taggedWindowState(), QStringLiteral("2"));
    EXPECT_EQ(p.windowStateNumber(), 0);

    // The next tick finds no file and presses nothing again.
    p.Timer3_Timer();
    EXPECT_EQ(presses.size(), 1u);

    // A normal pane keeps its state; the tag says so.
    drop(QByteArray("参数设置"));
    p.Timer3_Timer();
    EXPECT_EQ(p.probe().taggedWindowState(), QStringLiteral("0"));
    EXPECT_EQ(p.windowStateNumber(), 0);
    EXPECT_EQ(opened(), QStringList{QStringLiteral("show options")});
    // Still one press, the one from the first tick, because the options command opens a window
    // without touching a button.
    EXPECT_EQ(presses.size(), 1u);
}

// An empty first line is no command, and the second line is not used in its place. The file still
// goes, but the pane stays in state 2, unlike after a tick that carries out a command.
TEST_F(CommandFileTest, EmptyFirstLineOnlyDeletesTheFile) {
    biz::DisplayPane& p = makePane();
    p.setWindowStateNumber(2);
    p.probe().taggedWindowState() = QStringLiteral("2");
    drop(QByteArray("\r\n零售"));
    p.Timer3_Timer();
    EXPECT_FALSE(fileThere());
    EXPECT_EQ(p.windowStateNumber(), 2);
    EXPECT_TRUE(presses.empty());
    EXPECT_TRUE(opened().isEmpty());
}

// The real dispatcher behind the press: the functions keep their right checks, and a query menu
// pops up at the pointer because of the marker, which the dispatcher clears at its end.
TEST_F(CommandFileTest, PressedFunctionsKeepTheirRightChecks) {
    biz::UpgradeDatabases(testsupport::session().data());  // as every start-up: the columns the dispatcher's prologue reads
    biz::setFunctionDispatch(testsupport::session());
    testsupport::ScriptedMenuPopup menus;
    // Runs while the menu is popping up, the moment at which the marker must still be set; the
    // checks after each tick then show it cleared.
    menus.onPopup = [](QMenu&, const QPoint&) { EXPECT_EQ(testsupport::session().app().functionCallMarker(), QStringLiteral("图标被按下")); };
    shelltest::addGroup(QStringLiteral("采购组"), QStringLiteral("购进;零售查询;查询;"));
    shelltest::addStaff(QStringLiteral("buyer"), QStringLiteral("pw"), {}, QStringLiteral("采购组"));
    testsupport::session().data().state().userNumber = QStringLiteral("buyer");
    biz::DisplayPane& p = makePane();
    // Settlement is there (its starter would run once the right is held).
    QStringList started;
    // Registered so that an empty list later shows the right check at work, not merely the lack of
    // a starter.
    biz::registerTaskStarter(testsupport::session().workspace(), biz::TaskKindId::Settlement, [&](biz::WorkspaceSession&) { started << QStringLiteral("结算"); });

    // "收支结算" maps to the button "结算", which the buyer's group does not hold. The press ends in one
    // warning, no task becomes current, and the marker is cleared on this refused path too.
    drop(QByteArray("收支结算"));
    p.Timer3_Timer();
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(testsupport::session().app().functionCallMarker().isEmpty());

    drop(QByteArray("零售查询"));
    p.Timer3_Timer();
    // Also proves that the popup handler ran; its own check on the marker would pass unnoticed if
    // no menu had appeared.
    EXPECT_EQ(menus.titles.size(), 1);
    EXPECT_TRUE(testsupport::session().app().functionCallMarker().isEmpty());
}

}  // namespace
