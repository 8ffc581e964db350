// Field catalogue: Copies of goods records as they stood when a document moved the goods.

// One row per field, in the order in which the field is created and appended. Positions,
// defaults and sizes are kept exactly, repeats and gaps included: stored files and queries
// depend on them.

#include "schema/catalogue.h"

namespace biz::schema {

// Describes the single wide table NowCommodity, returned as a view of static data that callers can
// read but not change. Field numbers do not follow position: T51 sits at 13, ahead of T53 at 17,
// so neither can be worked out from the other. T47 and T5 share position 1, T10 and T49 share 2,
// and 12 is not used, which means a row's index in the array differs from its position. T17 holds
// 10 characters here, against 50 in tables such as Jia1Gong1_All, so a longer value from there
// does not fit. T265, the last row, is the one number with a default of 0.
std::span<const FieldRow> snapshotFamily() {
    // clang-format off
    static constexpr FieldRow rows[] = {
        {"NowCommodity", "NoS",  dbLong,      4, kAutoNumber, "",       0, false, "", ""},
        {"NowCommodity", "T47",  dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"NowCommodity", "T5",   dbText,     50, kVariable,   "' '",    1, false, "", ""},
        {"NowCommodity", "T10",  dbText,     50, kVariable,   "",       2, false, "", ""},
        {"NowCommodity", "T49",  dbDate,      8, kFixed,      "",       2, false, "", ""},
        {"NowCommodity", "T17",  dbText,     10, kVariable,   "",       3, false, "", ""},
        {"NowCommodity", "T16",  dbText,     50, kVariable,   "",       4, false, "", ""},
        {"NowCommodity", "T23",  dbDouble,    8, kFixed,      "",       5, false, "", ""},
        {"NowCommodity", "T19",  dbDouble,    8, kFixed,      "",       6, false, "", ""},
        {"NowCommodity", "T15",  dbDouble,    8, kFixed,      "",       7, false, "", ""},
        {"NowCommodity", "T42",  dbDouble,    8, kFixed,      "",       8, false, "", ""},
        {"NowCommodity", "T52",  dbDouble,    8, kFixed,      "",       9, false, "", ""},
        {"NowCommodity", "T55",  dbDouble,    8, kFixed,      "",      10, false, "", ""},
        {"NowCommodity", "T57",  dbDouble,    8, kFixed,      "",      11, false, "", ""},
        {"NowCommodity", "T51",  dbDouble,    8, kFixed,      "",      13, false, "", ""},
        {"NowCommodity", "T70",  dbDouble,    8, kFixed,      "",      14, false, "", ""},
        {"NowCommodity", "T95",  dbDouble,    8, kFixed,      "",      15, false, "", ""},
        {"NowCommodity", "T96",  dbMemo,      0, kVariable,   "",      16, false, "", ""},
        {"NowCommodity", "T53",  dbDouble,    8, kFixed,      "",      17, false, "", ""},
        {"NowCommodity", "T54",  dbDouble,    8, kFixed,      "",      18, false, "", ""},
        {"NowCommodity", "T56",  dbDouble,    8, kFixed,      "",      19, false, "", ""},
        {"NowCommodity", "T58",  dbDouble,    8, kFixed,      "",      20, false, "", ""},
        {"NowCommodity", "T59",  dbDouble,    8, kFixed,      "",      21, false, "", ""},
        {"NowCommodity", "T60",  dbDouble,    8, kFixed,      "",      22, false, "", ""},
        {"NowCommodity", "T61",  dbDouble,    8, kFixed,      "",      23, false, "", ""},
        {"NowCommodity", "T71",  dbDouble,    8, kFixed,      "",      24, false, "", ""},
        {"NowCommodity", "T72",  dbDouble,    8, kFixed,      "",      25, false, "", ""},
        {"NowCommodity", "T73",  dbDouble,    8, kFixed,      "",      26, false, "", ""},
        {"NowCommodity", "T74",  dbDouble,    8, kFixed,      "",      27, false, "", ""},
        {"NowCommodity", "T75",  dbDouble,    8, kFixed,      "",      28, false, "", ""},
        {"NowCommodity", "T76",  dbDouble,    8, kFixed,      "",      29, false, "", ""},
        {"NowCommodity", "T94",  dbDouble,    8, kFixed,      "",      30, false, "", ""},
        {"NowCommodity", "T97",  dbText,    100, kVariable,   "",      31, false, "", ""},
        {"NowCommodity", "T99",  dbDouble,    8, kFixed,      "",      32, false, "", ""},
        {"NowCommodity", "T100", dbText,     50, kVariable,   "",      33, false, "", ""},
        {"NowCommodity", "T104", dbDouble,    8, kFixed,      "",      34, false, "", ""},
        {"NowCommodity", "T187", dbDate,      8, kFixed,      "",      35, false, "", ""},
        {"NowCommodity", "T188", dbDate,      8, kFixed,      "",      36, false, "", ""},
        {"NowCommodity", "T242", dbDouble,    8, kFixed,      "",      37, false, "", ""},
        {"NowCommodity", "T243", dbDouble,    8, kFixed,      "",      38, false, "", ""},
        {"NowCommodity", "T265", dbDouble,    8, kFixed,      "0",     39, false, "", ""},
    };
    // clang-format on
    return rows;
}

}  // namespace biz::schema
