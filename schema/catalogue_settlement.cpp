// Field catalogue: Units of measure, assembling, supervision records, settlement, attendance
// schemes and traders.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Lists several tables in one static array, and a field's definition holds for its own table only.
// T124 is 50-character text in Jie2Suan4 but a memo in Jie2Suan4_All, and T96 is short text in
// Ji4Liang2Gui1Ge2 but a memo elsewhere here, so a long value cannot move freely between them.
// Ji4Liang2Gui1Ge2 has no counter, and Jie2Suan4_Menu spells its counter Nos and places it at 1,
// level with T47. In KaoQinShiShu, Start n sits at 2n-1 and End n at 2n, so Start3 is 5 and End3
// is 6; NameS shares 1 with Start1.
std::span<const FieldRow> settlementFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Ji4Liang2Gui1Ge2", "T5",      dbText,     50, kVariable,   "' '",    0, false, "", ""},
        {"Ji4Liang2Gui1Ge2", "T10",     dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Ji4Liang2Gui1Ge2", "T17",     dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Ji4Liang2Gui1Ge2", "T99",     dbDouble,    8, kFixed,      "1",      2, false, "", ""},
        {"Ji4Liang2Gui1Ge2", "T98",     dbDouble,    8, kFixed,      "0",      3, false, "", ""},
        {"Ji4Liang2Gui1Ge2", "T96",     dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Ji4Liang2Gui1Ge2", "TextAll", dbText,    100, kVariable,   "' '",    5, false, "", ""},

        {"Jia1Gong1", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Jia1Gong1", "T180",      dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Jia1Gong1", "T49",       dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"Jia1Gong1", "T22",       dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Jia1Gong1", "T5",        dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Jia1Gong1", "T10",       dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"Jia1Gong1", "T183",      dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Jia1Gong1", "T184",      dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"Jia1Gong1", "T21",       dbText,     50, kVariable,   "' '",    8, false, "", ""},
        {"Jia1Gong1", "T37",       dbText,     50, kVariable,   "' '",    9, false, "", ""},
        {"Jia1Gong1", "T96",       dbMemo,      0, kVariable,   "' '",   10, false, "", ""},
        {"Jia1Gong1", "T185",      dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"Jia1Gong1", "Jie2Suan4", dbLong,      4, kFixed,      "0",     12, false, "", ""},

        {"Jia1Gong1_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Jia1Gong1_All", "T180", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Jia1Gong1_All", "T22",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Jia1Gong1_All", "T5",   dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Jia1Gong1_All", "T10",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Jia1Gong1_All", "T17",  dbText,     50, kVariable,   "' '",    9, false, "", ""},
        {"Jia1Gong1_All", "T54",  dbDouble,    8, kFixed,      "0",     10, false, "", ""},
        {"Jia1Gong1_All", "T71",  dbDouble,    8, kFixed,      "0",     11, false, "", ""},
        {"Jia1Gong1_All", "T15",  dbDouble,    8, kFixed,      "0",     12, false, "", ""},
        {"Jia1Gong1_All", "T58",  dbDouble,    8, kFixed,      "0",     13, false, "", ""},
        {"Jia1Gong1_All", "T60",  dbDouble,    8, kFixed,      "0",     14, false, "", ""},
        {"Jia1Gong1_All", "T19",  dbDouble,    8, kFixed,      "0",     15, false, "", ""},
        {"Jia1Gong1_All", "T99",  dbDouble,    8, kFixed,      "0",     16, false, "", ""},

        {"JianLiJiLuDan", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"JianLiJiLuDan", "T249", dbText,     50, kVariable,   "' '",    1, false, "", ""},

        {"JianLiJiLuDan_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"JianLiJiLuDan_All", "T249", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"JianLiJiLuDan_All", "T49",  dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"JianLiJiLuDan_All", "T221", dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"JianLiJiLuDan_All", "T196", dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"JianLiJiLuDan_All", "T250", dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"JianLiJiLuDan_All", "T138", dbMemo,      0, kVariable,   "' '",    7, false, "", ""},
        {"JianLiJiLuDan_All", "T251", dbDouble,    8, kFixed,      "0",      8, false, "", ""},

        {"Jie2Suan4", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Jie2Suan4", "T117", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Jie2Suan4", "T49",  dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"Jie2Suan4", "T96",  dbMemo,      0, kVariable,   "' '",    4, false, "", ""},
        {"Jie2Suan4", "T120", dbDouble,    8, kFixed,      "0",      8, false, "", ""},
        {"Jie2Suan4", "T124", dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"Jie2Suan4", "T125", dbText,     50, kVariable,   "' '",   13, false, "", ""},
        {"Jie2Suan4", "T126", dbText,     50, kVariable,   "' '",   14, false, "", ""},
        {"Jie2Suan4", "T127", dbText,     50, kVariable,   "' '",   15, false, "", ""},

        {"Jie2Suan4_All", "NoS",     dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Jie2Suan4_All", "T49",     dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"Jie2Suan4_All", "T37",     dbText,     50, kVariable,   "",      14, false, "", ""},
        {"Jie2Suan4_All", "T120",    dbDouble,    8, kFixed,      "0",     16, false, "", ""},
        {"Jie2Suan4_All", "T117",    dbText,     50, kVariable,   "' '",   17, false, "", ""},
        {"Jie2Suan4_All", "T118",    dbDouble,    8, kFixed,      "0",     18, false, "", ""},
        {"Jie2Suan4_All", "T119",    dbDouble,    8, kFixed,      "0",     19, false, "", ""},
        {"Jie2Suan4_All", "T124",    dbMemo,      0, kVariable,   "' '",   21, false, "", ""},
        {"Jie2Suan4_All", "T125",    dbText,     50, kVariable,   "' '",   22, false, "", ""},
        {"Jie2Suan4_All", "T126",    dbText,     50, kVariable,   "' '",   23, false, "", ""},
        {"Jie2Suan4_All", "T127",    dbText,     50, kVariable,   "' '",   24, false, "", ""},
        {"Jie2Suan4_All", "T96",     dbMemo,      0, kVariable,   "' '",   25, false, "", ""},
        {"Jie2Suan4_All", "T121",    dbText,     50, kVariable,   "' '",   26, false, "", ""},
        {"Jie2Suan4_All", "JSM_NoS", dbLong,      4, kFixed,      "0",     27, false, "", ""},

        {"Jie2Suan4_Menu", "Nos",      dbLong,      4, kAutoNumber, "",       1, false, "", ""},
        {"Jie2Suan4_Menu", "T47",      dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Jie2Suan4_Menu", "T49",      dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"Jie2Suan4_Menu", "T5",       dbText,     50, kVariable,   "",       3, false, "", ""},
        {"Jie2Suan4_Menu", "T10",      dbText,     50, kVariable,   "",       4, false, "", ""},
        {"Jie2Suan4_Menu", "T118",     dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"Jie2Suan4_Menu", "T119",     dbDouble,    8, kFixed,      "",       6, false, "", ""},
        {"Jie2Suan4_Menu", "T120",     dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"Jie2Suan4_Menu", "T121",     dbText,     50, kVariable,   "",       8, false, "", ""},
        {"Jie2Suan4_Menu", "VisibleS", dbInteger,   2, kFixed,      "0",      9, false, "", ""},
        {"Jie2Suan4_Menu", "T101",     dbText,     50, kVariable,   "增值税",   10, false, "", ""},
        {"Jie2Suan4_Menu", "T123",     dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"Jie2Suan4_Menu", "T24",      dbText,     50, kVariable,   "' '",   12, false, "", ""},
        {"Jie2Suan4_Menu", "T31",      dbText,     50, kVariable,   "' '",   13, false, "", ""},
        {"Jie2Suan4_Menu", "T37",      dbText,     50, kVariable,   "' '",   14, false, "", ""},
        {"Jie2Suan4_Menu", "T21",      dbText,     50, kVariable,   "' '",   15, false, "", ""},
        {"Jie2Suan4_Menu", "T86",      dbText,     50, kVariable,   "' '",   16, false, "", ""},
        {"Jie2Suan4_Menu", "T99",      dbDouble,    8, kFixed,      "0",     17, false, "", ""},

        {"KaoQinShiShu", "NoS",    dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"KaoQinShiShu", "NameS",  dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"KaoQinShiShu", "Start1", dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"KaoQinShiShu", "End1",   dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"KaoQinShiShu", "Start2", dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"KaoQinShiShu", "End2",   dbDate,      8, kFixed,      "",       4, false, "", ""},
        {"KaoQinShiShu", "Start3", dbDate,      8, kFixed,      "",       5, false, "", ""},
        {"KaoQinShiShu", "End3",   dbDate,      8, kFixed,      "",       6, false, "", ""},
        {"KaoQinShiShu", "Start4", dbDate,      8, kFixed,      "",       7, false, "", ""},
        {"KaoQinShiShu", "End4",   dbDate,      8, kFixed,      "",       8, false, "", ""},
        {"KaoQinShiShu", "Start5", dbDate,      8, kFixed,      "",       9, false, "", ""},
        {"KaoQinShiShu", "End5",   dbDate,      8, kFixed,      "",      10, false, "", ""},
        {"KaoQinShiShu", "Start6", dbDate,      8, kFixed,      "",      11, false, "", ""},
        {"KaoQinShiShu", "End6",   dbDate,      8, kFixed,      "",      12, false, "", ""},
        {"KaoQinShiShu", "Start7", dbDate,      8, kFixed,      "",      13, false, "", ""},
        {"KaoQinShiShu", "End7",   dbDate,      8, kFixed,      "",      14, false, "", ""},

        {"Ke4Shang1", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Ke4Shang1", "Index", dbText,     50, kVariable,   "空",      1, false, "", ""},
        {"Ke4Shang1", "T24",   dbText,     30, kVariable,   "空",      1, false, "", ""},
        {"Ke4Shang1", "T31",   dbText,     60, kVariable,   "空",      2, false, "", ""},
        {"Ke4Shang1", "T26",   dbText,     20, kVariable,   "空",      3, false, "", ""},
        {"Ke4Shang1", "T25",   dbText,     50, kVariable,   "空",      4, false, "", ""},
        {"Ke4Shang1", "T33",   dbText,     30, kVariable,   "空",      5, false, "", ""},
        {"Ke4Shang1", "T32",   dbText,     50, kVariable,   "空",      6, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
