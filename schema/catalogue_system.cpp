// Field catalogue: The unused log, the business database's own settings table and the two empty
// placeholder tables.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

std::span<const FieldRow> systemFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Ri4Zhi4", "Ind",            dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Ri4Zhi4", "Gong1Neng2Hao4", dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Ri4Zhi4", "Over",           dbBoolean,   1, kFixed,      "",       2, false, "", ""},

        {"SysIniS", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"SysIniS", "Index", dbText,     50, kVariable,   "",       1, false, "", ""},
        {"SysIniS", "Name",  dbText,     50, kVariable,   "",       2, false, "", ""},
        {"SysIniS", "Shape", dbMemo,      0, kVariable,   "",       3, false, "", ""},
        {"SysIniS", "Date",  dbDate,      8, kFixed,      "",       4, false, "", ""},
        {"SysIniS", "Time",  dbDate,      8, kFixed,      "",       5, false, "", ""},

        {"Temp", "_", dbText,     50, kVariable,   "",       1, false, "", ""},

        {"Temp2", "_", dbText,     50, kVariable,   "",       0, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
