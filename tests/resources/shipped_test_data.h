#pragma once
// Shared by the tests of the shipped data: where the data files are, the tables read once, and
// the lists of task kinds, queries and rights that the shipped rows have to serve.

#include "resources/shipped_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace shippedtest {

// The source tree, as the build names it (a compiler cache may make __FILE__ relative).
inline QString sourceRoot() { return QString::fromUtf8(BIZ_SOURCE_DIR); }
inline QString resourcesDir() { return QDir(sourceRoot()).absoluteFilePath(QStringLiteral("resources")); }
inline QString dataFolder(const char* folder) { return QDir(resourcesDir()).absoluteFilePath(QString::fromUtf8(folder)); }

// A table of a data folder; an empty table (no name) when it cannot be read.
inline const shipped::Table& table(const char* folder, const QString& name) {
    static QHash<QString, shipped::Table> cache;
    const QString key = QString::fromUtf8(folder) + QLatin1Char('/') + name;
    auto it = cache.find(key);
    if (it == cache.end()) {
        shipped::Table t;
        QString error;
        if (!shipped::readTable(dataFolder(folder), name, &t, &error)) t = shipped::Table();
        it = cache.insert(key, t);
    }
    return *it;
}
inline const shipped::Table& sysnc(const char* name) { return table("sysnc", QString::fromUtf8(name)); }

