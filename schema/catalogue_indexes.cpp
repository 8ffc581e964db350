#include "schema/catalogue.h"

#include <algorithm>

namespace biz::schema {

std::span<const IndexRow> businessLookupIndexes() {
    static constexpr IndexRow rows[] = {
        {"Shang1Pin3", "T5"},
        {"Shang1Pin3", "T10"},
        {"Shang1Pin3", "T16"},
        // A goods item's units, looked up for every line of a sale, and its unit by name.
        {"Ji4Liang2Gui1Ge2", "T5", "T17"},
        {"Gui4Tai2Ling2Shou4Dan1Ju4", "T47"},
        {"Gui4Tai2Ling2Shou4Dan1Ju4_All", "T47"},
        // The retail queries: vouchers by day, lines by goods, the goods snapshot kept per line.
        {"Gui4Tai2Ling2Shou4Dan1Ju4", "T49"},
        {"Gui4Tai2Ling2Shou4Dan1Ju4_All", "T5"},
        {"NowCommodity", "T47", "T5"},
        // The snapshots of a period's days, read whole by the reports that cost its journal rows.
        {"NowCommodity", "T49"},
        // The settlement journal, read by voucher, goods, dealer and day.
        {"Jie2Suan4_Menu", "T47"},
        {"Jie2Suan4_Menu", "T5"},
        // By dealer code and name: the dealers of the journal are read from this index alone.
        {"Jie2Suan4_Menu", "T24", "T31"},
        {"Jie2Suan4_Menu", "T49"},
        // One side's rows summed per dealer come in dealer order, without sorting the journal.
        {"Jie2Suan4_Menu", "T86", "T24", "T31"},
        // The goods ledger page starts from the lines of one goods item in each kind's documents.
        {"Go4Jin4Dan1Ju4_All", "T5"},
        {"Go4Jin4Tui4Chu1_All", "T5"},
        {"Pi1Fa2Dan1Ju4_All", "T5"},
        {"Pi1Fa1Tui4Hui2_All", "T5"},
        {"SPCZDJ_All", "T5"},
        {"SPCZDJ", "T158"},
        {"SPCZDJ_All", "T158"},
        {"Go4Jin4Dan1Ju4", "T102"},
        {"Go4Jin4Dan1Ju4_All", "T102"},
        {"Go4Jin4Tui4Chu1", "T103"},
        {"Go4Jin4Tui4Chu1_All", "T103"},
        // Posted returns and price adjustments are summed by the voucher they came from.
        {"Go4Jin4Tui4Chu1_All", "T102"},
        {"Pi1Fa2Dan1Ju4", "T111"},
        // The wholesale vouchers of a date range, read by the sales distributions and comparisons.
        {"Pi1Fa2Dan1Ju4", "T49"},
        {"Pi1Fa2Dan1Ju4_All", "T111"},
        {"Pi1Fa1Tui4Hui2", "T112"},
        {"Pi1Fa1Tui4Hui2_All", "T112"},
        {"Pi1Fa1Tui4Hui2_All", "T111"},
        {"Gou4Jin4Tui4Bu3Jia4Dan1", "T113"},
        {"Gou4Jin4Tui4Bu3Jia4Dan1_All", "T113"},
        {"Gou4Jin4Tui4Bu3Jia4Dan1_All", "T102"},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T116"},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T116"},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T111"},
        {"Jie2Suan4", "T117"},
        {"Jie2Suan4_All", "T117"},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", "T142"},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T142"},
        {"Sun3Yi4Dan1", "T162"},
        {"Sun3Yi4Dan1_All", "T162"},
        {"Pian2Dian3Dan2", "T164"},
        {"Pian2Dian3Dan2_All", "T164"},
        {"Jia1Gong1", "T180"},
        {"Jia1Gong1_All", "T180"},
        {"Cha2Xun2", "T186"},
        {"KQD", "T213"},
        {"KQD_All", "T213"},
        {"TouShuDan", "T238"},
        {"TouShuDan_All", "T238"},
        {"TouShuDan_All", "T217"},
        {"ZhiXunDan", "T241"},
        {"ZhiXunDan_All", "T241"},
        {"JianLiJiLuDan", "T249"},
        {"JianLiJiLuDan_All", "T249"},
        {"Chan3Pin3Jin4Chang1", "T297"},
        {"Chan3Pin3Jin4Chang1_All", "T297"},
        {"XiaoShouDingDan", "T301"},
        {"XiaoShouDingDan_All", "T301"},
        {"YSYFDJ", "T526"},
        {"YSYFDJ_All", "T526"},
        {"Biao4Jia4Dan1", "T143"},
        {"Biao4Jia4Dan1_All", "T143"},
        {"ZSGC", "T192"},
        {"ZSGC_All", "T192"},
        {"SysIniS", "Index"},
        {"SysIniS", "Name"},
    };
    return rows;
}

std::span<const IndexRow> settingsLookupIndexes() {
    static constexpr IndexRow rows[] = {
        {"SysInIs", "Index"},
        {"SysInIs", "Name"},
        {"Shu3Xing4Lan2", "Index"},
        {"Shu3Xing4Lan2", "Name"},
    };
    return rows;
}

void ensureLookupIndexes(dao::Database& db, std::span<const IndexRow> rows) {
    dao::TableDefs defs = db.TableDefs();
    for (const IndexRow& row : rows) {
        const QString table = QString::fromUtf8(row.table);
        QStringList fields{QString::fromUtf8(row.field)};
        if (row.then) fields << QString::fromUtf8(row.then);
        if (row.last) fields << QString::fromUtf8(row.last);
        if (!defs.Exists(table)) continue;
        const dao::TableDef def = defs.Item(table);
        if (!std::all_of(fields.begin(), fields.end(), [&](const QString& f) { return def.HasField(f); })) continue;
        db.EnsureLookupIndex(table, fields);
    }
}

}  // namespace biz::schema
