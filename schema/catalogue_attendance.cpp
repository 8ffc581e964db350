// Field catalogue: Attendance sheets, clock records and the monthly attendance sheet.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Supplies the rows of three attendance tables from a static array. KQD and KQD_All share T213,
// which the lookup indexes cover in both. NoS numbers itself in KQD_All and KQD_Menu, but in KQD
// it is a plain long with default 0, so the writer has to provide the number. KQD_Menu has one
// text column for each day, with ordinal equal to the day plus 3: Day1 is 4 and Day31 is 34,
// followed by T214 at 35 and T215 at 36. A column put among the days would break that relation.
std::span<const FieldRow> attendanceFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"KQD", "NoS",  dbLong,      4, kFixed,      "0",      0, false, "", ""},
        {"KQD", "T213", dbText,     50, kVariable,   "' '",    1, false, "", ""},

        {"KQD_All", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"KQD_All", "T211",  dbDate,      8, kFixed,      "",       1, false, "", ""},
        {"KQD_All", "T213",  dbText,     50, kVariable,   "",       1, false, "", ""},
        {"KQD_All", "T212",  dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"KQD_All", "T21",   dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"KQD_All", "T37",   dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"KQD_All", "T20",   dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"KQD_All", "T209",  dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"KQD_All", "T210",  dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"KQD_All", "T96",   dbMemo,      0, kVariable,   "' '",    8, false, "", ""},
        {"KQD_All", "Value", dbBoolean,   1, kFixed,      "0",      9, false, "", ""},

        {"KQD_Menu", "NoS",   dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"KQD_Menu", "T21",   dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"KQD_Menu", "T37",   dbText,     50, kVariable,   "' '",    2, false, "", ""},
        {"KQD_Menu", "T20",   dbText,     50, kVariable,   "' '",    3, false, "", ""},
        {"KQD_Menu", "Day1",  dbText,     50, kVariable,   "' '",    4, false, "", ""},
        {"KQD_Menu", "Day2",  dbText,     50, kVariable,   "' '",    5, false, "", ""},
        {"KQD_Menu", "Day3",  dbText,     50, kVariable,   "' '",    6, false, "", ""},
        {"KQD_Menu", "Day4",  dbText,     50, kVariable,   "' '",    7, false, "", ""},
        {"KQD_Menu", "Day5",  dbText,     50, kVariable,   "' '",    8, false, "", ""},
        {"KQD_Menu", "Day6",  dbText,     50, kVariable,   "' '",    9, false, "", ""},
        {"KQD_Menu", "Day7",  dbText,     50, kVariable,   "' '",   10, false, "", ""},
        {"KQD_Menu", "Day8",  dbText,     50, kVariable,   "' '",   11, false, "", ""},
        {"KQD_Menu", "Day9",  dbText,     50, kVariable,   "' '",   12, false, "", ""},
        {"KQD_Menu", "Day10", dbText,     50, kVariable,   "' '",   13, false, "", ""},
        {"KQD_Menu", "Day11", dbText,     50, kVariable,   "' '",   14, false, "", ""},
        {"KQD_Menu", "Day12", dbText,     50, kVariable,   "' '",   15, false, "", ""},
        {"KQD_Menu", "Day13", dbText,     50, kVariable,   "' '",   16, false, "", ""},
        {"KQD_Menu", "Day14", dbText,     50, kVariable,   "' '",   17, false, "", ""},
        {"KQD_Menu", "Day15", dbText,     50, kVariable,   "' '",   18, false, "", ""},
        {"KQD_Menu", "Day16", dbText,     50, kVariable,   "' '",   19, false, "", ""},
        {"KQD_Menu", "Day17", dbText,     50, kVariable,   "' '",   20, false, "", ""},
        {"KQD_Menu", "Day18", dbText,     50, kVariable,   "' '",   21, false, "", ""},
        {"KQD_Menu", "Day19", dbText,     50, kVariable,   "' '",   22, false, "", ""},
        {"KQD_Menu", "Day20", dbText,     50, kVariable,   "' '",   23, false, "", ""},
        {"KQD_Menu", "Day21", dbText,     50, kVariable,   "' '",   24, false, "", ""},
        {"KQD_Menu", "Day22", dbText,     50, kVariable,   "' '",   25, false, "", ""},
        {"KQD_Menu", "Day23", dbText,     50, kVariable,   "' '",   26, false, "", ""},
        {"KQD_Menu", "Day24", dbText,     50, kVariable,   "' '",   27, false, "", ""},
        {"KQD_Menu", "Day25", dbText,     50, kVariable,   "' '",   28, false, "", ""},
        {"KQD_Menu", "Day26", dbText,     50, kVariable,   "' '",   29, false, "", ""},
        {"KQD_Menu", "Day27", dbText,     50, kVariable,   "' '",   30, false, "", ""},
        {"KQD_Menu", "Day28", dbText,     50, kVariable,   "' '",   31, false, "", ""},
        {"KQD_Menu", "Day29", dbText,     50, kVariable,   "' '",   32, false, "", ""},
        {"KQD_Menu", "Day30", dbText,     50, kVariable,   "' '",   33, false, "", ""},
        {"KQD_Menu", "Day31", dbText,     50, kVariable,   "' '",   34, false, "", ""},
        {"KQD_Menu", "T214",  dbText,     50, kVariable,   "' '",   35, false, "", ""},
        {"KQD_Menu", "T215",  dbText,     50, kVariable,   "' '",   36, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
