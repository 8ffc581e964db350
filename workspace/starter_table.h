#pragma once
// What each document and record kind puts into a new task: the columns of its working table, its
// property rows and how many of them show at once, the goods-class tree, the rows its bar shows
// read-only, the line grid's permissions, the caption of the bar's second button and the order in
// which the closing steps of a start run. One row per kind; the starter sequence
// (starters_documents.h) reads nothing else, so a kind differs from another only where its row
// says so.
//
// The key prefix and header table of each kind are in the catalogue of task kinds (task_kinds.h).

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

// The steps that follow the listing of the property rows. Most kinds run them as
// CurrentCell, NumberLabel, GridPermissions, Buttons, Options, TaskList, SaveState, Focus;
// a kind's row lists its own order and leaves out what it does not do.
enum class StarterStep {
    CurrentCell,           // the property grid's current cell: row 0, column 1
    CurrentCellIfShown,    // the same, only while the property bar is visible
    NumberLabel,           // the bar's label: "当前单据号: " and the key
    GridPermissions,       // the line grid's permissions of the kind
    Buttons,               // both bar buttons enabled, captioned "加入" and the kind's second caption
    Options,               // both mode options enabled, their selection kept
    TaskList,              // the task registered in the task list and the task bar relisted
    SaveState,             // the task's window state saved
    Focus,                 // the property grid focused, while the property bar is visible
    RecordCursor,          // record kinds: the bar's current cell on the row the record starts with
    RecordDefaults,        // record kinds: the bar's default values
};

// What a record kind writes into the bar once its start is done.
enum class RecordDefaults {
    None,
    DateAndTime,       // the record date (mm-dd-yyyy) and time (hh:mm:ss) rows, by caption
    DocumentDefaults,  // FillDocumentDefaults
};

struct StarterKind {
    QString kind;          // "购进制单"
    QString operation;     // the starter's name, "StartPurchaseDocument"
    int functionNumber = 0;  // the function-panel button that starts it

    // The working table's columns, in order (blank codes give no column).
    QStringList lineFields;
    // When not empty, the columns come from the settings instead: the codes listed in the first
    // SysInIs row of this Name (any section), followed by the kind's own number field.
    QString lineFieldsSetting;

    // The property rows in order; the first `shownCount` are shown at once, the others held back.
    QStringList propertyFields;
    int shownCount = 0;

    // The tree pane lists the goods classes.
    bool goodsClassTree = false;
    // Before the grid is bound: while the line grid is visible, it shows the empty placeholder
    // table first.
    bool placeholderBinding = false;
    // Applied to the task's property-layout table once its rows are written: the rest of the
    // statement "Update <key>" (makes the named rows read-only in the bar). Empty for none.
    QString readOnlyUpdate;

    // The line grid's permissions after the start; new lines are never added in the grid.
    bool allowDelete = true;
    bool allowUpdate = true;

    QString secondButton = QStringLiteral("提交");
    QList<StarterStep> closingSteps;

    // Record kinds: the code of the property whose (last) row the cursor goes to; empty: row 1.
    QString recordCursorCode;
    RecordDefaults recordDefaults = RecordDefaults::None;
};

// Every kind with a document or record starter, in the order of the function numbers' owners:
// purchase and stock kinds first, then sales and the service records.
const QList<StarterKind>& starterKinds();
// The row of the kind of that exact name; nullptr for any other.
const StarterKind* findStarterKind(const QString& kind);

// The closing order most kinds use.
const QList<StarterStep>& standardClosingSteps();

}  // namespace biz
