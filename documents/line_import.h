#pragma once
// The import of the option panel "引入": every line of a stored quotation plan or sales order
// copied into the working table of the document being entered, by one mapping table from the
// source and the target kind to the value of each target field.
//
// The copy is one transaction: every line of the source or none. The lines go to the working
// table itself, so a line grid that shows fewer fields loses none of them; the grid is read again
// once at the end.

#include "runtime/variant.h"
#include "workspace/task_kinds.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace biz {

class DataSession;
class WorkspaceSession;

enum class ImportSource { Quotation, SalesOrder };

// Where one target field's value comes from.
struct ImportField {
    enum class From { Line, Goods, Place, Constant, Formula };
    QString target;
    From from = From::Line;
    QString source;         // Line, Goods: the field read
    QString constant;       // Constant
    // Formula: the value from the source line's fields (Null when an operand is Null).
    std::function<runtime::Variant(const std::function<runtime::Variant(const QString&)>& line)> formula;
};

struct ImportMapping {
    ImportSource source;
    TaskKindId target;
    bool readsGoods = false;  // a goods record is read for each line (by the line's T5)
    QList<ImportField> fields;
};

// One row per accepted pair of source and target kind.
const QList<ImportMapping>& importMappings();
const ImportMapping* findImportMapping(ImportSource source, TaskKindId target);

// The selector's list: quotation numbers (T143 of Biao4Jia4Dan1) for 0, contract numbers (T196
// of XiaoShouDingDan) for 2, in table order, Null skipped; nothing for 1.
QStringList importSelectorItems(const DataSession& data, int index);

// The panel as the import sees it: three selectors.
class ImportPanel {
public:
    virtual ~ImportPanel() = default;
    virtual QString selectorText(int index) const = 0;
    // Sets the text without raising the selector's change event.
    virtual void setSelectorText(int index, const QString& text) = 0;
    virtual void setSelectorItems(int index, const QStringList& items) = 0;
};

// A selector got the focus: its list rebuilt and its text emptied, the others' texts emptied.
void Combo3_GotFocus(const DataSession& data, ImportPanel& panel, int index);
// A selector's text changed: the others are emptied.
void Combo3_Change(ImportPanel& panel, int index);
// "确 定": imports the chosen source into the current task; the selectors are emptied after
// every press.
void Command3_Click(WorkspaceSession& workspace, ImportPanel& panel);

// The import itself, for the chosen selector and its text, into the workspace's line grid.
// Refusals beep and say why in the message line; then nothing is appended. True when lines were
// appended (or the source had none).
bool ImportDocumentLines(WorkspaceSession& workspace, ImportSource source, const QString& number);

}  // namespace biz