inline QStringList splitList(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

// The settings rows, in table order: section, key, Shape.
struct SettingRow {
    QString section, key, shape;
    shipped::Cell shape1, shape2;
};
inline QList<SettingRow> settingRows() {
    const shipped::Table& t = sysnc("SysInIs");
    QList<SettingRow> rows;
    for (int r = 0; r < t.rows.size(); ++r)
        rows.append({t.text(r, QStringLiteral("Index")), t.text(r, QStringLiteral("Name")), t.text(r, QStringLiteral("Shape")),
                     t.cell(r, QStringLiteral("Shape1")), t.cell(r, QStringLiteral("Shape2"))});
    return rows;
}
// The first row of a section and key, as the program finds it; nullptr when missing.
inline const SettingRow* setting(const QList<SettingRow>& rows, const QString& section, const QString& key) {
    for (const SettingRow& r : rows)
        if (r.section == section && r.key == key) return &r;
    return nullptr;
}

// Field codes of the dictionary: code -> row index.
inline QHash<QString, int> dictionaryCodes() {
    const shipped::Table& t = sysnc("Shu3Xing4Lan2");
    QHash<QString, int> codes;
    for (int r = 0; r < t.rows.size(); ++r) codes.insert(t.text(r, QStringLiteral("Index")), r);
    return codes;
}

// ---------------------------------------------------------------- what the shipped rows serve

// A task kind: the columns of its working table (or of the table its line grid shows), the
// columns its displayed-field list must hold, and whether it reads a displayed-field row at all.
struct KindCase {
    const char* kind;
    const char* lineColumns;  // "" when the kind reads no displayed-field list
    const char* required;
};

inline const QList<KindCase>& kinds() {
    static const QList<KindCase> list = {
        {"购进制单", "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T102,T16,T317,T96",
         "T5,T10,T100,T17,T22,T70,T59,T58,T61,T60,T71,T19,T72,T73,T15,T74,T97,T16,T317,T96"},
        {"商品初装", "T5,T10,T208,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T60,T17,T97,T100,T158,T16,T317,T96", "T317,T96"},
        {"购进退出", "T5,T10,T70,T15,T59,T58,T71,T22,T19,T72,T73,T74,T61,T17,T100,T101,T102,T104,T103,T24,T31,T52",
         "T102,T104"},
        {"购进退补价", "T113,T102,T5,T10,T22,T114,T115,T59,T58,T19,T70,T17,T101,T75", "T102,T114,T115"},
        {"商品资料维护", "T5,T10,T16,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60,T142", "T5,T10"},
        {"损益单", "T22,T5,T10,T17,T159,T160,T161,T54,T55,T15,T19,T162", "T22"},
        {"盘点", "T164,T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170", "T5,T165"},
        {"拆装", "T5,T10,T15,T17,T58,T60,T19,T22,T54,T71,T99,T180", "T5,T99"},
        {"产品进仓", "T5,T10,T261,T22,T54,T17,T97,T297,T16,T100", "T5,T261"},
        {"柜台零售", "T5,T10,T51,T15,T17,T52,T14,T22,T47,T16", "T5,T10,T51,T52,T15,T17,T14,T16,T22"},
        {"批发制单", "T5,T10,T51,T61,T60,T17,T19,T22,T71,T72,T73,T111,T16", "T5,T10,T51,T61,T60,T17,T19,T71,T72,T73,T16,T22"},
        {"批发退回", "T22,T10,T5,T61,T60,T52,T17,T51,T101,T111,T207,T112,T24,T31,T19", "T101,T61,T60,T207,T52"},
        {"批发退补价", "T116,T111,T5,T10,T22,T114,T115,T61,T60,T19,T51,T17,T101,T75,T52", "T111,T114,T115"},
        {"销售订单", "T5,T10,T99,T53,T17,T19,T73,T303,T301", "T5,T99"},
        {"应收应付登记", "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123,T526", "T211,T24,T31,T5,T10,T21,T37,T101,T71,T123"},
        {"考勤单", "T213,T211,T212,T210,T21,T37,T20,T209,T96", "T20,T209"},
        {"投诉单", "T217,T216,T49,T33,T25,T218,T219,T220,T221,T222,T223,T211,T238,T234,T235,T236,T237", "T217"},
        {"咨询单", "T49,T221,T239,T240,T241", "T239"},
        {"监理纪录", "T49,T221,T196,T251,T250,T138,T249", "T49,T221"},
        {"结算", "NoS,T47,T49,T5,T10,T118,T119,T120,T121,T101,T123,T24,T31,T37,T21,T86,T99", "NoS,T118,T119,T121"},
        {"报价方案", "T5,T16,T10,T17,T99,T54,T15,T19,T59,T58,T61,T60,T143,T96", "T5"},
        {"帐簿维护", "NoS,T144,T145,T147,T146,T149,T148,T150,T96,T155,T156", "T148"},
        {"装饰工程单", "NoS,T192,T194,T195,T145,T37,T96", "T195"},
        {"查询", "", ""},
        {"货位维护", "", ""},
        {"交易商维护", "", ""},
        {"部门维护", "", ""},
        {"科目明细", "", ""},
    };
    return list;
}

// A query of the query menus: the columns its configured list must hold, and for the
// master/detail queries the line table whose columns its "(1)" list names. `listOf` names the
// table the list is a select list of ("" when the list only names result columns).
struct QueryCase {
    const char* name;
    const char* required;
    const char* listOf;
    const char* detailTable;
};

inline const QList<QueryCase>& queries() {
    static const QList<QueryCase> list = {
        {"零售交接班查询", "T47,T21,T37,T49,T50,T244,T14,T48,T243", "", ""},
        {"零售单据明细查询", "T47,T14,T48", "Gui4Tai2Ling2Shou4Dan1Ju4", "Gui4Tai2Ling2Shou4Dan1Ju4_All"},
        {"本日商品销售汇总", "T5,T10,T17,T51,T15,T14,T54,T95", "", ""},
        {"货位商品销售汇总", "T5,T10,T22,T17,T51,T15,T14,T54,T95", "", ""},
        {"部门销售查询", "T21,T14,T54,T95", "", ""},
        {"收款员收款查询", "T37,T20,T14,T48,T243,T54,T95", "", ""},
        {"促销员销售查询", "T69,T20,T14,T48,T243,T54,T95", "", ""},
        {"每日销售汇总", "T211,T245,T246,T14,T48,T247,T248,T54,T95", "", ""},
        {"往日商品日销售汇总", "T211,T5,T10,T17,T51,T14,T15,T54,T242,T95", "", ""},
        {"往日商品销售汇总", "T5,T10,T17,T51,T14,T15,T54,T242,T95", "", ""},
        {"部门商品销售汇总", "T21,T14,T48,T54,T95", "", ""},
        {"部门商品日销售汇总", "T211,T21,T14,T48,T54,T95", "", ""},
        {"收款员收款汇总", "T37,T14,T48,T54,T95,T243", "", ""},
        {"收款员日收款汇总", "T211,T37,T14,T48,T54,T95,T243", "", ""},
        {"促销员销售汇总", "T69,T14,T48,T54,T95,T243", "", ""},
        {"促销员日销售汇总", "T211,T69,T14,T48,T54,T95,T243", "", ""},
        {"交易明细流水", "T47,T5,T10,T16,T49,T50,T51,T15,T17,T52,T14,T22,T21,T37,T69", "", ""},
        {"销售收款流水", "NoS,T47,T49,T50,T21,T37,T69,T14,T48,T243", "", ""},
        {"商品零售分析", "T5,T10,T245,T254,T259,T256,T255,T260,T252,T253,T95,T257,T56,T258", "", ""},
        {"综合比较分析", "T135,T245,T246,T14,T48,T247,T248,T54,T95", "", ""},
        {"购进单据明细查询", "T49,T24,T31,T75,T76,T21,T37,T101,T102,T54,T74,T73", "", "Go4Jin4Dan1Ju4_All"},
        {"购进退出单据明细查询", "T49,T75,T76,T21,T37,T103,T54,T74,T73,T259", "", "Go4Jin4Tui4Chu1_All"},
        {"购进退补价单明细查询", "T75,T113", "Gou4Jin4Tui4Bu3Jia4Dan1", "Gou4Jin4Tui4Bu3Jia4Dan1_All"},
        {"商品购进明细查询", "T71,T73,T74", "Go4Jin4Dan1Ju4_All", ""},
        {"批发单据明细查询", "T111,T49,T24,T31,T71,T73,T21,T37,T50,T101,T69,T52,T54,T95,T76", "", "Pi1Fa2Dan1Ju4_All"},
        {"批发退回单据明细查询", "T112,T75,T49,T21,T37,T54", "", "Pi1Fa1Tui4Hui2_All"},
        {"批发退补价单明细查询", "T75,T116", "Pi1Fa14Tui4Bu3Jia4Dan1", "Pi1Fa14Tui4Bu3Jia4Dan1_All"},
        {"商品批发明细查询", "T211,T24,T31,T5,T10,T100,T51,T61,T60,T19,T17,T22,T71,T72,T73,T16,T54,T95,T523,T111", "", ""},
        {"商品销售分布", "T24,T31,T51,T254,T95,T242", "", ""},
        {"购买商品分布", "T5,T10,T51,T254,T95,T242", "", ""},
        {"购买能力比较", "T24,T31,T119,T254,T95,T242", "", ""},
        {"销售价格比较", "T24,T31,T101,T211,T51,T248,T254,T95", "", ""},
        {"库存余额表", "T5,T10,T55,T17,T56,T54,T19,T59,T58,T61,T60,T15,T23,T42", "", ""},
        {"商品库存分布查询", "T5,T10,T55,T17,T56,T54,T19,T59,T58,T61,T60,T15,T23,T42", "", ""},
        {"商品库存预警", "T5,T10,T55,T17,T23,T42,T96", "", ""},
        {"商品价目表", "", "Shang1Pin3", ""},
        {"盘点历史查询", "T75,T164", "Pian2Dian3Dan2", "Pian2Dian3Dan2_All"},
        {"报损报溢查询", "T163,T162", "Sun3Yi4Dan1", "Sun3Yi4Dan1_All"},
        {"商品拆装查询", "T183,T184,T180", "Jia1Gong1", "Jia1Gong1_All"},
        {"成品入仓库存日报表", "T5,T10,T17,T100,T261,T263,T55,T298,T299", "", ""},
        {"商品总帐帐页", "T49,T47,T96,T17,T22,T261,T248,T262,T263,T264,T265,T254,T95", "", ""},
        {"购进单位往来帐页", "T49,T47,T123,T118,T119,T147", "", ""},
        {"销售单位往来帐页", "T49,T47,T123,T118,T119,T146", "", ""},
        {"本期购进单位往来汇总表", "T24,T31,T118,T119,T147", "", ""},
        {"本期销售单位往来汇总表", "T24,T31,T118,T119,T146", "", ""},
        {"往来单位中和余额表", "T24,T31,T118,T119,T266", "", ""},
        {"购进单据平行帐", "T47,T118,T119,T147,T49,T24,T31", "", ""},
        {"销售单据平行帐", "T47,T118,T119,T146,T49,T24,T31", "", ""},
        {"应收款分析", "T24,T31,T21,T37,T5,T10,T49,T47,T146", "", ""},
        {"购进结算预测", "T24,T31,T21,T37,T5,T10,T49,T47,T245,T118,T119,T147", "", ""},
        {"帐龄分析", "T24,T31,T5,T10,T47,T86,T266,T268,T269,T270,T271", "", ""},
        {"销售订单查询", "T301", "XiaoShouDingDan", "XiaoShouDingDan_All"},
        {"帐簿汇总表", "T148,T86,T154,T96,T151,T152,T153,T98,T149", "", ""},
        {"科目明细汇总", "T155,T150,T146,T147,T98,T86", "", ""},
        {"进销存报表", "T5,T10,T17,T261,T262,T263,T264,T254,T95,T55", "", ""},
        {"成本利润表", "T5,T10,T17,T55,T274,T273,T54,T95", "", ""},
        {"无销售商品报表", "T5,T10,T17,T55,T56,T54,T19,T97", "", ""},
        {"经营总况分析", "T135,T254,T14,T275,T276,T277,T278,T95,T56,T161", "", ""},
        {"库存结构分析", "T5,T10,T55,T56,T258,T279,T280,T282,T283,T284", "", ""},
        {"销售状态分析", "T24,T31,T21,T37,T5,T10,T254,T242,T275,T285,T286,T287,T288,T289,T95,T290", "", ""},
        {"同期比较", "T24,T31,T21,T37,T5,T10,T291,T292,T293,T294,T295", "", ""},
        {"人员出勤纪录", "T21,T20,T37", "KQD_Menu", ""},
        {"咨询情况查询", "T239", "ZhiXunDan_All", ""},
        {"投诉情况查询", "T217", "TouShuDan_All", ""},
        {"装饰工程单查询", "T192", "ZSGC", "ZSGC_All"},
    };
    return list;
}

// Document kinds that print: header table and line table of the printed blocks.
struct PrintCase {
    const char* kind;
    const char* headerTable;
    const char* lineTable;
};

inline const QList<PrintCase>& printedKinds() {
    static const QList<PrintCase> list = {
        {"柜台零售", "Gui4Tai2Ling2Shou4Dan1Ju4", "Gui4Tai2Ling2Shou4Dan1Ju4_All"},
        {"批发制单", "Pi1Fa2Dan1Ju4", "Pi1Fa2Dan1Ju4_All"},
        {"购进制单", "Go4Jin4Dan1Ju4", "Go4Jin4Dan1Ju4_All"},
        {"产品进仓", "Chan3Pin3Jin4Chang1", "Chan3Pin3Jin4Chang1_All"},
        {"购进退补价", "Gou4Jin4Tui4Bu3Jia4Dan1", "Gou4Jin4Tui4Bu3Jia4Dan1_All"},
        {"购进退出", "Go4Jin4Tui4Chu1", "Go4Jin4Tui4Chu1_All"},
        {"批发退补价", "Pi1Fa14Tui4Bu3Jia4Dan1", "Pi1Fa14Tui4Bu3Jia4Dan1_All"},
        {"批发退回", "Pi1Fa1Tui4Hui2", "Pi1Fa1Tui4Hui2_All"},
        {"商品初装", "SPCZDJ", "SPCZDJ_All"},
        {"商品资料维护", "Shang1Pin3Zhi1Liao4Wei2Hu4", "Shang1Pin3Zhi1Liao4Wei2Hu4_All"},
        {"损益单", "Sun3Yi4Dan1", "Sun3Yi4Dan1_All"},
        {"盘点", "Pian2Dian3Dan2", "Pian2Dian3Dan2_All"},
        {"拆装", "Jia1Gong1", "Jia1Gong1_All"},
        {"考勤单", "KQD", "KQD_All"},
        {"投诉单", "TouShuDan", "TouShuDan_All"},
        {"咨询单", "ZhiXunDan", "ZhiXunDan_All"},
        {"销售订单", "XiaoShouDingDan", "XiaoShouDingDan_All"},
    };
    return list;
}

// Every right that a task start or a command asks for.
inline QStringList rights() {
    QStringList list;
    for (const KindCase& k : kinds()) list << QString::fromUtf8(k.kind);
    list << QStringLiteral("用户管理器") << QStringLiteral("数据库清空");
    return list;
}

// The function numbers that the function dispatch acts on.
inline QList<int> dispatchedFunctions() {
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 24, 32, 33, 34, 36,
            39, 40, 41, 42, 43, 44, 47, 51, 52, 53, 54, 59, 61, 62, 70, 71, 73};
}

