// Field catalogue: Complaint documents and complaint records.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

std::span<const FieldRow> complaintsFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"TouShuDan", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"TouShuDan", "T238", dbText,     50, kVariable,   "' '",    1, false, "", ""},

        {"TouShuDan_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"TouShuDan_All", "T217", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"TouShuDan_All", "T216", dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"TouShuDan_All", "T49",  dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"TouShuDan_All", "T33",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"TouShuDan_All", "T25",  dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"TouShuDan_All", "T218", dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"TouShuDan_All", "T219", dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"TouShuDan_All", "T220", dbText,     50, kVariable,   "' '",    8, false, "", ""},
        {"TouShuDan_All", "T221", dbText,     50, kVariable,   "' '",    9, false, "", ""},
        {"TouShuDan_All", "T222", dbMemo,      0, kVariable,   "' '",   10, false, "", ""},
        {"TouShuDan_All", "T223", dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"TouShuDan_All", "T234", dbMemo,      0, kVariable,   "' '",   12, false, "", ""},
        {"TouShuDan_All", "T235", dbText,     50, kVariable,   "' '",   13, false, "", ""},
        {"TouShuDan_All", "T236", dbMemo,      0, kVariable,   "' '",   14, false, "", ""},
        {"TouShuDan_All", "T237", dbText,     50, kVariable,   "' '",   15, false, "", ""},
        {"TouShuDan_All", "T211", dbDate,      8, kFixed,      "",      16, false, "", ""},
        {"TouShuDan_All", "T238", dbText,     50, kVariable,   "' '",   17, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
