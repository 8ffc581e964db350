// A new program folder made of the shipped files, at its first start: the business database is
// created and seeded, and the start-up upgrade finds the shipped settings database current.

#include "data/databases.h"
#include "data/upgrade.h"
#include "tests/resources/shipped_test_data.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>

using namespace shippedtest;
using testsupport::queryRows;
using testsupport::snapshot;

namespace {

class FirstStart : public DatabaseTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(shippedDir().isEmpty()) << "the build has not made the shipped folder (target shipped_data)";
        DatabaseTest::SetUp();
    }
};

}  // namespace

TEST_F(FirstStart, TheBusinessDatabaseIsCreatedAndSeededWithEveryRight) {
    EXPECT_TRUE(QFileInfo::exists(testsupport::session().data().dataFilePath()));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("<none>"));
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置")), QStringLiteral(".\\DataVOV.mdb"));

    QString expected;
    for (const QStringList& row : queryRows(sysDb(), QStringLiteral("Select Text From Quan2Xian4"))) expected += row.at(0) + ";";
    const QList<QStringList> groups = queryRows(dataDb(), QStringLiteral("Select Zhu3Ming2, Quan2Xian4 From Zhu"));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).at(0), QStringLiteral("Administrator"));
    EXPECT_EQ(groups.at(0).at(1), expected);
    for (const QString& right : rights()) EXPECT_TRUE(expected.contains(right + ";")) << right.toStdString();
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhi2Yuan2 Where T20 = 'Administrator'")), 1);
}

TEST_F(FirstStart, TheUpgradeFindsTheShippedSettingsCurrent) {
    const QString before = snapshot(sysDb());
    try {
        biz::UpgradeDatabases(testsupport::session().data());
    } catch (const platform::ProgramEnded&) {
        FAIL() << "the upgrade ended the program: " << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
    // Every step ran and found nothing to do: all the upgrade wrote is the level it recorded.
    const QString level = QStringLiteral("From SysInIs Where Index = '系统参数' And Name = '数据库升级'");
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * ") + level), 1);
    sysDb().Execute(QStringLiteral("Delete ") + level);
    EXPECT_EQ(snapshot(sysDb()), before);
}
