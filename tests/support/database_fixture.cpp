/*
 * Builds the small set of database files that a test of the program runs on and gives the test
 * helpers to read and change them. For each test, SetUp loads the passwords, creates the files
 * missing from the test folder, opens them through the session and checks that a business database
 * is then open. The files are written here through connections of their own, which are closed
 * again before the session opens them. Tests then work on the session's own databases, so they
 * share the data and the connections with the code under test.
 */
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"

#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>

namespace testsupport {

namespace {

using dao::FieldDef;
using dao::TableDef;

// One column of a table to create. With size left at 0 the type alone is given, and counter marks
// a column whose number the database assigns.
struct Col {
    const char* name;
    int type;
    int size = 0;
    bool counter = false;
};

// Creates an empty table from a list of columns. The definition takes effect only when it is
// appended to TableDefs, so all columns must be in it by then.
void addTable(dao::Database& db, const QString& name, std::initializer_list<Col> cols) {
    TableDef def(name);
    for (const Col& c : cols) {
        FieldDef f = def.CreateField(QString::fromUtf8(c.name), c.type, c.size);
        // A counter is fixed in length and numbers itself, text and memo vary in length, and the
        // rest are fixed. NoS of Quan2Xian4 is a counter and is left out of its inserts, while NoS
        // of ToolBox is a plain dbLong, so its inserts have to supply the number.
        f.Attributes = c.counter ? (dao::dbFixedField | dao::dbAutoIncrField)
                                 : (c.type == dao::dbText || c.type == dao::dbMemo ? dao::dbVariableField
                                                                                   : dao::dbFixedField);
        def.AppendField(f);
    }
    db.TableDefs().Append(def);
}

// The test is for null, not for empty: QString() gives the bare locale and a file without a
// password, while an empty but non-null string still adds ";pwd=".
QString locale(const QString& password) {
    return QString::fromUtf8(dao::dbLangGeneral) + (password.isNull() ? QString() : QStringLiteral(";pwd=") + password);
}

// Creates the settings database with its tables and the starting rows. The path must not hold a
// file yet, which the caller checks.
void makeSettingsDatabase(const QString& path, const QString& password) {
    dao::DatabasePtr db = dao::DBEngine::CreateDatabase(path, locale(password));
    addTable(*db, QStringLiteral("SysInIs"),
             {{"Index", dao::dbText, 50}, {"Name", dao::dbText, 100}, {"Shape", dao::dbMemo},
              {"Shape1", dao::dbMemo}, {"Shape2", dao::dbMemo}});
    addTable(*db, QStringLiteral("Shu3Xing4Lan2"),
             {{"NoS", dao::dbLong, 4, true}, {"Index", dao::dbText, 50}, {"Name", dao::dbText, 50},
              {"OpenFang1Shi4", dao::dbText, 10}, {"Lei4Xeng2", dao::dbText, 20}, {"Dia4Xiao3", dao::dbText, 10},
              {"Formats", dao::dbText, 50}, {"Zi4Duan4Da4Xiao3", dao::dbText, 10}, {"OrIndex", dao::dbText, 50},
              {"DatabaseName", dao::dbText, 50}, {"RecordsetName", dao::dbText, 50}, {"AsIndex", dao::dbText, 50}});
    addTable(*db, QStringLiteral("ToolBox"),
             {{"NoS", dao::dbLong, 4}, {"NameS", dao::dbText, 50}, {"BoxS", dao::dbText, 50},
              {"BoxIcoPath", dao::dbText, 255}, {"ValueI", dao::dbText, 10}, {"Visible", dao::dbBoolean, 1}});
    addTable(*db, QStringLiteral("Quan2Xian4"), {{"NoS", dao::dbLong, 4, true}, {"Text", dao::dbText, 50}});
    addTable(*db, QStringLiteral("Wei4Zhi4Xin4Xi1"),
             {{"NoS", dao::dbLong, 4, true}, {"Gong1Neng2Hao4", dao::dbText, 50}, {"FormName", dao::dbText, 10},
              {"FormVisible", dao::dbText, 10}, {"FormLeft", dao::dbDouble, 8}, {"FormTop", dao::dbDouble, 8},
              {"FormHeight", dao::dbDouble, 8}, {"FormWidth", dao::dbDouble, 8}});
    addTable(*db, QStringLiteral("WorkStatus"),
             {{"TagS", dao::dbText, 50}, {"KeyS", dao::dbText, 50}, {"TextS", dao::dbText, 100}});

    const char* settings[][3] = {
        {"系统参数", "资料数据库位置", ".\\DataVOV.mdb"},
        {"系统参数", "创建数据库", "Start"},
        {"系统参数", "自动保存数据时间间隔", "10"},
        {"小的工具条按钮", "0", ""},
        {"显示的字段", "购进制单", "T5,T10,T17,T22"},
        {"显示的字段", "商品初装", "T5,T10,T22"},
        {"显示的字段", "损益单", "T5,T10,T22"},
        {"打印的明细字段", "损益单", "T5,T10,T22"},
        {"查询中显示的字段", "货位商品销售汇总", "T22,T5,T10"},
        {"查询中显示的字段", "咨询情况查询", "T211,T239,T37"},
    };
    // The strings are bound as parameters, so commas and backslashes such as those in
    // ".\DataVOV.mdb" reach the table without any SQL quoting.
    for (const auto& s : settings) {
        db->Execute(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values(?,?,?)"), 0,
                    {QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), QString::fromUtf8(s[2])});
    }
    // Each row is the field's index, its caption, a number kept as text, and the name of its type.
    const char* dictionary[][4] = {
        {"NoS", "序号", "0", "dbLong"},       {"T5", "商品编号", "2", "dbText"},    {"T10", "商品名称", "1", "dbText"},
        {"T17", "单位", "1", "dbText"},       {"T20", "职员编号", "2", "dbText"},   {"T21", "部门名称", "2", "dbText"},
        {"T22", "数量", "1", "dbDouble"},     {"T24", "交易商编号", "2", "dbText"}, {"T31", "交易商名称", "1", "dbText"},
        {"T37", "职员名称", "2", "dbText"},   {"T49", "开单日期", "3", "dbDate"},   {"T52", "折扣", "1", "dbDouble"},
        {"T71", "金额", "1", "dbDouble"},     {"T96", "备注", "1", "dbMemo"},       {"T101", "税票", "2", "dbText"},
        {"T123", "单据类型", "0", "dbText"},  {"T148", "帐簿名称", "2", "dbText"}, {"T211", "日期", "3", "dbDate"},
    };
    for (const auto& d : dictionary) {
        const QString type = QString::fromUtf8(d[3]);
        // The size is stored as text and follows from the type: T5 is dbText and gets "50", T22 is
        // dbDouble and gets "0", and so does the memo T96.
        const QString size = type == QStringLiteral("dbText") ? QStringLiteral("50") : QStringLiteral("0");
        db->Execute(QStringLiteral("Insert Into Shu3Xing4Lan2(Index,Name,OpenFang1Shi4,Lei4Xeng2,Dia4Xiao3) Values(?,?,?,?,?)"), 0,
                    {QString::fromUtf8(d[0]), QString::fromUtf8(d[1]), QString::fromUtf8(d[2]), type, size});
    }
    for (const char* right : {"柜台零售", "查询", "用户管理器"}) {
        db->Execute(QStringLiteral("Insert Into Quan2Xian4(Text) Values(?)"), 0, {QString::fromUtf8(right)});
    }
    const char* buttons[][3] = {{"业务", "柜台零售", "Dhtml\\零售.gif"}, {"查询", "零售查询", "Dhtml\\零售查询1.gif"}};
    int number = 1;
    for (const auto& b : buttons) {
        // Only the running number is put in by arg, giving 1 and 2; the texts are bound to the
        // question marks.
        db->Execute(QStringLiteral("Insert Into ToolBox(NoS,NameS,BoxS,BoxIcoPath,ValueI,Visible) Values(%1,?,?,?,'0',False)")
                        .arg(number++),
                    0, {QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2])});
    }
    // FormName is a text column, so the pane's number is quoted and stored as '1' to '6'.
    for (int pane = 1; pane <= 6; ++pane) {
        db->Execute(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormTop,"
                                   "FormHeight,FormWidth) Values('','%1','-1',0,0,3000,3000)")
                        .arg(pane));
    }
    db->Close();
}

}  // namespace

