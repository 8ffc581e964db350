// The business database's own settings table SysIniS.

#include "data/databases.h"
#include "data/server_parameters.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"

using namespace biz;

namespace {

// Checks that EnsureServerParameters creates SysIniS with its default rows when the table is
// missing, and otherwise keeps its hands off. The deciding state is the database held under
// kDataDbKey: with none held the call must return quietly and open nothing.
class ServerParameters : public DatabaseTest {};

TEST_F(ServerParameters, MissingTableIsMadeWithItsFourRows) {
    dataDb().TableDefs().Delete(QStringLiteral("SysIniS"));
    EnsureServerParameters(testsupport::session().data());
    // queryRows shows Null as <Null>, so Date and Time are really unset, while Shape of the first
    // two rows holds a single space.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select NoS, Index, Name, Shape, Date, Time From SysIniS Order By NoS")),
              (QList<QStringList>{{"1", "数据库参数", "客户端独占请求", " ", "<Null>", "<Null>"},
                                  {"2", "数据库参数", "写入次数", " ", "<Null>", "<Null>"},
                                  {"3", "Server参数", "时钟频率", "10", "<Null>", "<Null>"},
                                  {"4", "Server参数", "独占权最高时间界限", "4", "<Null>", "<Null>"}}));
    const dao::TableDef def = dataDb().TableDefs().Item(QStringLiteral("SysIniS"));
    QStringList names;
    for (const dao::FieldDef& f : def.Fields()) names << f.Name;
    EXPECT_EQ(names, (QStringList{"NoS", "Index", "Name", "Shape", "Date", "Time"}));
    // Attributes is a set of flags, so the auto-increment bit is tested by itself and other bits
    // may be set beside it.
    EXPECT_TRUE(def.Field(QStringLiteral("NoS")).Attributes & dao::dbAutoIncrField);
    EXPECT_EQ(def.Field(QStringLiteral("Shape")).Type, dao::dbMemo);

    // The second call finds the table it has just made; adding the rows again would turn four into
    // eight and change the snapshot.
    const QString before = snapshot(dataDb());
    EnsureServerParameters(testsupport::session().data());
    EXPECT_EQ(snapshot(dataDb()), before);
}

TEST_F(ServerParameters, ExistingTableIsLeftAsItIs) {
    // A new business database has the table without rows: it stays without rows.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From SysIniS")), 0);
    EnsureServerParameters(testsupport::session().data());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From SysIniS")), 0);

    data(QStringLiteral("Insert Into SysIniS(Index,Name,Shape) Values('货币','美元','7.1')"));
    EnsureServerParameters(testsupport::session().data());
    // The defaults are not added beside a row of the user's own either.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Index, Name, Shape From SysIniS")),
              (QList<QStringList>{{"货币", "美元", "7.1"}}));
}

TEST_F(ServerParameters, NothingHappensWithoutABusinessDatabase) {
    // A file without the table, which a held database would get it for.
    dataDb().TableDefs().Delete(QStringLiteral("SysIniS"));
    // The file name has to be taken now, because after the reset there is no held database left to
    // ask.
    const QString file = dataDb().Name();
    testsupport::session().data().state().databases[kDataDbKey].reset();
    EXPECT_NO_THROW(EnsureServerParameters(testsupport::session().data()));
    EXPECT_FALSE(testsupport::session().data().state().databases[kDataDbKey]) << "no business database was opened for it";
    // Opening the file directly checks what is on disk without putting a database back into the
    // session's state.
    dao::DatabasePtr db = dao::DBEngine::OpenDatabase(file, false, true, QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("SysIniS")));
    db->Close();
    EXPECT_TRUE(ui().messages().isEmpty());
}

}  // namespace
