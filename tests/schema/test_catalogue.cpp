// The field catalogue as data: the tables, their field counts and creation order, and the rules
// that every field definition of the business database follows.

#include "schema/catalogue.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

using namespace biz::schema;

namespace {

// One expected table. The rows below must stand in creation order, because the test pairs them
// with the table names by index.
struct TableCount {
    const char* table;
    int fields;
};

// The field count of every table, as its definition states it.
constexpr TableCount kTableCounts[] = {
    {"Bao4Biao3", 6},
    {"BBS", 3},
    {"Biao4Jia4Dan1", 6},
    {"Biao4Jia4Dan1_All", 14},
    {"Bu4Men2", 3},
    {"CaXunTemp", 5},
    {"Cha2Xun2", 8},
    {"Chai2Wu4Jie2Zhuan3Ri4", 3},
    {"Chan3Pin3Jin4Chang1", 11},
    {"Chan3Pin3Jin4Chang1_All", 21},
    {"Go4Jin4Dan1Ju4", 11},
    {"Go4Jin4Dan1Ju4_All", 21},
    {"Go4Jin4Tui4Chu1", 8},
    {"Go4Jin4Tui4Chu1_All", 25},
    {"Gou4Jin4Tui4Bu3Jia4Dan1", 9},
    {"Gou4Jin4Tui4Bu3Jia4Dan1_All", 16},
    {"Gui4Tai2Ling2Shou4Dan1Ju4", 10},
    {"Gui4Tai2Ling2Shou4Dan1Ju4_All", 11},
    {"Huo4Wei4", 3},
    {"Huo4Wie4Wei2Hu4Temp", 5},
    {"Ji4Liang2Gui1Ge2", 7},
    {"Jia1Gong1", 13},
    {"Jia1Gong1_All", 13},
    {"JianLiJiLuDan", 2},
    {"JianLiJiLuDan_All", 8},
    {"Jie2Suan4", 9},
    {"Jie2Suan4_All", 14},
    {"Jie2Suan4_Menu", 18},
    {"KaoQinShiShu", 16},
    {"Ke4Shang1", 8},
    {"KQD", 2},
    {"KQD_All", 11},
    {"KQD_Menu", 37},
    {"NowCommodity", 41},
    {"Pi1Fa14Tui4Bu3Jia4Dan1", 9},
    {"Pi1Fa14Tui4Bu3Jia4Dan1_All", 17},
    {"Pi1Fa1Tui4Hui2", 9},
    {"Pi1Fa1Tui4Hui2_All", 18},
    {"Pi1Fa2Dan1Ju4", 15},
    {"Pi1Fa2Dan1Ju4_All", 15},
    {"Pian2Dian3Dan2", 8},
    {"Pian2Dian3Dan2_All", 14},
    {"Ri4Zhi4", 3},
    {"Shang1Pin3", 39},
    {"Shang1Pin3Fen1Lei4", 4},
    {"Shang1Pin3Yi2Ku4_All", 9},
    {"Shang1Pin3Zhi1Liao4Wei2Hu4", 5},
    {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", 17},
    {"SPCZDJ", 11},
    {"SPCZDJ_All", 21},
    {"Sun3Yi4Dan1", 8},
    {"Sun3Yi4Dan1_All", 13},
    {"SysIniS", 6},
    {"Temp", 1},
    {"Temp2", 1},
    {"TouShuDan", 2},
    {"TouShuDan_All", 18},
    {"XiaoShouDingDan", 11},
    {"XiaoShouDingDan_All", 10},
    {"Zhang4Ben3", 8},
    {"Zhang4Bu2", 8},
    {"Zhang4Bu2_All", 11},
    {"Zhang4Ling2Shi2Duan4She4Zhi4", 4},
    {"Zhi2Yuan2", 29},
    {"ZhiXunDan", 2},
    {"ZhiXunDan_All", 6},
    {"Zhu", 4},
    {"ZSGC", 16},
    {"ZSGC_All", 7},
};

int rowCount(std::span<const FieldRow> rows) { return int(rows.size()); }

// Case-blind, character by character, digits before letters, a name before every longer name
// that begins with it.
bool creationLess(const QString& a, const QString& b) {
    // Both names are folded before the loop, so the comparison and the digit test see the same
    // characters.
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    const int n = std::min(x.size(), y.size());
    for (int i = 0; i < n; ++i) {
        const QChar p = x[i], q = y[i];
        if (p == q) continue;
        // A digit goes before a non-digit at the first difference. "Pi1Fa14Tui4Bu3Jia4Dan1" and
        // "Pi1Fa1Tui4Hui2" part at "4" against "t", so the first one is less.
        if (p.isDigit() != q.isDigit()) return p.isDigit();
        return p < q;
    }
    // Reached when one name begins with the other or both are equal: "KQD" goes before "KQD_All".
    // Equal names give false, as std::sort requires of its comparison.
    return x.size() < y.size();
}

}  // namespace

// Counts the fields in two ways, by table name and by family, and expects the same total. Adding
// or removing a field means changing its table's count above as well as the totals here.
TEST(SchemaCatalogue, TablesAndFieldCountsAreThoseOfTheDefinitions) {
    const QStringList& names = businessTableNames();
    // These two checks are ASSERTs because the loop uses one index for both lists; with unequal
    // sizes it could read past the end of the expected rows.
    ASSERT_EQ(names.size(), 69);
    ASSERT_EQ(std::size(kTableCounts), 69u);
    int total = 0, firstHalf = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(name, QString::fromUtf8(kTableCounts[i].table));
        const auto rows = tableRows(name);
        EXPECT_EQ(int(rows.size()), kTableCounts[i].fields);
        // The lookup ignores case, but the row's own table name must match the listed spelling
        // exactly.
        for (const FieldRow* row : rows) EXPECT_EQ(QString::fromUtf8(row->table), name);
        total += int(rows.size());
        // The first part is indexes 0 to 29, which ends with Ke4Shang1; the order test pins that
        // border.
        if (i < 30) firstHalf += int(rows.size());
    }
    EXPECT_EQ(total, 777);
    EXPECT_EQ(firstHalf, 307);
    // The two parts are 307 + 470 = 777, so a field moved across the border shows up even when the
    // total stays the same.
    EXPECT_EQ(total - firstHalf, 470);

