// Field catalogue: Goods-data maintenance and initial-stock documents.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Supplies the rows of two pairs of document tables from a static array; T142 links the first pair
// and T158 the second, and both are indexed for lookup. SPCZDJ_All has No_S, a plain long, beside
// the self-numbering NoS, both at ordinal 0, so the two are easily confused. Outside T158 and T16
// its fields have no default, so a value not written stays Null, while amounts in the other tables
// start at 0. Sizes differ between tables as well: T17 takes 50 characters in
// Shang1Pin3Zhi1Liao4Wei2Hu4_All but 10 in SPCZDJ_All, so a longer text fits only the first.
std::span<const FieldRow> goodsMaintenanceFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", "T49",  dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", "T37",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", "T142", dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4", "T96",  dbMemo,      0, kVariable,   "' '",    4, false, "", ""},

        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T5",   dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T10",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T16",  dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T17",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T97",  dbText,    100, kVariable,   "' '",    5, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T100", dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T15",  dbDouble,    8, kFixed,      "0",      7, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T19",  dbDouble,    8, kFixed,      "0",      8, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T23",  dbDouble,    8, kFixed,      "0",      9, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T42",  dbDouble,    8, kFixed,      "0",     10, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T59",  dbDouble,    8, kFixed,      "0",     11, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T58",  dbDouble,    8, kFixed,      "0",     12, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T61",  dbDouble,    8, kFixed,      "0",     13, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T60",  dbDouble,    8, kFixed,      "0",     14, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T54",  dbDouble,    8, kFixed,      "0",     15, false, "", ""},
        {"Shang1Pin3Zhi1Liao4Wei2Hu4_All", "T142", dbText,     50, kVariable,   "' '",   16, false, "", ""},

        {"SPCZDJ", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"SPCZDJ", "T158",      dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"SPCZDJ", "T75",       dbDouble,    8, kFixed,      "0",      2, false, "", ""},
        {"SPCZDJ", "T76",       dbDouble,    8, kFixed,      "0",      3, false, "", ""},
        {"SPCZDJ", "T49",       dbDate,      8, kFixed,      "",       4, false, "", ""},
        {"SPCZDJ", "T21",       dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"SPCZDJ", "T37",       dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"SPCZDJ", "T24",       dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"SPCZDJ", "T31",       dbText,     60, kVariable,   "' '",    8, false, "", ""},
        {"SPCZDJ", "T101",      dbText,     50, kVariable,   "' '",    9, false, "", ""},
        {"SPCZDJ", "Jie2Suan4", dbInteger,   2, kFixed,      "0",     10, false, "", ""},

        {"SPCZDJ_All", "No_S", dbLong,      4, kFixed,      "",       0, false, "", ""},
        {"SPCZDJ_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"SPCZDJ_All", "T158", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"SPCZDJ_All", "T5",   dbText,     50, kVariable,   "",       1, false, "", ""},
        {"SPCZDJ_All", "T10",  dbText,     50, kVariable,   "",       2, false, "", ""},
        {"SPCZDJ_All", "T208", dbDouble,    8, kFixed,      "",       3, false, "", ""},
        {"SPCZDJ_All", "T15",  dbDouble,    8, kFixed,      "",       4, false, "", ""},
        {"SPCZDJ_All", "T59",  dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"SPCZDJ_All", "T58",  dbDouble,    8, kFixed,      "",       6, false, "", ""},
        {"SPCZDJ_All", "T71",  dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"SPCZDJ_All", "T22",  dbText,     50, kVariable,   "",       8, false, "", ""},
        {"SPCZDJ_All", "T19",  dbDouble,    8, kFixed,      "",       9, false, "", ""},
        {"SPCZDJ_All", "T72",  dbDouble,    8, kFixed,      "",      10, false, "", ""},
        {"SPCZDJ_All", "T73",  dbDouble,    8, kFixed,      "",      11, false, "", ""},
        {"SPCZDJ_All", "T74",  dbDouble,    8, kFixed,      "",      12, false, "", ""},
        {"SPCZDJ_All", "T61",  dbDouble,    8, kFixed,      "",      13, false, "", ""},
        {"SPCZDJ_All", "T60",  dbDouble,    8, kFixed,      "",      14, false, "", ""},
        {"SPCZDJ_All", "T17",  dbText,     10, kVariable,   "",      15, false, "", ""},
        {"SPCZDJ_All", "T97",  dbText,    100, kVariable,   "",      16, false, "", ""},
        {"SPCZDJ_All", "T100", dbText,     50, kVariable,   "",      17, false, "", ""},
        {"SPCZDJ_All", "T16",  dbText,     50, kVariable,   "' '",   18, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
