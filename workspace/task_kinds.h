#pragma once
// The catalogue of task kinds: for each kind the form of its keys, the prefix and header table of
// a numbered kind, the fixed key of a master-data kind, and the line-number columns its working
// table gets. One table, read by NewTask, the task list, the working tables, the starters and
// the tests; kinds are compared as exact strings.

#include <QList>
#include <QString>

namespace biz {

enum class TaskKeyForm {
    Numbered,  // prefix + eight digits, reserved by a row of the header table
    Fixed,     // one table name for every task of the kind
    Empty,     // the key stays empty (部门维护)
    Kept,      // takes no key of its own: whatever key is current stays (科目明细)
};

// The line-number columns appended after the code columns of a working table.
enum class LineNumbering {
    None,
    Sequence,           // No_S Long auto-increment
    SourceAndSequence,  // No_S Long default 0 (the source line), then No_S1 Long auto-increment
};

struct TaskKind {
    QString name;           // "购进制单"
    TaskKeyForm keyForm = TaskKeyForm::Numbered;
    QString prefix;         // Numbered: "JHD"
    QString headerTable;    // Numbered: the table that holds the reserved row, "Go4Jin4Dan1Ju4"
    QString numberField;    // Numbered: its text column holding the key, "T102"
    QString fixedKey;       // Fixed: "Ke4Shang1Wei2Hu4"
    LineNumbering lineNumbering = LineNumbering::None;
    bool masterData = false;  // never in WorkStatus; the task bar lists the kind's records instead
};

// Every kind, numbered kinds first, in a fixed order.
const QList<TaskKind>& taskKinds();
// The kind of that exact name; nullptr for any other text (also for "").
const TaskKind* findTaskKind(const QString& name);

// 货位维护, 交易商维护, 部门维护, 报价方案, 帐簿维护 and 装饰工程单.
bool isMasterDataKind(const QString& name);
// A kind whose keys are numbered and reserved in a header table (it gets a WorkStatus row).
bool isNumberedKind(const QString& name);

// The numbered key: the prefix followed by the last eight characters of "00000000" joined with
// the number ("JHD", 1 -> "JHD00000001").
QString numberedKey(const QString& prefix, qint64 number);

}  // namespace biz
