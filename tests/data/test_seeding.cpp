// Seeding a new business database: the built-in group with every right, its two users with
// hashed passwords taken from the program settings, the attendance scheme; all or nothing.

#include "data/databases.h"
#include "data/program_settings.h"
#include "data/seeding.h"
#include "runtime/secret.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"

#include <QSettings>

using namespace biz;

namespace {

// Empties the seeded tables, runs SeedDataDatabase and compares the rows it leaves behind. The
// rights come from the settings database and the passwords from the program settings file that the
// session's state leads to, so a test prepares those two before it seeds. The fixture's database
// is already seeded when a test begins, which is why emptyDatabase comes first wherever exact rows
// or counts are expected.
class Seeding : public DatabaseTest {
protected:
    // A business database without rows, held as the business database.
    void emptyDatabase() {
        // These are the three tables the seeding fills. Rows left in one of them would mix with
        // the new set, since seeding adds without looking for earlier rows.
        for (const char* table : {"Zhu", "Zhi2Yuan2", "KaoQinShiShu"})
            data(QStringLiteral("Delete From %1").arg(QString::fromUtf8(table)));
    }
    // Builds the text the group should hold: each right followed by a semicolon, the last one
    // included. The query has no Order By, so the seeding has to keep the order in which the
    // catalogue table returns its rows.
    QString rightsOfCatalogue() {
        QString text;
        for (const QStringList& row : queryRows(sysDb(), QStringLiteral("Select Text From Quan2Xian4")))
            text += row.first() + QLatin1Char(';');
        return text;
    }
};

TEST_F(Seeding, GroupUsersAndSchemeOfANewDatabase) {
    emptyDatabase();
    // Three known rights replace the catalogue, so the group's text below can be written out in
    // full.
    sys(QStringLiteral("Delete From Quan2Xian4"));
    for (const char* right : {"柜台零售", "查询", "用户管理器"})
        sys(QStringLiteral("Insert Into Quan2Xian4(Text) Values('%1')").arg(QString::fromUtf8(right)));
    SeedDataDatabase(dataDb(), sysDb(), testsupport::session().data().state());

    // The space at the end of the description is part of the stored value; the upgrade tests find
    // the built-in group by exactly this text.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Zhu3Ming2, Miao2Shu4, Quan2Xian4 From Zhu")),
              (QList<QStringList>{{"Administrator", "管理系统的内置帐号 ", "柜台零售;查询;用户管理器;"}}));
    // SH1 and SH2 hold -1 and 0 for this user and the reverse for z, and ZYM is 0 here but 1 for
    // z.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select NoS, T37, T20, T40, ZYW, ZHU, SH1, SH2, KQ, ZYM, ZYS, ZYB "
                                                 "From Zhi2Yuan2 Where T20 = 'Administrator'")),
              (QList<QStringList>{{"0", "系统管理员", "Administrator", "管理系统的内置帐号 ", "1", "Administrator", "-1",
                                   "0", "办公室考勤", "0", "0", "0"}}));
    // The temporary user's password is known from the settings file: it must choose its own at its
    // first log-in (ZYM).
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T37, T40, ZYW, ZHU, SH1, SH2, KQ, ZYM From Zhi2Yuan2 Where T20 = 'z'")),
              (QList<QStringList>{{"z", "系统临时用户", "1", "Administrator", "0", "-1", "办公室考勤", "1"}}));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select NameS From KaoQinShiShu")),
              (QList<QStringList>{{"办公室考勤"}}));
}

TEST_F(Seeding, PasswordsAreStoredHashedAndFollowTheProgramSettings) {
    // The fixture's first start seeded with the built-in passwords.
    auto password = [&](const char* user) {
        return queryRows(dataDb(), QStringLiteral("Select PasswordS From Zhi2Yuan2 Where T20 = '%1'").arg(QString::fromUtf8(user)))
            .value(0)
            .value(0);
    };
    // Read before the tables are emptied, so this is the row from the fixture's own seeding. A
    // missing user would give an empty text here, which the hash check then reports.
    const QString admin = password("Administrator");
    EXPECT_TRUE(runtime::isHashedSecret(admin));
    EXPECT_FALSE(admin.contains(QStringLiteral("lanterns")));
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("lanterns"), admin));
    EXPECT_FALSE(runtime::verifySecret(QStringLiteral("Lanterns"), admin));
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("z"), password("z")));

    {
        // The inner scope matters: QSettings writes its pending changes when it is destroyed, so
        // the file is complete before the seeding reads it.
        QSettings ini(programSettingsFile(testsupport::session().data().state()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Seed/AdministratorPassword"), QStringLiteral("新的口令"));
        ini.setValue(QStringLiteral("Seed/TemporaryUserPassword"), QStringLiteral("q"));
    }
    emptyDatabase();
    SeedDataDatabase(dataDb(), sysDb(), testsupport::session().data().state());
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("新的口令"), password("Administrator")));
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("q"), password("z")));
}

TEST_F(Seeding, GroupHoldsEveryRightOfTheCatalogueInItsOrder) {
    emptyDatabase();
    SeedDataDatabase(dataDb(), sysDb(), testsupport::session().data().state());
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Quan2Xian4 From Zhu")).value(0).value(0), rightsOfCatalogue());
}

TEST_F(Seeding, SeedingTwiceAddsASecondSetAndAFailureLeavesNothing) {
    emptyDatabase();
    // Seeding does not check for earlier rows: two runs give 2 groups and 2 x 2 = 4 users.
    SeedDataDatabase(dataDb(), sysDb(), testsupport::session().data().state());
    SeedDataDatabase(dataDb(), sysDb(), testsupport::session().data().state());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhu")), 2);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhi2Yuan2")), 4);

    emptyDatabase();
    // Without the attendance table the seeding must fail. The zero counts below show that no group
    // or user row written in the same run survives the error.
    dataDb().TableDefs().Delete(QStringLiteral("KaoQinShiShu"));
    EXPECT_THROW(SeedDataDatabase(dataDb(), sysDb(), testsupport::session().data().state()), dao::DaoError);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhu")), 0);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhi2Yuan2")), 0);
}

TEST_F(Seeding, DatabasePasswordsComeFromTheProgramSettings) {
    LoadDatabasePasswords(testsupport::session().data().state());
    EXPECT_EQ(testsupport::session().data().state().dataPassword, QStringLiteral("青-石"));
    EXPECT_EQ(testsupport::session().data().state().sysPassword, QStringLiteral("青-石"));
    {
        QSettings ini(programSettingsFile(testsupport::session().data().state()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/DataPassword"), QStringLiteral("另一个"));
    }
    // The state holds what was read at the last load, so a changed file takes effect only after
    // loading again.
    LoadDatabasePasswords(testsupport::session().data().state());
    EXPECT_EQ(testsupport::session().data().state().dataPassword, QStringLiteral("另一个"));
    // Only the data entry was written to the file; the temporary database's value stays as it was,
    // so the entries are read independently.
    EXPECT_EQ(testsupport::session().data().state().tempPassword, QStringLiteral("青-石"));
}

}  // namespace
