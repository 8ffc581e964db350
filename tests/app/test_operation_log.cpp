/*
 * Checks how biz::WriteOperationLog records an action in three places: a row in the table 日志, a
 * line at the head of the log text held in the session, and an echo signal. The fixture sets the
 * user name and collects the echoes before a test writes anything. The log also remembers the last
 * action it took, so the order of writes within a test decides what is kept.
 */
#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "data/operation_log.h"
#include "runtime/datetime.h"

#include <cmath>

using namespace shelltest;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

}  // namespace

class OperationLogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would still run.
        if (HasFatalFailure()) return;
        testsupport::session().data().state().userName = QStringLiteral("系统管理员");
        QObject::connect(&testsupport::session().data().operationLogEcho(), &biz::OperationLogEcho::echoed, &receiver,
                         [this](const QString& text) { echoed << text; });
    }
    // Stays declared before receiver: members are destroyed in reverse order, so the connection is
    // cut before the list it appends to is gone.
    QStringList echoed;
    QObject receiver;  // the echo's connection ends with the test
};

TEST_F(OperationLogTest, RowAndEchoLineCarryUserActionAndMoment) {
    fixClock(QDateTime(QDate(2003, 3, 3), QTime(8, 5, 41)));
    biz::WriteOperationLog(dataPart(), QStringLiteral("----------登陆----------"));

    auto rs = testsupport::session().data().state().onlyDb->OpenRecordset(QStringLiteral("Select * From 日志"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value(QStringLiteral("职员")).displayText(), QStringLiteral("系统管理员"));
    EXPECT_EQ(rs->Value(QStringLiteral("动作")).displayText(), QStringLiteral("----------登陆----------"));
    const double day = rs->Value(QStringLiteral("日期")).toDate();
    const double time = rs->Value(QStringLiteral("时间")).toDate();
    EXPECT_EQ(day, runtime::serialFromDate(QDate(2003, 3, 3)));  // no time of day
    // A time is a fraction of a day: 8:05:41 is 29141 of 86400 seconds, about 0.3373.
    EXPECT_GE(time, 0.0);                                       // no date
    EXPECT_LT(time, 1.0);
    EXPECT_EQ(runtime::timeFromSerial(time), QTime(8, 5, 41));

    // The row keeps the seconds, the line drops them: 8:05:41 becomes 08:05.
    EXPECT_EQ(dataPart().operationLog().text, QStringLiteral("----------登陆----------|系统管理员|2003/03/03 08:05\r\n"));
    ASSERT_EQ(echoed.size(), 1);
}

TEST_F(OperationLogTest, RepeatedAndBlankActionsAreIgnored) {
    // A, A, B, A gives three rows; blanks are nothing and do not replace the last action;
    // a leading blank makes another action.
    for (const char* action : {"购进制单", "购进制单", "  ", "", "查询", "   ", "查询", " 查询", "购进制单"})
        biz::WriteOperationLog(dataPart(), QString::fromUtf8(action));
    // Nine writes leave four rows: the second 查询 is dropped although a blank came in between, and
    // " 查询" counts as new because its leading space is compared too.
    EXPECT_EQ(logActions(), (QStringList{QStringLiteral("购进制单"), QStringLiteral("查询"),
                                         QStringLiteral(" 查询"), QStringLiteral("购进制单")}));
    EXPECT_EQ(dataPart().operationLog().lastAction, QStringLiteral("购进制单"));
    // Newest first, each line ending in CR LF.
    const QStringList lines = dataPart().operationLog().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("购进制单|")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" 查询|")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("购进制单|")));
    EXPECT_EQ(lines[4], QString());
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(OperationLogTest, FailedWriteLeavesNothingAndIsTriedAgain) {
    biz::WriteOperationLog(dataPart(), QStringLiteral("A"));
    const QString path = testsupport::session().data().state().onlyDb->Name();
    testsupport::session().data().state().onlyDb->Close();

    biz::WriteOperationLog(dataPart(), QStringLiteral("B"));  // the lock database is gone: nothing, quietly
    // Had the failed write set this to B, the retry below would be dropped as a repeat.
    EXPECT_EQ(dataPart().operationLog().lastAction, QStringLiteral("A"));
    EXPECT_EQ(echoed.size(), 1);
    EXPECT_TRUE(ui().messages().isEmpty());

    testsupport::session().data().state().onlyDb = dao::DBEngine::OpenDatabase(path, true, false);
    biz::WriteOperationLog(dataPart(), QStringLiteral("B"));  // not taken as written before: logged now
    EXPECT_EQ(logActions(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(echoed.size(), 2);
}

TEST_F(OperationLogTest, NewRunLogsItsFirstActionEvenWhenItRepeatsTheLastRun) {
    biz::WriteOperationLog(dataPart(), QStringLiteral("--------退出系统---------"));
    // Clears the remembered action and the text as at a new start, while the row already written
    // stays in the database.
    dataPart().operationLog() = {};
    biz::WriteOperationLog(dataPart(), QStringLiteral("--------退出系统---------"));
    EXPECT_EQ(logActions().size(), 2);
}