    // Every family row belongs to a listed table, so nothing in the data is left uncreated.
    const int familyRows = rowCount(reportsFamily()) + rowCount(purchaseFamily()) +
                           rowCount(settlementFamily()) + rowCount(attendanceFamily()) +
                           rowCount(snapshotFamily()) + rowCount(wholesaleFamily()) +
                           rowCount(stocktakingFamily()) + rowCount(goodsFamily()) +
                           rowCount(goodsMaintenanceFamily()) + rowCount(systemFamily()) +
                           rowCount(complaintsFamily()) + rowCount(salesOrdersFamily()) +
                           rowCount(accountsFamily()) + rowCount(staffFamily()) +
                           rowCount(servicesFamily());
    // A row whose table name is misspelled is counted in its family but found under no listed
    // table. The total above would then fall short of the families' total.
    EXPECT_EQ(familyRows, 777);
}

// The list is compared with a sorted copy of itself, so a new table has to be put in its sorted
// place and not at the end.
TEST(SchemaCatalogue, CreationOrderIsTheCaseBlindNameOrder) {
    const QStringList& names = businessTableNames();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), creationLess);
    EXPECT_EQ(names, sorted);
    EXPECT_LT(names.indexOf("Pi1Fa14Tui4Bu3Jia4Dan1"), names.indexOf("Pi1Fa1Tui4Hui2"));
    // Here the third character decides: the "1" of "Pi1" goes before the "a" of "Pian2".
    EXPECT_LT(names.indexOf("Pi1Fa2Dan1Ju4_All"), names.indexOf("Pian2Dian3Dan2"));
    // Case folding matters for this pair: "e" goes before "q", while unfolded the capital "Q"
    // would put KQD first.
    EXPECT_EQ(names.indexOf("Ke4Shang1"), 29);
    EXPECT_EQ(names.indexOf("KQD"), 30);
}

