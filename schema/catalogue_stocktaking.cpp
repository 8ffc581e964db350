// Field catalogue: Stock-taking and loss-and-gain documents.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Supplies the catalogue rows for two pairs of tables, Pian2Dian3Dan2 and Sun3Yi4Dan1, each with
// an _All table that repeats its document field, T164 or T162. The rows sit in a static constexpr
// array, so the returned span stays valid for the whole run. Each table's rows stand together and
// start with the auto-number NoS at position 0; text and memo defaults are a quoted space, and
// other numeric defaults are 0. Positions are data, not row indexes: in Pian2Dian3Dan2 both T164
// and T49 have 1 and T21 has 3, so never renumber them from the row order.
std::span<const FieldRow> stocktakingFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"Pian2Dian3Dan2", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Pian2Dian3Dan2", "T164",      dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Pian2Dian3Dan2", "T49",       dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"Pian2Dian3Dan2", "T21",       dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Pian2Dian3Dan2", "T37",       dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Pian2Dian3Dan2", "T96",       dbMemo,      0, kVariable,   "' '",    5, false, "", ""},
        {"Pian2Dian3Dan2", "T75",       dbDouble,    8, kFixed,      "0",      6, false, "", ""},
        {"Pian2Dian3Dan2", "Jie2Suan4", dbLong,      4, kFixed,      "0",      7, false, "", ""},

        {"Pian2Dian3Dan2_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Pian2Dian3Dan2_All", "T164", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Pian2Dian3Dan2_All", "T22",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Pian2Dian3Dan2_All", "T5",   dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Pian2Dian3Dan2_All", "T10",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Pian2Dian3Dan2_All", "T17",  dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"Pian2Dian3Dan2_All", "T15",  dbDouble,    8, kFixed,      "0",      6, false, "", ""},
        {"Pian2Dian3Dan2_All", "T54",  dbDouble,    8, kFixed,      "0",      7, false, "", ""},
        {"Pian2Dian3Dan2_All", "T55",  dbDouble,    8, kFixed,      "0",      8, false, "", ""},
        {"Pian2Dian3Dan2_All", "T56",  dbDouble,    8, kFixed,      "0",      9, false, "", ""},
        {"Pian2Dian3Dan2_All", "T165", dbDouble,    8, kFixed,      "0",     10, false, "", ""},
        {"Pian2Dian3Dan2_All", "T166", dbDouble,    8, kFixed,      "0",     11, false, "", ""},
        {"Pian2Dian3Dan2_All", "T169", dbDouble,    8, kFixed,      "0",     12, false, "", ""},
        {"Pian2Dian3Dan2_All", "T170", dbDouble,    8, kFixed,      "0",     13, false, "", ""},

        {"Sun3Yi4Dan1", "NoS",       dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Sun3Yi4Dan1", "T162",      dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Sun3Yi4Dan1", "T49",       dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"Sun3Yi4Dan1", "T21",       dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Sun3Yi4Dan1", "T37",       dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"Sun3Yi4Dan1", "T96",       dbMemo,      0, kVariable,   "' '",    4, false, "", ""},
        {"Sun3Yi4Dan1", "T163",      dbDouble,    8, kFixed,      "0",      5, false, "", ""},
        {"Sun3Yi4Dan1", "Jie2Suan4", dbLong,      4, kFixed,      "0",      6, false, "", ""},

        {"Sun3Yi4Dan1_All", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"Sun3Yi4Dan1_All", "T162", dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Sun3Yi4Dan1_All", "T5",   dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"Sun3Yi4Dan1_All", "T10",  dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"Sun3Yi4Dan1_All", "T159", dbDouble,    8, kFixed,      "0",      3, false, "", ""},
        {"Sun3Yi4Dan1_All", "T160", dbDouble,    8, kFixed,      "0",      4, false, "", ""},
        {"Sun3Yi4Dan1_All", "T17",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"Sun3Yi4Dan1_All", "T161", dbDouble,    8, kFixed,      "0",      5, false, "", ""},
        {"Sun3Yi4Dan1_All", "T54",  dbDouble,    8, kFixed,      "0",      6, false, "", ""},
        {"Sun3Yi4Dan1_All", "T55",  dbDouble,    8, kFixed,      "0",      7, false, "", ""},
        {"Sun3Yi4Dan1_All", "T15",  dbDouble,    8, kFixed,      "0",      8, false, "", ""},
        {"Sun3Yi4Dan1_All", "T19",  dbDouble,    8, kFixed,      "0",      9, false, "", ""},
        {"Sun3Yi4Dan1_All", "T22",  dbText,     50, kVariable,   "' '",   10, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
