#include "data/server_parameters.h"

#include "data/data_session.h"
#include "data/databases.h"

namespace biz {

namespace {

const QString kOpenAll = QStringLiteral("Select * From SysIniS ");

void createTable(dao::Database& db) {
    dao::TableDef def = db.CreateTableDef(QStringLiteral("SysIniS"));
    dao::FieldDef nos = def.CreateField(QStringLiteral("NoS"), dao::dbLong);
    nos.Attributes = dao::dbFixedField | dao::dbAutoIncrField;
    def.AppendField(nos);
    def.AppendField(def.CreateField(QStringLiteral("Index"), dao::dbText, 50));
    def.AppendField(def.CreateField(QStringLiteral("Name"), dao::dbText, 50));
    def.AppendField(def.CreateField(QStringLiteral("Shape"), dao::dbMemo));
    def.AppendField(def.CreateField(QStringLiteral("Date"), dao::dbDate));
    def.AppendField(def.CreateField(QStringLiteral("Time"), dao::dbDate));
    db.TableDefs().Append(def);

    struct Row {
        const char* index;
        const char* name;
        const char* shape;
    };
    static const Row rows[] = {
        {"数据库参数", "客户端独占请求", " "},
        {"数据库参数", "写入次数", " "},
        {"Server参数", "时钟频率", "10"},
        {"Server参数", "独占权最高时间界限", "4"},
    };
    auto rs = db.OpenRecordset(kOpenAll);
    for (const Row& row : rows) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), QString::fromUtf8(row.index));
        rs->SetValue(QStringLiteral("Name"), QString::fromUtf8(row.name));
        rs->SetValue(QStringLiteral("Shape"), QString::fromUtf8(row.shape));
        rs->Update();
    }
}

}  // namespace

void EnsureServerParameters(const DataSession& data) {
    // Without a business database there is nothing a table could be made in.
    if (!data.databaseIsOpen(HeldDatabase::Business)) return;
    EnsureServerParameters(*data.businessDatabase());
}

void EnsureServerParameters(dao::Database& business) {
    try {
        business.OpenRecordset(kOpenAll);
        return;
    } catch (const dao::DaoError& e) {
        if (e.number() != 3078) return;
    }
    // Table and rows come together or not at all: a table left without its rows would never
    // get them, since the next call finds the table.
    dao::Transaction tx(business);
    createTable(business);
    tx.commit();
}

}  // namespace biz