// Each file is made only when it is missing, so a second call on the same folder keeps the data
// already there. A change to the tables above therefore shows only in a folder that lacks the
// file. SysNC.mdb and Temp.mdb take the password; Only.mdb never does, and SetUp opens it
// accordingly.
void makeProgramDatabases(const QString& folder, const QString& password) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("SysNC.mdb"))))
        makeSettingsDatabase(dir.filePath(QStringLiteral("SysNC.mdb")), password);
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("Temp.mdb")))) {
        dao::DBEngine::CreateDatabase(dir.filePath(QStringLiteral("Temp.mdb")), locale(password))->Close();
    }
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("Only.mdb")))) {
        dao::DatabasePtr only = dao::DBEngine::CreateDatabase(dir.filePath(QStringLiteral("Only.mdb")), locale(QString()));
        addTable(*only, QStringLiteral("日志"),
                 {{"职员", dao::dbText, 50}, {"动作", dao::dbText, 255}, {"日期", dao::dbDate, 8}, {"时间", dao::dbDate, 8}});
        addTable(*only, QStringLiteral("系统表述"),
                 {{"Index", dao::dbText, 50}, {"Name", dao::dbText, 50}, {"Caption", dao::dbMemo}});
        only->Execute(QStringLiteral("Insert Into 系统表述(Index,Name,Caption) Values('简介','系统启动','')"));
        only->Close();
    }
}

