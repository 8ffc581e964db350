/*
 * Ties an edit to the row the line grid stood on when the bar was loaded. The remembered line is
 * checked at each read, not dropped, so it is hidden under another task or source and found again
 * on return.
 */
#include "documents/edited_line.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

namespace biz {

void EditedLineMemory::remember() {
    // Forgetting first means that each early return below leaves nothing remembered, never the
    // line of a previous load.
    forget();
    dao::AdoData& data = workspace_.lineGridState().data();
    dao::AdoRecordset* rs = data.Recordset();
    if (!rs->IsOpen()) return;
    dao::Recordset* rows = rs->daoRecordset();
    if (!rows || rows->Eof() || rows->Bof()) return;
    EditedLine line{workspace_.currentTask().key, data.RecordSource(), rows->Bookmark(), runtime::Variant::null()};
    for (const QString& f : rs->FieldNames())
        if (f.compare(QStringLiteral("NoS"), Qt::CaseInsensitive) == 0) line.nos = rs->Value(f);
    line_ = line;
}

const EditedLine* EditedLineMemory::current() const {
    if (!line_ || line_->taskKey != workspace_.currentTask().key ||
        line_->recordSource != workspace_.lineGridState().data().RecordSource())
        return nullptr;
    return &*line_;
}

}  // namespace biz
