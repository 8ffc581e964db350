#pragma once
// A line of the line grid dropped on a record of the task bar, in the three master-data tasks
// whose kind says what a drop does (TaskKind::taskBarDrop): on another storage place it arms the
// number pad for that place, on another trader it adds the goods to the trader's goods, on
// another department it adds the staff member to the department. The record the bar shows is
// the value of the bar's first row; the dragged line is the line grid's current line. Every
// refusal beeps and says why in the message line. The task bar's list hands the drop over and
// does what the result asks of it.

#include <QString>
#include <optional>

namespace biz {

class DocumentSession;

// What a line of the line grid carries while it is dragged: the line itself is the grid's
// current line.
inline const QString kGridLineMimeType = QStringLiteral("application/x-tradedesk-grid-line");

// The task-bar item under the drop point.
struct DropTarget {
    QString key;
    QString text;
};

struct DropResult {
    // The list's drop highlight removed.
    bool clearHighlight = false;
    // The number pad shown for this goods code (already armed).
    std::optional<QString> padGoodsCode;
};

// TaskBarPane.ListView1_DragDrop for the current task's kind; `target` empty for a drop beside the
// items. Database errors: busy ones retried after their message, any other shows
// "Menu.bjfadel   " and its number and ends the program.
DropResult DropLineOnTaskBar(DocumentSession& docs, const std::optional<DropTarget>& target);

}  // namespace biz
