// Field catalogue: Consultations and decoration projects.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Describes two pairs of tables, each a short-named table and its _All partner, as one static
// array whose length the returned span takes from the array itself, so a new row needs no count
// updated elsewhere. The pairs have a text field in common, T241 in the ZhiXunDan tables and T192
// in the ZSGC tables, with the same size of 50 on both sides; resizing one side alone would let a
// value fit one table and not the other. Position does not identify a field: in ZSGC_All both T192
// and T194 have 1, so array order is what separates them, while ZhiXunDan_All jumps from 2 to 5.
std::span<const FieldRow> servicesFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"ZhiXunDan", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"ZhiXunDan", "T241", dbText,     50, kVariable,   "' '",    1, false, "", ""},

        {"ZhiXunDan_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"ZhiXunDan_All", "T49",  dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"ZhiXunDan_All", "T221", dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"ZhiXunDan_All", "T241", dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"ZhiXunDan_All", "T239", dbMemo,      0, kVariable,   "' '",    6, false, "", ""},
        {"ZhiXunDan_All", "T240", dbMemo,      0, kVariable,   "' '",    7, false, "", ""},

        {"ZSGC", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"ZSGC", "T192", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"ZSGC", "T193", dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"ZSGC", "T196", dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"ZSGC", "T197", dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"ZSGC", "T198", dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"ZSGC", "T199", dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"ZSGC", "T200", dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"ZSGC", "T187", dbDate,      8, kFixed,      "",       8, false, "", ""},
        {"ZSGC", "T188", dbDate,      8, kFixed,      "",       9, false, "", ""},
        {"ZSGC", "T201", dbDouble,    8, kFixed,      "0",     10, false, "", ""},
        {"ZSGC", "T202", dbDouble,    8, kFixed,      "0",     11, false, "", ""},
        {"ZSGC", "T203", dbDouble,    8, kFixed,      "0",     12, false, "", ""},
        {"ZSGC", "T204", dbDouble,    8, kFixed,      "0",     13, false, "", ""},
        {"ZSGC", "T121", dbText,     50, kVariable,   "' '",   14, false, "", ""},
        {"ZSGC", "T96",  dbMemo,      0, kVariable,   "' '",   15, false, "", ""},

        {"ZSGC_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"ZSGC_All", "T192", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"ZSGC_All", "T194", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"ZSGC_All", "T195", dbDouble,    8, kFixed,      "0",      2, false, "", ""},
        {"ZSGC_All", "T145", dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"ZSGC_All", "T37",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"ZSGC_All", "T96",  dbMemo,      0, kVariable,   "' '",    5, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
