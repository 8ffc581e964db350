#include "schema/catalogue.h"

#include <QHash>

namespace biz::schema {

namespace {

// Every family, in the order of the tables they hold.
const std::vector<std::span<const FieldRow>>& families() {
    static const std::vector<std::span<const FieldRow>> all = {
        reportsFamily(),     purchaseFamily(),    settlementFamily(),       attendanceFamily(),
        snapshotFamily(),    wholesaleFamily(),   stocktakingFamily(),      goodsFamily(),
        goodsMaintenanceFamily(), systemFamily(), complaintsFamily(),       salesOrdersFamily(),
        accountsFamily(),    staffFamily(),       servicesFamily(),
    };
    return all;
}

// Table names fold case, as the engine's do.
QString tableKey(const QString& name) { return name.toCaseFolded(); }

const QHash<QString, std::vector<const FieldRow*>>& rowsByTable() {
    static const QHash<QString, std::vector<const FieldRow*>> index = [] {
        QHash<QString, std::vector<const FieldRow*>> h;
        for (const auto& family : families())
            for (const FieldRow& row : family) h[tableKey(QString::fromUtf8(row.table))].push_back(&row);
        return h;
    }();
    return index;
}

}  // namespace

const QStringList& businessTableNames() {
    static const QStringList names = {
        "Bao4Biao3",
        "BBS",
        "Biao4Jia4Dan1",
        "Biao4Jia4Dan1_All",
        "Bu4Men2",
        "CaXunTemp",
        "Cha2Xun2",
        "Chai2Wu4Jie2Zhuan3Ri4",
        "Chan3Pin3Jin4Chang1",
        "Chan3Pin3Jin4Chang1_All",
        "Go4Jin4Dan1Ju4",
        "Go4Jin4Dan1Ju4_All",
        "Go4Jin4Tui4Chu1",
        "Go4Jin4Tui4Chu1_All",
        "Gou4Jin4Tui4Bu3Jia4Dan1",
        "Gou4Jin4Tui4Bu3Jia4Dan1_All",
        "Gui4Tai2Ling2Shou4Dan1Ju4",
        "Gui4Tai2Ling2Shou4Dan1Ju4_All",
        "Huo4Wei4",
        "Huo4Wie4Wei2Hu4Temp",
        "Ji4Liang2Gui1Ge2",
        "Jia1Gong1",
        "Jia1Gong1_All",
        "JianLiJiLuDan",
        "JianLiJiLuDan_All",
        "Jie2Suan4",
        "Jie2Suan4_All",
        "Jie2Suan4_Menu",
        "KaoQinShiShu",
        "Ke4Shang1",
        "KQD",
        "KQD_All",
        "KQD_Menu",
        "NowCommodity",
        "Pi1Fa14Tui4Bu3Jia4Dan1",
        "Pi1Fa14Tui4Bu3Jia4Dan1_All",
        "Pi1Fa1Tui4Hui2",
        "Pi1Fa1Tui4Hui2_All",
        "Pi1Fa2Dan1Ju4",
        "Pi1Fa2Dan1Ju4_All",
        "Pian2Dian3Dan2",
        "Pian2Dian3Dan2_All",
        "Ri4Zhi4",
        "Shang1Pin3",
        "Shang1Pin3Fen1Lei4",
        "Shang1Pin3Yi2Ku4_All",
        "Shang1Pin3Zhi1Liao4Wei2Hu4",
        "Shang1Pin3Zhi1Liao4Wei2Hu4_All",
        "SPCZDJ",
        "SPCZDJ_All",
        "Sun3Yi4Dan1",
        "Sun3Yi4Dan1_All",
        "SysIniS",
        "Temp",
        "Temp2",
        "TouShuDan",
        "TouShuDan_All",
        "XiaoShouDingDan",
        "XiaoShouDingDan_All",
        "Zhang4Ben3",
        "Zhang4Bu2",
        "Zhang4Bu2_All",
        "Zhang4Ling2Shi2Duan4She4Zhi4",
        "Zhi2Yuan2",
        "ZhiXunDan",
        "ZhiXunDan_All",
        "Zhu",
        "ZSGC",
        "ZSGC_All",
    };
    return names;
}

std::vector<const FieldRow*> tableRows(const QString& table) {
    return rowsByTable().value(tableKey(table));
}

const FieldRow* findField(const QString& table, const QString& field) {
    const QString wanted = field.toCaseFolded();
    for (const FieldRow* row : tableRows(table))
        if (QString::fromUtf8(row->field).toCaseFolded() == wanted) return row;
    return nullptr;
}

dao::FieldDef fieldDef(const dao::TableDef& def, const FieldRow& row) {
    dao::FieldDef f = def.CreateField(QString::fromUtf8(row.field), row.type, row.size);
    f.Attributes = row.attributes;
    f.DefaultValue = QString::fromUtf8(row.defaultValue);
    f.OrdinalPosition = row.ordinal;
    f.Required = row.required;
    f.ValidationRule = QString::fromUtf8(row.validationRule);
    f.ValidationText = QString::fromUtf8(row.validationText);
    return f;
}

dao::TableDef tableDef(dao::Database& db, const QString& table) {
    const std::vector<const FieldRow*> rows = tableRows(table);
    if (rows.empty()) dao::raiseDao(3265, table);
    dao::TableDef def = db.CreateTableDef(QString::fromUtf8(rows.front()->table));
    def.Attributes = 0;
    def.Connect = QString();
    def.SourceTableName = QString();
    def.ValidationRule = QString();
    def.ValidationText = QString();
    for (const FieldRow* row : rows) def.AppendField(fieldDef(def, *row));
    return def;
}

void createTable(dao::Database& db, const QString& table) {
    db.TableDefs().Append(tableDef(db, table));
}

void appendField(dao::Database& db, const FieldRow& row) {
    dao::TableDef def = db.TableDefs().Item(QString::fromUtf8(row.table));
    def.AppendField(fieldDef(def, row));
}

}  // namespace biz::schema
