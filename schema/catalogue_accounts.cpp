// Field catalogue: Chart of accounts, account books with their entries, and ageing periods.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Supplies the rows of four account tables as a view of a static array, so pointers kept by the
// catalogue index stay valid for the whole run. Array order sets the order of appending, while the
// ordinal is separate data: NoS and T144 of Zhang4Bu2_All both have 0, and the last table goes
// from 0 straight to 3. Its T35 and T34 are the rows here with a validation rule, and their
// default of 1 satisfies it, where 0 would be refused. A new default for them has to pass that
// rule too.
std::span<const FieldRow> accountsFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Zhang4Ben3", "NoS",      dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Zhang4Ben3", "Index",    dbText,     50, kVariable,   "0",      1, false, "", ""},
        {"Zhang4Ben3", "Name",     dbText,     50, kVariable,   "0",      2, false, "", ""},
        {"Zhang4Ben3", "Index_ID", dbText,     50, kVariable,   "0",      3, false, "", ""},
        {"Zhang4Ben3", "OnOff",    dbBoolean,   1, kFixed,      "0",      4, false, "", ""},
        {"Zhang4Ben3", "T85",      dbText,     50, kVariable,   "不可支付",   5, false, "", ""},
        {"Zhang4Ben3", "T86",      dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Zhang4Ben3", "T87",      dbText,     50, kVariable,   "未结清",    7, false, "", ""},

        {"Zhang4Bu2", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Zhang4Bu2", "T151", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Zhang4Bu2", "T152", dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Zhang4Bu2", "T153", dbMemo,      0, kVariable,   "' '",    3, false, "", ""},
        {"Zhang4Bu2", "T96",  dbMemo,      0, kVariable,   "' '",    4, false, "", ""},
        {"Zhang4Bu2", "T154", dbDouble,    8, kFixed,      "0",      5, false, "", ""},
        {"Zhang4Bu2", "T148", dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Zhang4Bu2", "T86",  dbText,     50, kVariable,   "' '",    7, false, "", ""},

        {"Zhang4Bu2_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Zhang4Bu2_All", "T144", dbLong,      4, kFixed,      "0",      0, false, "", ""},
        {"Zhang4Bu2_All", "T145", dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"Zhang4Bu2_All", "T147", dbDouble,    8, kFixed,      "0",      2, false, "", ""},
        {"Zhang4Bu2_All", "T146", dbDouble,    8, kFixed,      "0",      3, false, "", ""},
        {"Zhang4Bu2_All", "T149", dbDouble,    8, kFixed,      "0",      4, false, "", ""},
        {"Zhang4Bu2_All", "T148", dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"Zhang4Bu2_All", "T150", dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Zhang4Bu2_All", "T96",  dbMemo,      0, kVariable,   "' '",    7, false, "", ""},
        {"Zhang4Bu2_All", "T155", dbText,     50, kVariable,   "' '",    8, false, "", ""},
        {"Zhang4Bu2_All", "T156", dbText,     50, kVariable,   "' '",    9, false, "", ""},

        {"Zhang4Ling2Shi2Duan4She4Zhi4", "NoS", dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T36", dbText,     30, kVariable,   "",       3, false, "", ""},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T35", dbInteger,   2, kFixed,      "1",      4, false, "<=31 and >0", "数据错误:请输入小于 31 大于 0 的数值"},
        {"Zhang4Ling2Shi2Duan4She4Zhi4", "T34", dbInteger,   2, kFixed,      "1",      5, false, "<=31 and >0", "数据错误:请输入小于 31 大于 0 的数值"},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
