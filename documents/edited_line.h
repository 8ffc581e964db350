#pragma once
// The line of the line grid that the property bar was loaded from, remembered so that an edit
// writes to that line wherever the grid's cursor went meanwhile. The session's document part
// holds it (documents/document_session.h).

#include "runtime/variant.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace biz {

class WorkspaceSession;

// The line the bar was loaded from: the task and record source the line grid showed, the row's
// identity in its table and, when the source has one, its NoS.
struct EditedLine {
    QString taskKey;
    QString recordSource;
    QByteArray rowKey;
    runtime::Variant nos;
};

// What the session remembers: at most one line, of the workspace's line grid and current task.
class EditedLineMemory {
public:
    explicit EditedLineMemory(WorkspaceSession& workspace) : workspace_(workspace) {}
    // Remembers the line grid's current line as the one the bar holds (LoadLineIntoProperties
    // runs it); without a current line nothing is remembered.
    void remember();
    void forget() { line_.reset(); }
    // The remembered line while it belongs to the current task and the grid's record source;
    // nullptr otherwise.
    const EditedLine* current() const;

private:
    WorkspaceSession& workspace_;
    std::optional<EditedLine> line_;
};


// What the user is told when the remembered line went or there is none.
inline const QString kEditedLineGone = QStringLiteral("要修改的记录已被删除，没有写入任何内容。");
inline const QString kNoEditedLine = QStringLiteral("没有选定要修改的记录：请在明细中选择记录后再选“编辑”。");

}  // namespace biz
