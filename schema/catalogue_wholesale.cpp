// Field catalogue: Wholesale vouchers, wholesale returns and wholesale price adjustments.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Supplies the catalogue rows for three pairs of tables, each a main table and its _All table, as
// a span over a static array that outlives the call. The tables look alike but differ in ways to
// keep: Pi1Fa14Tui4Bu3Jia4Dan1 has its auto-number NoS last, at 9, and its _All table has none.
// No_S is dbDouble in Pi1Fa1Tui4Hui2_All but dbLong in the other _All tables. In Pi1Fa2Dan1Ju4_All
// three fields share position 0 and 6 is skipped. An empty default differs from "0", and T52
// defaults to 100 in Pi1Fa2Dan1Ju4 alone.
std::span<const FieldRow> wholesaleFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T116",      dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T75",       dbDouble,    8, kFixed,      "",       2, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T49",       dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T24",       dbText,     50, kVariable,   "",       4, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T31",       dbText,     50, kVariable,   "",       5, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T21",       dbText,     50, kVariable,   "",       6, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "T37",       dbText,     50, kVariable,   "",       7, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "Jie2Suan4", dbInteger,   2, kFixed,      "0",      8, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1", "NoS",       dbLong,      4, kAutoNumber, "",       9, false, "", ""},

        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T116",  dbText,     50, kVariable,   "",       0, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T111",  dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T5",    dbText,     50, kVariable,   "",       2, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T10",   dbText,     50, kVariable,   "",       3, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T22",   dbText,     50, kVariable,   "",       4, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T114",  dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T115",  dbDouble,    8, kFixed,      "",       6, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T61",   dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T60",   dbDouble,    8, kFixed,      "",       8, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T19",   dbDouble,    8, kFixed,      "",       9, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T51",   dbDouble,    8, kFixed,      "",      10, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T17",   dbText,     10, kVariable,   "",      11, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T101",  dbText,     50, kVariable,   "",      12, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T75",   dbDouble,    8, kFixed,      "",      13, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "T52",   dbDouble,    8, kFixed,      "",      14, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "No_S",  dbLong,      4, kFixed,      "0",     15, false, "", ""},
        {"Pi1Fa14Tui4Bu3Jia4Dan1_All", "No_S1", dbLong,      4, kFixed,      "0",     16, false, "", ""},

        {"Pi1Fa1Tui4Hui2", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T112",      dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T75",       dbDouble,    8, kFixed,      "0",      2, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T49",       dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T21",       dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T37",       dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T24",       dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "T31",       dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"Pi1Fa1Tui4Hui2", "Jie2Suan4", dbInteger,   2, kFixed,      "0",      8, false, "", ""},

        {"Pi1Fa1Tui4Hui2_All", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T22",   dbText,     50, kVariable,   "",       0, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T10",   dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T5",    dbText,     50, kVariable,   "",       2, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T61",   dbDouble,    8, kFixed,      "",       3, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T60",   dbDouble,    8, kFixed,      "",       4, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T52",   dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T17",   dbText,     10, kVariable,   "",       6, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T51",   dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T101",  dbText,     50, kVariable,   "",       8, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T111",  dbText,     50, kVariable,   "",       9, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T207",  dbDouble,    8, kFixed,      "",      10, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T112",  dbText,     50, kVariable,   "",      11, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T24",   dbText,     50, kVariable,   "' '",   12, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T31",   dbText,     50, kVariable,   "' '",   13, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "T19",   dbDouble,    8, kFixed,      "0",     14, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "No_S",  dbDouble,    8, kFixed,      "0",     15, false, "", ""},
        {"Pi1Fa1Tui4Hui2_All", "No_S1", dbDouble,    8, kFixed,      "0",     16, false, "", ""},

        {"Pi1Fa2Dan1Ju4", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T111",      dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T49",       dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T50",       dbDate,      8, kFixed,      "",       3, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T71",       dbDouble,    8, kFixed,      "0",      4, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T73",       dbDouble,    8, kFixed,      "0",      5, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T101",      dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T21",       dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T37",       dbText,     50, kVariable,   "' '",    8, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T69",       dbText,     50, kVariable,   "' '",    9, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "Jie2Suan4", dbInteger,   2, kFixed,      "0",     10, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T24",       dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T31",       dbText,     50, kVariable,   "' '",   12, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T48",       dbDouble,    8, kFixed,      "0",     13, false, "", ""},
        {"Pi1Fa2Dan1Ju4", "T52",       dbDouble,    8, kFixed,      "100",   14, false, "", ""},

        {"Pi1Fa2Dan1Ju4_All", "No_S", dbLong,      4, kFixed,      "0",      0, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T5",   dbText,     50, kVariable,   "",       0, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T10",  dbText,     50, kVariable,   "",       1, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T51",  dbDouble,    8, kFixed,      "",       2, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T61",  dbDouble,    8, kFixed,      "",       3, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T60",  dbDouble,    8, kFixed,      "",       4, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T17",  dbText,     10, kVariable,   "",       5, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T22",  dbText,     50, kVariable,   "",       7, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T71",  dbDouble,    8, kFixed,      "",       8, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T72",  dbDouble,    8, kFixed,      "",       9, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T73",  dbDouble,    8, kFixed,      "",      10, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T111", dbText,     50, kVariable,   "",      11, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T19",  dbDouble,    8, kFixed,      "0",     12, false, "", ""},
        {"Pi1Fa2Dan1Ju4_All", "T16",  dbText,     50, kVariable,   "' '",   13, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
