// A day of clock records taken in 考勤单 and saved: the monthly attendance sheet gets the day of
// the staff member who clocked in and out, and the records count as posted.

#include "tests/e2e/program_driver.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class AttendanceScenario : public ScenarioTest {};

}  // namespace

TEST_F(AttendanceScenario, ASavedSheetFillsTheMonthlySheet) {
    // 14 December 2026 is a Monday.
    app->setClock(QDateTime(QDate(2026, 12, 14), QTime(8, 45, 0)));
    ASSERT_TRUE(app->startAsAdministrator());
    // A scheme, a staff member and his department, as the staff manager saves them.
    app->writeBehindTheProgram(u("Insert Into KaoQinShiShu (NameS,Start2,End2) Values('标准班',#8:30:00#,#17:30:00#)"));
    app->writeBehindTheProgram(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0002','李四','标准班')"));
    app->writeBehindTheProgram(u("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'售后部','ID7')"));
    app->writeBehindTheProgram(u("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
    app->writeBehindTheProgram(u("Insert Into Bu4Men2_ID7 (T20,T37) Values('0002','李四')"));

    app->pressFunction(u("考勤单"));
    // In late in the morning, out after the day's end in the evening.
    app->typeIntoBar(u("职员编号"), u("0002"));
    EXPECT_EQ(app->barValue(u("打卡类别")), u("上班"));
    const QString inStatus = app->barValue(u("考勤状态"));
    EXPECT_EQ(inStatus, u("迟到 ◎"));
    app->pressBarButton(u("加入"));
    app->setClock(QDateTime(QDate(2026, 12, 14), QTime(18, 5, 0)));
    app->typeIntoBar(u("职员编号"), u("0002"));
    EXPECT_EQ(app->barValue(u("打卡类别")), u("下班"));
    const QString outStatus = app->barValue(u("考勤状态"));
    // The day's text: the clock-out's status unless on time, then the clock-in's.
    const QString dayText = (outStatus == u("正常 √") ? QString() : outStatus) + inStatus;
    app->pressBarButton(u("加入"));
    ASSERT_EQ(app->lineGridRows().size(), 2);
    app->screenshot(u("sheet"));
    app->pressBarButton(u("保存"));

    EXPECT_EQ(app->count(u("Select * From KQD_All Where Value = False")), 0);
    EXPECT_EQ(app->count(u("Select * From KQD_All")), 2);
    EXPECT_EQ(app->query(u("Select T20, T37, T21, T214, T215, Day14, Day13 From KQD_Menu")),
              (QList<QStringList>{{u("0002"), u("李四"), u("售后部"), u("2026"), u("12"), dayText, u(" ")}}));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
