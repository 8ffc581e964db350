// Field catalogue: Staff members (the users) and user groups.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Describes Zhi2Yuan2 and Zhu, whose positions run without gaps or repeats, so within each table
// the position equals the row's offset from its NoS row. The numbered fields follow from that: ZH
// n sits at n+9, so ZH13 is 22, and SH n at n+22, so SH1 is 23; a field inserted among them would
// shift all later ones. Defaults are written in two forms that must not be mixed up: ZYM to ZHU
// have a bare 0, while SH1 to SH5 have a 0 inside single quotes, though all are text fields. ZHU
// and Zhu3Ming2 are both 250 characters wide.
std::span<const FieldRow> staffFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Zhi2Yuan2", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Zhi2Yuan2", "T37",       dbText,     20, kVariable,   "' '",    1, false, "", ""},
        {"Zhi2Yuan2", "T20",       dbText,     20, kVariable,   "' '",    2, false, "", ""},
        {"Zhi2Yuan2", "T40",       dbMemo,      0, kVariable,   "' '",    3, false, "", ""},
        {"Zhi2Yuan2", "PasswordS", dbText,    250, kVariable,   "' '",    4, false, "", ""},
        {"Zhi2Yuan2", "ZYM",       dbText,     50, kVariable,   "0",      5, false, "", ""},
        {"Zhi2Yuan2", "ZYS",       dbText,     50, kVariable,   "0",      6, false, "", ""},
        {"Zhi2Yuan2", "ZYW",       dbText,     50, kVariable,   "0",      7, false, "", ""},
        {"Zhi2Yuan2", "ZYB",       dbText,     50, kVariable,   "0",      8, false, "", ""},
        {"Zhi2Yuan2", "ZHU",       dbText,    250, kVariable,   "0",      9, false, "", ""},
        {"Zhi2Yuan2", "ZH1",       dbText,     50, kVariable,   "' '",   10, false, "", ""},
        {"Zhi2Yuan2", "ZH2",       dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"Zhi2Yuan2", "ZH3",       dbText,     50, kVariable,   "' '",   12, false, "", ""},
        {"Zhi2Yuan2", "ZH4",       dbText,     50, kVariable,   "' '",   13, false, "", ""},
        {"Zhi2Yuan2", "ZH5",       dbText,     50, kVariable,   "' '",   14, false, "", ""},
        {"Zhi2Yuan2", "ZH6",       dbText,     50, kVariable,   "' '",   15, false, "", ""},
        {"Zhi2Yuan2", "ZH7",       dbText,     50, kVariable,   "' '",   16, false, "", ""},
        {"Zhi2Yuan2", "ZH8",       dbText,     50, kVariable,   "' '",   17, false, "", ""},
        {"Zhi2Yuan2", "ZH9",       dbText,     50, kVariable,   "' '",   18, false, "", ""},
        {"Zhi2Yuan2", "ZH10",      dbText,     50, kVariable,   "' '",   19, false, "", ""},
        {"Zhi2Yuan2", "ZH11",      dbText,     50, kVariable,   "' '",   20, false, "", ""},
        {"Zhi2Yuan2", "ZH12",      dbText,     50, kVariable,   "' '",   21, false, "", ""},
        {"Zhi2Yuan2", "ZH13",      dbText,     50, kVariable,   "' '",   22, false, "", ""},
        {"Zhi2Yuan2", "SH1",       dbText,     50, kVariable,   "'0'",   23, false, "", ""},
        {"Zhi2Yuan2", "SH2",       dbText,     50, kVariable,   "'0'",   24, false, "", ""},
        {"Zhi2Yuan2", "SH3",       dbText,     50, kVariable,   "'0'",   25, false, "", ""},
        {"Zhi2Yuan2", "SH4",       dbText,     50, kVariable,   "'0'",   26, false, "", ""},
        {"Zhi2Yuan2", "SH5",       dbText,     50, kVariable,   "'0'",   27, false, "", ""},
        {"Zhi2Yuan2", "KQ",        dbText,     50, kVariable,   "' '",   28, false, "", ""},

        {"Zhu", "NoS",        dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Zhu", "Zhu3Ming2",  dbText,    250, kVariable,   "' '",    1, false, "", ""},
        {"Zhu", "Miao2Shu4",  dbMemo,      0, kVariable,   "' '",    2, false, "", ""},
        {"Zhu", "Quan2Xian4", dbMemo,      0, kVariable,   "' '",    3, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