// Walks through the fields of the listed tables and checks each against the rules for its type,
// then the few fields that carry a validation rule or are required.
TEST(SchemaCatalogue, EveryFieldFollowsTheDefinitionRules) {
    QSet<QString> seen;
    for (const QString& name : businessTableNames()) {
        for (const FieldRow* row : tableRows(name)) {
            const QString where = name + "." + QString::fromUtf8(row->field);
            SCOPED_TRACE(where.toStdString());
            // The key is table and field together, so two tables may share a field name. It is
            // folded because lookups ignore case, and names differing only in case could not be
            // told apart.
            EXPECT_FALSE(seen.contains(where.toCaseFolded())) << "field defined twice";
            seen.insert(where.toCaseFolded());
            // The type decides which attributes and sizes are allowed.
            switch (row->type) {
            case dbText:
                EXPECT_EQ(row->attributes, kVariable);
                // For text the size is the longest length allowed, from 1 to 255; a memo has no
                // such limit and must state 0.
                EXPECT_GT(row->size, 0);
                EXPECT_LE(row->size, 255);
                break;
            case dbMemo:
                EXPECT_EQ(row->attributes, kVariable);
                EXPECT_EQ(row->size, 0);
                break;
            case dbLong:
                // Long is the only type here that may number itself; the other fixed-size types
                // must be plain fixed fields.
                EXPECT_TRUE(row->attributes == kFixed || row->attributes == kAutoNumber);
                EXPECT_EQ(row->size, 4);
                break;
            case dbBoolean:
            case dbInteger:
            case dbDouble:
            case dbDate:
                EXPECT_EQ(row->attributes, kFixed);
                // Sizes are in bytes: 1 for Boolean, 2 for Integer, 8 for Double and Date.
                EXPECT_EQ(row->size, row->type == dbBoolean ? 1 : row->type == dbInteger ? 2 : 8);
                break;
            default:
                // A field type without a case above fails the test, so a newly used type needs its
                // own rule here.
                ADD_FAILURE() << "type " << row->type;
            }
            // A rule always comes with its text, and only three fields carry one; one field is
            // required.
            EXPECT_EQ(QString::fromUtf8(row->validationRule).isEmpty(),
                      QString::fromUtf8(row->validationText).isEmpty());
            // The names are compared with exact case. The check works both ways: a rule on another
            // field fails, and so does a missing rule on one of these three.
            const bool ruled = where == "Chai2Wu4Jie2Zhuan3Ri4.T30" ||
                               where == "Zhang4Ling2Shi2Duan4She4Zhi4.T35" ||
                               where == "Zhang4Ling2Shi2Duan4She4Zhi4.T34";
            EXPECT_EQ(!QString::fromUtf8(row->validationRule).isEmpty(), ruled);
            EXPECT_EQ(row->required, where == "Shang1Pin3.Visible");
        }
    }
}

TEST(SchemaCatalogue, LookupIgnoresCase) {
    // Both names are asked for in another case than the definition uses.
    const FieldRow* nos = findField("jie2suan4_menu", "NoS");
    ASSERT_NE(nos, nullptr);
    // The row found keeps the spelling of the definition, "Nos", and not the one asked for.
    EXPECT_STREQ(nos->field, "Nos");
    EXPECT_EQ(nos->ordinal, 1);
    ASSERT_NE(findField("HUO4WEI4", "index"), nullptr);
    // An unknown field in a known table gives a null pointer, and an unknown table gives an empty
    // list, so callers must check before using a row.
    EXPECT_EQ(findField("Huo4Wei4", "T5"), nullptr);
    EXPECT_TRUE(tableRows("Huo4Wei4_ID1").empty());
}