// Returns every row as texts, copied out so that they outlive the recordset. A Null becomes
// "<Null>" and so stays distinct from an empty text. No matching rows give an empty list.
QList<QStringList> queryRows(dao::Database& db, const QString& sql, const QList<runtime::Variant>& parameters) {
    QList<QStringList> rows;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, parameters);
    while (!rs->Eof()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const runtime::Variant v = rs->Fields(i).Value();
            row << (v.isNull() ? QStringLiteral("<Null>") : v.displayText());
        }
        rows << row;
        rs->MoveNext();
    }
    return rows;
}

// Writes the whole database as text, so that two states can be compared as strings. Table names
// are sorted, so the order in which tables were created does not matter, but rows stay in the
// order the query returns them. A row holding a and b becomes "  | a | b"; field attributes are
// not written.
QString snapshot(dao::Database& db) {
    QString text;
    QStringList names = db.TableDefs().Names();
    names.sort();
    for (const QString& name : names) {
        text += QStringLiteral("[%1]\n").arg(name);
        const dao::TableDef def = db.TableDefs().Item(name);
        for (const dao::FieldDef& f : def.Fields()) {
            text += QStringLiteral("  %1 %2 %3 '%4'\n").arg(f.Name).arg(f.Type).arg(f.Size).arg(f.DefaultValue);
        }
        for (const QStringList& row : queryRows(db, QStringLiteral("Select * From [%1]").arg(name))) {
            text += QStringLiteral("  | ") + row.join(QStringLiteral(" | ")) + QLatin1Char('\n');
        }
    }
    return text;
}

void DatabaseTest::SetUp() {
    ProgramFolderTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // steps below would run without a proper folder.
    if (HasFatalFailure()) return;
    // Must come before the files are made, because they are created with the sysPassword it loads.
    biz::LoadDatabasePasswords(testsupport::session().data().state());
    makeProgramDatabases(folder(), testsupport::session().data().state().sysPassword);
    testsupport::session().data().state().onlyDb = dao::DBEngine::OpenDatabase(path(QStringLiteral("Only.mdb")), true, false, QString());
    ASSERT_TRUE(testsupport::session().data().OpenDatabases());
    ASSERT_TRUE(testsupport::session().data().databaseIsOpen(biz::HeldDatabase::Business)) << "no business database after the first opening";
    // Drops what the interface double gathered during the opening, so that a test sees only what
    // it causes itself.
    ui().clear();
}

// The pending deletions are carried out before the base TearDown, so the windows' destructors
// still run with the base fixture in place.
void DatabaseTest::TearDown() {
    // The unloaded windows go, as the event loop of the run would delete them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProgramFolderTest::TearDown();
}

// These four ask the session again on each call and dereference what it holds. The database must
// be open, and a reference should not be kept across a step that closes or reopens it.
dao::Database& DatabaseTest::sysDb() { return *testsupport::session().data().settingsDatabase(); }
dao::Database& DatabaseTest::tempDb() { return *testsupport::session().data().tempDatabase(); }
dao::Database& DatabaseTest::dataDb() { return *testsupport::session().data().businessDatabase(); }
dao::Database& DatabaseTest::onlyDb() { return *testsupport::session().data().state().onlyDb; }

QString DatabaseTest::setting(const QString& section, const QString& key) {
    const QList<QStringList> rows =
        queryRows(sysDb(), QStringLiteral("Select Shape From SysInIs Where Index = ? And Name = ?"), {section, key});
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().first();
}

// Deleting first leaves exactly one row for the key, whether there was none, one or several.
// Shape1 and Shape2 of the old row are lost with it.
void DatabaseTest::putSetting(const QString& section, const QString& key, const QString& shape) {
    sys(QStringLiteral("Delete From SysInIs Where Index = ? And Name = ?"), {section, key});
    sys(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values(?,?,?)"), {section, key, shape});
}

// With dbFailOnError a statement that fails is reported as an error, so a test does not go on with
// data that was never written.
void DatabaseTest::sys(const QString& sql, const QList<runtime::Variant>& parameters) {
    sysDb().Execute(sql, dao::dbFailOnError, parameters);
}
void DatabaseTest::data(const QString& sql, const QList<runtime::Variant>& parameters) {
    dataDb().Execute(sql, dao::dbFailOnError, parameters);
}

// Counts the rows the query returns, so pass a plain Select: a "Select Count(*)" returns one row
// and gives 1 whatever the table holds.
int DatabaseTest::count(dao::Database& db, const QString& sql, const QList<runtime::Variant>& parameters) {
    return int(queryRows(db, sql, parameters).size());
}

}  // namespace testsupport