// Columns that the start-up upgrade adds to a new business database, beside the tables it was
// created with; lists and print rows may name them.
inline const QMap<QString, QStringList>& upgradeColumns() {
    static const QMap<QString, QStringList> map = {
        {QStringLiteral("Ke4Shang1"), {"T304", "T305", "T306", "T307", "T308", "T309", "T310", "T311", "T312",
                                       "T313", "T314", "T315", "T316", "T96"}},
        {QStringLiteral("Zhi2Yuan2"), {"PictureField"}},
        {QStringLiteral("XiaoShouDingDan"), {"T196"}},
        {QStringLiteral("Shang1Pin3"), {"T317", "DeleteKey", "OrderS"}},
        {QStringLiteral("Go4Jin4Dan1Ju4_All"), {"T317", "T96"}},
        {QStringLiteral("SPCZDJ_All"), {"T317", "T96"}},
        {QStringLiteral("Ji4Liang2Gui1Ge2"), {"T318"}},
        {QStringLiteral("YSYFDJ"), {"NoS", "T526", "T49", "T21", "T20", "T37", "T96"}},
        {QStringLiteral("YSYFDJ_All"), {"NoS", "T211", "T24", "T31", "T5", "T10", "T21", "T37", "T101", "T71", "T123", "T526"}},
    };
    return map;
}

}  // namespace shippedtest
