// Field catalogue: Report settings, message board, quotation plans, departments, query tasks,
// the carry-over day and product intake.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Returns a read-only view of a static constexpr table, so the rows need no freeing and the span
// stays valid for the whole run. A row belongs to the table named in its first column; blank lines
// only aid reading. The position column is stored data, not an index: Biao4Jia4Dan1 goes from 1 to
// 3, and CaXunTemp starts at 2. NoS is a counter in tables such as BBS, but a plain long in
// Biao4Jia4Dan1 and both Chan3Pin3Jin4Chang1 tables, so there the writer must supply the number.
// T30 alone carries a validation rule and message; its default of 15 satisfies the rule <=31.
std::span<const FieldRow> reportsFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Bao4Biao3", "NoS",            dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Bao4Biao3", "Biao4Biao3Hao4", dbText,     50, kVariable,   "0",      1, false, "", ""},
        {"Bao4Biao3", "Index",          dbInteger,   2, kFixed,      "1",      2, false, "", ""},
        {"Bao4Biao3", "Name",           dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Bao4Biao3", "Shu3Xing4",      dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Bao4Biao3", "ValueS",         dbText,    250, kVariable,   "' '",    5, false, "", ""},

        {"BBS", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"BBS", "NameS", dbText,     50, kVariable,   "",       1, false, "", ""},
        {"BBS", "TextS", dbMemo,      0, kVariable,   "",       2, false, "", ""},

        {"Biao4Jia4Dan1", "NoS",  dbLong,      4, kFixed,      "",       0, false, "", ""},
        {"Biao4Jia4Dan1", "T143", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Biao4Jia4Dan1", "T90",  dbText,     50, kVariable,   "",       3, false, "", ""},
        {"Biao4Jia4Dan1", "T37",  dbText,     50, kVariable,   "",       4, false, "", ""},
        {"Biao4Jia4Dan1", "T92",  dbMemo,      0, kVariable,   "",       5, false, "", ""},
        {"Biao4Jia4Dan1", "T49",  dbDate,      8, kFixed,      "",       6, false, "", ""},

        {"Biao4Jia4Dan1_All", "T5",   dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Biao4Jia4Dan1_All", "T16",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Biao4Jia4Dan1_All", "T10",  dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Biao4Jia4Dan1_All", "T17",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Biao4Jia4Dan1_All", "T99",  dbDouble,    8, kFixed,      "0",      5, false, "", ""},
        {"Biao4Jia4Dan1_All", "T54",  dbDouble,    8, kFixed,      "0",      6, false, "", ""},
        {"Biao4Jia4Dan1_All", "T15",  dbDouble,    8, kFixed,      "0",      7, false, "", ""},
        {"Biao4Jia4Dan1_All", "T19",  dbDouble,    8, kFixed,      "0",      8, false, "", ""},
        {"Biao4Jia4Dan1_All", "T59",  dbDouble,    8, kFixed,      "0",      9, false, "", ""},
        {"Biao4Jia4Dan1_All", "T58",  dbDouble,    8, kFixed,      "0",     10, false, "", ""},
        {"Biao4Jia4Dan1_All", "T61",  dbDouble,    8, kFixed,      "0",     11, false, "", ""},
        {"Biao4Jia4Dan1_All", "T60",  dbDouble,    8, kFixed,      "0",     12, false, "", ""},
        {"Biao4Jia4Dan1_All", "T143", dbText,     50, kVariable,   "' '",   14, false, "", ""},
        {"Biao4Jia4Dan1_All", "T96",  dbMemo,      0, kVariable,   "",      17, false, "", ""},

        {"Bu4Men2", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Bu4Men2", "T21",   dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Bu4Men2", "Index", dbText,     50, kVariable,   "",       2, false, "", ""},

        {"CaXunTemp", "NoS", dbLong,      4, kAutoNumber, "",       2, false, "", ""},
        {"CaXunTemp", "T22", dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"CaXunTemp", "T55", dbDouble,    8, kFixed,      "0",      4, false, "", ""},
        {"CaXunTemp", "T5",  dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"CaXunTemp", "T10", dbText,     50, kVariable,   "' '",    6, false, "", ""},

        {"Cha2Xun2", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Cha2Xun2", "T186", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Cha2Xun2", "T189", dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Cha2Xun2", "T187", dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"Cha2Xun2", "T188", dbDate,      8, kFixed,      "",       4, false, "", ""},
        {"Cha2Xun2", "T37",  dbText,     50, kVariable,   "",       5, false, "", ""},
        {"Cha2Xun2", "T21",  dbText,     50, kVariable,   "",       6, false, "", ""},
        {"Cha2Xun2", "T69",  dbText,     50, kVariable,   "",       7, false, "", ""},

        {"Chai2Wu4Jie2Zhuan3Ri4", "NoS", dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Chai2Wu4Jie2Zhuan3Ri4", "T27", dbText,      6, kVariable,   "",       1, false, "", ""},
        {"Chai2Wu4Jie2Zhuan3Ri4", "T30", dbInteger,   2, kFixed,      "15",     2, false, "<=31", "数据错误:请输入小于 31 的数值!"},

        {"Chan3Pin3Jin4Chang1", "NoS",       dbLong,      4, kFixed,      "0",      0, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T297",      dbText,     11, kVariable,   "",       1, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T75",       dbDouble,    8, kFixed,      "",       2, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T54",       dbDouble,    8, kFixed,      "",       3, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T49",       dbDate,      8, kFixed,      "",       4, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T21",       dbText,     50, kVariable,   "",       5, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T37",       dbText,     50, kVariable,   "",       6, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T24",       dbText,     50, kVariable,   "",       7, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T31",       dbText,     60, kVariable,   "",       8, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "Jie2Suan4", dbInteger,   2, kFixed,      "",      10, false, "", ""},
        {"Chan3Pin3Jin4Chang1", "T96",       dbMemo,      0, kVariable,   "' '",   11, false, "", ""},

        {"Chan3Pin3Jin4Chang1_All", "No_S", dbLong,      4, kFixed,      "",       0, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T5",   dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T10",  dbText,     50, kVariable,   "",       2, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T261", dbDouble,    8, kFixed,      "",       3, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T54",  dbDouble,    8, kFixed,      "",       4, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T59",  dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T58",  dbDouble,    8, kFixed,      "",       6, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T71",  dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T22",  dbText,     50, kVariable,   "",       8, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T19",  dbDouble,    8, kFixed,      "",       9, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T72",  dbDouble,    8, kFixed,      "",      10, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T73",  dbDouble,    8, kFixed,      "",      11, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T74",  dbDouble,    8, kFixed,      "",      12, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T61",  dbDouble,    8, kFixed,      "",      13, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T60",  dbDouble,    8, kFixed,      "",      14, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T17",  dbText,     10, kVariable,   "",      15, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T97",  dbText,    100, kVariable,   "",      16, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T100", dbText,     50, kVariable,   "",      17, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T297", dbText,     11, kVariable,   "",      18, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "T16",  dbText,     50, kVariable,   "",      19, false, "", ""},
        {"Chan3Pin3Jin4Chang1_All", "NoS",  dbLong,      4, kFixed,      "",      20, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
