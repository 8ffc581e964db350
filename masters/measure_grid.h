#pragma once
// The measure grid: an editable grid of one goods item's units with their quantity
// (T99), float value (T98) and remark (T96), edited directly in its cells. Its set-up lists the
// units of the goods item the property bar shows, adding an empty unit row when the item has
// none, so that the grid has a row to fill in. A row typed into the grid's new-record row takes
// the goods item's code and name, so that it stays listed under the item.
//
// The window shows the data source held here; the goods code and name columns of the record
// source are the window's to hide (kHiddenFields).

#include "dao/adodata.h"
#include "schema/field_codes.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace biz {

class WorkspaceSession;

class MeasureGrid : public QObject {
    Q_OBJECT
public:
    explicit MeasureGrid(WorkspaceSession& session);
    ~MeasureGrid() override;

    // The fields of the record source the grid does not show.
    static QStringList hiddenFields() { return {field::goodsCode, field::goodsName}; }

    // Lists the units of the bar's goods item, while the current task is one of the goods kinds
    // that keep a units grid and the bar stands on its 计量规格 row. False when the
    // bar's goods code or name is missing: the message is shown and the window is to be hidden.
    bool setUp();
    // Whether the set-up made the grid editable (rows added, changed and deleted in place).
    bool editable() const { return editable_; }
    // "刷新": the rows read again, the current row kept; errors pass unseen.
    void refresh();
    dao::AdoData& data() { return data_; }
    QString goodsCode() const { return code_; }
    WorkspaceSession& session() { return session_; }

Q_SIGNALS:
    // The data source was bound anew or read again: its columns want their captions.
    void bound();
    void hideRequested();

private:
    void stampNewRow();

    WorkspaceSession& session_;
    dao::AdoData data_;
    bool editable_ = false;
    bool stamping_ = false;
    QString code_, name_;
};

}  // namespace biz
