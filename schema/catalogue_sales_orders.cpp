// Field catalogue: Sales orders and their lines.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

std::span<const FieldRow> salesOrdersFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"XiaoShouDingDan", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"XiaoShouDingDan", "T301", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"XiaoShouDingDan", "T75",  dbDouble,    8, kFixed,      "",       2, false, "", ""},
        {"XiaoShouDingDan", "T21",  dbText,     50, kVariable,   "",       3, false, "", ""},
        {"XiaoShouDingDan", "T37",  dbText,     50, kVariable,   "",       4, false, "", ""},
        {"XiaoShouDingDan", "T31",  dbText,     50, kVariable,   "",       5, false, "", ""},
        {"XiaoShouDingDan", "T24",  dbText,     50, kVariable,   "",       6, false, "", ""},
        {"XiaoShouDingDan", "T300", dbDate,      8, kFixed,      "",       7, false, "", ""},
        {"XiaoShouDingDan", "T49",  dbDate,      8, kFixed,      "",       8, false, "", ""},
        {"XiaoShouDingDan", "T302", dbText,     50, kVariable,   "",       9, false, "", ""},
        {"XiaoShouDingDan", "T96",  dbMemo,      0, kVariable,   "",      10, false, "", ""},

        {"XiaoShouDingDan_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"XiaoShouDingDan_All", "T5",   dbText,     50, kVariable,   "",       1, false, "", ""},
        {"XiaoShouDingDan_All", "T10",  dbText,     50, kVariable,   "",       2, false, "", ""},
        {"XiaoShouDingDan_All", "T17",  dbText,     50, kVariable,   "",       3, false, "", ""},
        {"XiaoShouDingDan_All", "T99",  dbDouble,    8, kFixed,      "",       4, false, "", ""},
        {"XiaoShouDingDan_All", "T53",  dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"XiaoShouDingDan_All", "T19",  dbDouble,    8, kFixed,      "",       6, false, "", ""},
        {"XiaoShouDingDan_All", "T303", dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"XiaoShouDingDan_All", "T73",  dbDouble,    8, kFixed,      "",       8, false, "", ""},
        {"XiaoShouDingDan_All", "T301", dbText,     50, kVariable,   "",       9, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
