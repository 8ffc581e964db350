#pragma once
// What a field check needs of the property bar beyond its state. The rows, the current row and
// the message line are the bar's state (PropertyBar, PropertyValues) and the checks read and
// write them there; the editor that committed the edit and the grid's focus belong to the bar's
// window, which implements FieldCheckEditor. Tests script it without a window.

#include "documents/check_result.h"
#include "workspace/property_bar.h"

#include <QString>

namespace dao {
class Database;
}

namespace biz {

class FieldCheckEditor {
public:
    virtual ~FieldCheckEditor() = default;
    // The text of the editor that committed the edit: the list editor's after a list edit, the
    // text editor's otherwise. After a commit it holds the value written into the row.
    virtual QString editorText() const = 0;
    // The list editor as it was filled when the edited row's editor opened: whether it offered
    // any item, and whether `value` is one of its items, exactly.
    virtual bool listHasItems() const = 0;
    virtual bool listOffers(const QString& value) const = 0;
    // Gives the bar's grid the focus (after a confirmation box).
    virtual void focusGrid() = 0;
};

// The list-membership test: accepted when the current row's value equals one of the list items
// exactly, refused when it equals none; `emptyList` when the list offered nothing.
CheckVerdict listTest(const PropertyValues& rows, const FieldCheckEditor& editor, CheckVerdict emptyList);

// The list source of a row (RecordsetName of the layout row of that caption in the layout table
// of the task `taskKey`, in the station's Temp.mdb `temp`) into `source`;
// `source` keeps what it held when no layout row has the caption.
void readListSource(dao::Database& temp, const QString& taskKey, const QString& caption, QString& source);
// Makes `table` the list source of the row of that caption; no layout row, no change.
void setListSource(dao::Database& temp, const QString& taskKey, const QString& caption, const QString& table);

}  // namespace biz
