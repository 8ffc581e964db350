/*
 * Writes the first rows of a new business database: a group holding the collected rights, two
 * staff accounts in that group, and the scheme row both accounts name. The rights are read from
 * the settings database first, then the rows go into the data database inside one transaction.
 * Nothing here looks for existing rows, so the caller must pass a database that has not been
 * seeded.
 */
#include "data/seeding.h"

#include "dao/dao.h"
#include "data/program_settings.h"
#include "runtime/secret.h"
#include "runtime/variant.h"
#include "schema/field_codes.h"

namespace biz {

namespace {

const QString kBuiltInMark = QStringLiteral("管理系统的内置帐号 ");
const QString kGroup = QStringLiteral("Administrator");
// The same text goes into KQ of both accounts and NameS of the scheme row, so a change here keeps
// them equal.
const QString kScheme = QStringLiteral("办公室考勤");

}  // namespace

void SeedDataDatabase(dao::Database& data, dao::Database& settings, const AppState& state) {
    QString rights;
    {
        auto rs = settings.OpenRecordset(QStringLiteral("Select * From Quan2Xian4"));
        while (!rs->Eof()) {
            // Each text ends in a semicolon, the last included: rows A and B give "A;B;", and an
            // empty table gives an empty string.
            rights += rs->Value(QStringLiteral("Text")).displayText() + QLatin1Char(';');
            rs->MoveNext();
        }
    }

    // A retry of a failed seeding must not find half of it written.
    dao::Transaction tx(data);
    {
        auto rs = data.OpenRecordset(QStringLiteral("Select * From Zhu"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("Zhu3Ming2"), kGroup);
        rs->SetValue(QStringLiteral("Miao2Shu4"), kBuiltInMark);
        rs->SetValue(QStringLiteral("Quan2Xian4"), rights);
        rs->Update();
    }
    {
        auto rs = data.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("NoS"), 0);
        rs->SetValue(field::staffName, QStringLiteral("系统管理员"));
        rs->SetValue(field::staffNumber, QStringLiteral("Administrator"));
        rs->SetValue(field::staffDescription, kBuiltInMark);
        // The row receives the result of hashSecret, not the password text itself.
        rs->SetValue(QStringLiteral("PasswordS"), runtime::hashSecret(seededAdministratorPassword(state)));
        rs->SetValue(QStringLiteral("ZYW"), 1);
        rs->SetValue(QStringLiteral("ZHU"), kGroup);
        rs->SetValue(QStringLiteral("SH1"), -1);
        rs->SetValue(QStringLiteral("KQ"), kScheme);
        rs->Update();

        // AddNew starts another blank row, so group and scheme are set again; NoS is not set this
        // time, and SH2 takes the -1 that SH1 has above.
        rs->AddNew();
        rs->SetValue(field::staffName, QStringLiteral("z"));
        rs->SetValue(field::staffNumber, QStringLiteral("z"));
        rs->SetValue(field::staffDescription, QStringLiteral("系统临时用户"));
        rs->SetValue(QStringLiteral("PasswordS"), runtime::hashSecret(seededTemporaryUserPassword(state)));
        rs->SetValue(QStringLiteral("ZYW"), 1);
        rs->SetValue(QStringLiteral("ZHU"), kGroup);
        rs->SetValue(QStringLiteral("SH2"), -1);
        rs->SetValue(QStringLiteral("KQ"), kScheme);
        // Its password is known to everyone who read the settings file or the manual: the first
        // log-in demands one of its own.
        rs->SetValue(QStringLiteral("ZYM"), QStringLiteral("1"));
        rs->Update();
    }
    {
        auto rs = data.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("NameS"), kScheme);
        rs->Update();
    }
    // Reached only when every row went in; an error above leaves the function before the commit.
    tx.commit();
}

}  // namespace biz
