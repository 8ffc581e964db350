// Field catalogue: The goods master, the goods classes and the stock-transfer journal.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Supplies the rows of three goods tables from a static array. In Shang1Pin3 the ordinals neither
// run on nor stay unique: T16 and T23 share 5, and Visible at 20 follows T57 at 15, so they must
// not be worked out from the row's place. Visible is the one required field here, and its default
// 0 lets a record that omits it still be saved. T5 defaults to two blanks where the other text
// fields of that table have one. NoS numbers itself except in Shang1Pin3Yi2Ku4_All, where it is a
// plain long starting at 0.
std::span<const FieldRow> goodsFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Shang1Pin3", "NoS",     dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Shang1Pin3", "T5",      dbText,     50, kVariable,   "'  '",   1, false, "", ""},
        {"Shang1Pin3", "T10",     dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Shang1Pin3", "T17",     dbText,     10, kVariable,   "' '",    4, false, "", ""},
        {"Shang1Pin3", "T16",     dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"Shang1Pin3", "T23",     dbDouble,    8, kFixed,      "0",      5, false, "", ""},
        {"Shang1Pin3", "T19",     dbDouble,    8, kFixed,      "0.17",   6, false, "", ""},
        {"Shang1Pin3", "T15",     dbDouble,    8, kFixed,      "0",      7, false, "", ""},
        {"Shang1Pin3", "T42",     dbDouble,    8, kFixed,      "0",      9, false, "", ""},
        {"Shang1Pin3", "T52",     dbDouble,    8, kFixed,      "100",   10, false, "", ""},
        {"Shang1Pin3", "T55",     dbDouble,    8, kFixed,      "0",     13, false, "", ""},
        {"Shang1Pin3", "T57",     dbDouble,    8, kFixed,      "0",     15, false, "", ""},
        {"Shang1Pin3", "Visible", dbLong,      4, kFixed,      "0",     20, true, "", ""},
        {"Shang1Pin3", "T51",     dbDouble,    8, kFixed,      "0",     21, false, "", ""},
        {"Shang1Pin3", "T70",     dbDouble,    8, kFixed,      "0",     22, false, "", ""},
        {"Shang1Pin3", "T95",     dbDouble,    8, kFixed,      "0",     30, false, "", ""},
        {"Shang1Pin3", "T96",     dbMemo,      0, kVariable,   "' '",   31, false, "", ""},
        {"Shang1Pin3", "T53",     dbDouble,    8, kFixed,      "0",     32, false, "", ""},
        {"Shang1Pin3", "T54",     dbDouble,    8, kFixed,      "0",     33, false, "", ""},
        {"Shang1Pin3", "T56",     dbDouble,    8, kFixed,      "0",     34, false, "", ""},
        {"Shang1Pin3", "T58",     dbDouble,    8, kFixed,      "0",     35, false, "", ""},
        {"Shang1Pin3", "T59",     dbDouble,    8, kFixed,      "0",     36, false, "", ""},
        {"Shang1Pin3", "T60",     dbDouble,    8, kFixed,      "0",     37, false, "", ""},
        {"Shang1Pin3", "T61",     dbDouble,    8, kFixed,      "0",     38, false, "", ""},
        {"Shang1Pin3", "T71",     dbDouble,    8, kFixed,      "0",     39, false, "", ""},
        {"Shang1Pin3", "T72",     dbDouble,    8, kFixed,      "0",     40, false, "", ""},
        {"Shang1Pin3", "T73",     dbDouble,    8, kFixed,      "0",     41, false, "", ""},
        {"Shang1Pin3", "T74",     dbDouble,    8, kFixed,      "0",     42, false, "", ""},
        {"Shang1Pin3", "T75",     dbDouble,    8, kFixed,      "0",     43, false, "", ""},
        {"Shang1Pin3", "T76",     dbDouble,    8, kFixed,      "0",     44, false, "", ""},
        {"Shang1Pin3", "T94",     dbDouble,    8, kFixed,      "0",     45, false, "", ""},
        {"Shang1Pin3", "T97",     dbText,    100, kVariable,   "' '",   46, false, "", ""},
        {"Shang1Pin3", "T99",     dbDouble,    8, kFixed,      "0",     47, false, "", ""},
        {"Shang1Pin3", "T100",    dbText,     50, kVariable,   "' '",   48, false, "", ""},
        {"Shang1Pin3", "T104",    dbDouble,    8, kFixed,      "0",     49, false, "", ""},
        {"Shang1Pin3", "T187",    dbDate,      8, kFixed,      "",      50, false, "", ""},
        {"Shang1Pin3", "T188",    dbDate,      8, kFixed,      "",      51, false, "", ""},
        {"Shang1Pin3", "T242",    dbDouble,    8, kFixed,      "0",     52, false, "", ""},
        {"Shang1Pin3", "T243",    dbDouble,    8, kFixed,      "0",     53, false, "", ""},

        {"Shang1Pin3Fen1Lei4", "NoS",      dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Shang1Pin3Fen1Lei4", "Index",    dbText,      4, kVariable,   "",       1, false, "", ""},
        {"Shang1Pin3Fen1Lei4", "Name",     dbText,     50, kVariable,   "",       2, false, "", ""},
        {"Shang1Pin3Fen1Lei4", "Index_ID", dbLong,      4, kFixed,      "0",      3, false, "", ""},

        {"Shang1Pin3Yi2Ku4_All", "NoS",  dbLong,      4, kFixed,      "0",      0, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T49",  dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T5",   dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T10",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T99",  dbDouble,    8, kFixed,      "0",      3, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T96",  dbMemo,      0, kVariable,   "' '",    4, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T296", dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T20",  dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Shang1Pin3Yi2Ku4_All", "T37",  dbText,     50, kVariable,   "' '",    7, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
