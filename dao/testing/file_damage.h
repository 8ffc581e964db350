#pragma once
// Damage done on purpose to a closed database file, for the tests of repair: the kinds of harm
// that a crash, a bad disk or a copy cut short leave behind.

#include <QString>

namespace dao::testing {

enum class Damage {
    IndexOutOfStep,   // one entry of the table's first index no longer matches its row
    PageOverwritten,  // a page of the table's rows in the middle of the table is overwritten
    FileCutShort,     // the file ends before the table's last page of rows
    TornPages,        // two pages in the middle of the table written in part: the cells of the first
                      // page's last rows read as zeros, the page after it as garbage
    CutInsidePage,    // the file ends in the middle of a page of the table's rows in the middle of
                      // the table, between two rows' cells: the rows of the cells past it are lost
};

// Does the damage to the file (no connection may have it open) and gives the number of rows of
// `table` that can no longer be read.
int damageDatabase(const QString& path, Damage damage, const QString& table);

}  // namespace dao::testing
