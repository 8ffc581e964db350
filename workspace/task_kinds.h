#pragma once
// The registry of task kinds: one descriptor per kind, holding everything the program knows of
// the kind — the form of its keys (the prefix and header table of a numbered kind, the fixed key
// of a master-data kind), the line-number columns of its working table, its starter row, its
// field check, its record menu on the task bar, the captions of the property bar's tabs, the
// rows it may leave empty, how its list rows and value cells behave, and its flags.
//
// In code a kind is named by its TaskKindId. Its Chinese name is the text shown to the user and
// stored in the databases (WorkStatus, the rights, the pane layouts, the settings); a name read
// back from a database or from the current task is turned into its descriptor with
// findTaskKind. Logic asks the descriptor (a flag, a table, `is`); it never compares a kind's
// name with a literal.

#include "workspace/task_kind_id.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

struct AddSubmitKind;

enum class TaskKeyForm {
    Numbered,  // prefix + eight digits, reserved by a row of the header table
    Fixed,     // one table name for every task of the kind
    Empty,     // the key stays empty (部门维护)
    Kept,      // takes no key of its own: whatever key is current stays (科目明细)
    None,      // never started here: asking it for a key is a fault
};

// The line-number columns appended after the code columns of a working table.
enum class LineNumbering {
    None,
    Sequence,           // No_S Long auto-increment
    SourceAndSequence,  // No_S Long default 0 (the source line), then No_S1 Long auto-increment
};

// The steps that follow the listing of the property rows in a start. Most kinds run them as
// CurrentCell, NumberLabel, GridPermissions, Buttons, Options, TaskList, SaveState, Focus;
// a kind's starter row lists its own order and leaves out what it does not do.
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

// What a document or record kind puts into a new task: the columns of its working table, its
// property rows and how many of them show at once, the goods-class tree, the rows its bar shows
// read-only, the line grid's permissions, the caption of the bar's second button and the order
// in which the closing steps of a start run. The starter sequence (starters_documents.h) reads
// nothing else, so a kind differs from another only where its row says so.
struct StarterKind {
    TaskKindId kind = TaskKindId::None;

    // The working table's columns, in order (blank codes give no column).
    QStringList lineFields;
    // When not empty, the columns come from the settings instead: the codes listed in the first
    // SysInIs row of this Name (any section), followed by the kind's own number field.
    QString lineFieldsSetting;

    // The property rows in order; the first `shownCount` are shown at once, the others held back.
    QStringList propertyFields;
    int shownCount = 0;

    // The tree pane lists the goods classes (at the start and when the task is taken up again).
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

// The closing order most kinds use.
const QList<StarterStep>& standardClosingSteps();

// What a click on a value cell of the property bar does, by the row's field code: the codes the
// click passes over, the codes that list the goods' units, that open the goods-units dialog, that
// open the account tree; any other code opens the row's editor. `noEditing`: no editing in the bar.
struct ValueClickRules {
    bool noEditing = false;
    QStringList passOver;
    QStringList unitList;
    QStringList unitsDialog;
    QStringList accountTree;
};

// The menu the task bar opens with the right button over a record of a master-data kind.
struct RecordMenu {
    QString name;     // Huo4Wei4, Ke4Shang1, ...; empty: the kind has none
    QString caption;  // 货位管理
    QStringList items;
};

// A row a document of the kind may leave empty when it is written, and the text that stands in
// for the empty value.
struct OptionalRow {
    QString code;
    QString placeholder;
    bool operator==(const OptionalRow&) const = default;
};

// What a line of the line grid dropped on another record of the task bar does.
enum class TaskBarDrop {
    None,              // the grid's columns captioned again, nothing else
    StockTransfer,     // the number pad moves the goods to the place dropped on
    TraderGoods,       // the goods added to the trader dropped on
    DepartmentMember,  // the staff member added to the department dropped on
};

// How closing the current task treats a kind.
enum class ClosingFamily {
    None,           // no branch: closing runs the tail only
    Document,       // required-property check, empty-document check, posting, starter
    ServiceRecord,  // the same without the required-property check
    Steps,          // master data, settlement, query, account detail: the kind's close steps
};

// One step of the close of a task that is no document, in the order the kind lists them.
enum class CloseStep {
    DeleteTask,         // DeleteTask(key, kind): working table, reserved row, list row
    HidePanes,          // property bar, task bar, display pane, line grid and tree hidden
    SaveTrader,         // the trader the bar shows written into Ke4Shang1
    ReleaseLineGrid,    // the line grid bound to the empty placeholder table
    DropLayoutTable,    // the key's property-layout table in Temp.mdb dropped
    SaveTaskState,      // SaveRestoreTaskState(Save)
    ClearTask,          // the current key, then the current kind, emptied
    ClearRecordKey,     // the bar's hidden record key (Text2) emptied
    ListTasks,          // SyncTaskList(Read)
    ResetWorkspace,     // ResetWorkspace()
    HideDisplayResult,  // the display pane's result frame hidden
};

// How a posting sets the average cost T54 of a line's goods. With S the goods' stock over all
// places before the line, q the line's quantity and p its price: (T54 * S + p * q) / (S + q).
enum class CostRule {
    None,
    // Every goods row averages; the stored cost is the absolute value. A new goods row takes p.
    AbsoluteAverage,
    // Only this workstation's completed goods rows (T59 <> 0, DeleteKey = StationKey) average,
    // signed; any other row takes p as its cost (without a price it keeps its cost).
    StationCompletedAverage,
    // Every goods row averages, signed. A new goods row takes p.
    SignedAverage,
};

// What a document kind's posting does with its lines, in the steps every stock-moving posting
// shares: header written (and read back), number stamped, per line the goods cost, the place's
// stock, the goods record rewritten and a snapshot, the lines copied into the line table, the
// working table dropped.
// How a line's quantity, entered in the line's unit T17, becomes the base quantity moved in stock.
// A factor that is a message (a formula that cannot be worked out, a unit without a row where
// one is needed) refuses the document before anything is written.
enum class UnitConversion {
    None,               // the quantity as entered
    WhenUnitRow,        // times the unit's factor when the goods has a row for T17 as entered
    WhenTrimmedUnitRow, // the same with T17 trimmed
    Always,             // times the factor of T17 always: a unit without a row refuses
};

// How a line changes the stock of its place.
enum class StockStep {
    None,        // no stock moves: the document is only filed
    Quantity,    // sign × the quantity field, in base units
    LossGain,    // a loss T159 above 0 lowers, else a gain T160 above 0 raises, else nothing
    Count,       // the place holds the counted T165 from now on
    // T99 × the header's product count (拆装): the components gain on 拆散 and lose on 组装,
    // then the product at the header's place moves the other way
    Components,
};

// Rows of the line table that an earlier posting of the same record left, brought up to date by
// each new line before it is appended: every row whose `keyField` equals the line's takes the
// line's `fields`. No key field: none.
struct EarlierRowsUpdate {
    QString keyField;
    QStringList fields;
};

// A return of lines of posted vouchers of another kind. A line tied to a source line (the
// voucher's number in the source kind's number field, the line's number in No_S) returns, together
// with the returns of the kind already posted against that source line, at most the source line's
// `sourceQuantityField`; the quantity returned is the posting's quantity field as entered. No
// source: no limit.
struct ReturnLimit {
    TaskKindId source = TaskKindId::None;
    QString sourceQuantityField;  // "T70"
    QString message;              // what the refusal says of a line that returns too much
};

struct PostingKind {
    QString lineTable;              // "Go4Jin4Dan1Ju4_All"
    bool writesHeader = true;       // the property bar written into the reserved header row
    bool readBackTaxKind = false;   // the header's tax kind T101 read back after the header write
    QString stampFilter;            // the lines that get the number; empty: all
    StockStep stock = StockStep::Quantity;
    QString quantityField;          // the stock moved per line: "T70"
    int sign = 1;                   // +1 raises the stock, -1 lowers it
    UnitConversion units = UnitConversion::None;
    bool trimPlace = true;          // the line's place name trimmed before it is looked up
    bool addWhenZero = true;        // a place without the goods gets a row also for a 0 quantity
    CostRule cost = CostRule::None;
    QString priceField;             // the line's price for the cost; empty: by the tax kind
    QStringList rewriteFields;      // the line's fields copied into the goods row, in order
    // The rewrite reaches every goods row of the code, and an empty number leaves its field.
    bool rewriteEveryGoodsRow = false;
    bool snapshot = true;           // a goods snapshot per line
    EarlierRowsUpdate earlierRows;
    ReturnLimit returnLimit;
    QString copyFilter;             // the lines copied into the line table; empty: all
    bool workListRows = false;      // one settlement work-list row per line
    // After the commit, also after an empty record was discarded: the monthly attendance posting.
    bool postsAttendance = false;
    // The current task is cleared before the next document starts, so that its start checks the
    // right again.
    bool clearsTaskBeforeNext = false;
};

// Which tree the tree pane holds for a kind's picks and popups: the goods classes (goods-entry
// kinds) or the chart of accounts (the account kinds); most kinds have none.
enum class KindTree {
    None,
    GoodsClasses,
    Accounts,
};

struct TaskKind {
    TaskKindId id = TaskKindId::None;
    QString name;  // "购进制单": shown and stored
    TaskKeyForm keyForm = TaskKeyForm::None;
    QString prefix;       // Numbered: "JHD"
    QString headerTable;  // Numbered: the table that holds the reserved row, "Go4Jin4Dan1Ju4"
    QString numberField;  // Numbered: its text column holding the key, "T102"
    QString fixedKey;     // Fixed: "Ke4Shang1Wei2Hu4"
    LineNumbering lineNumbering = LineNumbering::None;

    // Never in WorkStatus; the task bar lists the kind's records instead.
    bool masterData = false;
    // The prologue of a function closes a task of the kind rather than parking it.
    bool closedOnLeaving = false;
    // While the kind is current the task bar holds its records: a double click switches no task.
    bool taskBarRecords = false;
    // A task of the kind has a working table of its own (the settlement has none).
    bool hasWorkTable = true;
    // Deleting a task of the kind leaves its reserved header row (a query's register row stays).
    bool keepsHeaderRow = false;
    // Leaving it asks nothing: the task stays in the list (the settlement and the query).
    bool keptOnLeaving = false;
    // When the task is taken up again, the line grid shows the settlement list.
    bool showsSettlementList = false;
    // The tree its picks, right button and space key work on.
    KindTree tree = KindTree::None;

    // The captions of the property bar's three tabs.
    QStringList tabCaptions;
    // The field check's procedure ("JYSub_20"); empty when the kind has none.
    QString fieldCheck;
    ValueClickRules clicks;
    RecordMenu recordMenu;
    TaskBarDrop taskBarDrop = TaskBarDrop::None;
    // The rows its documents may leave empty, in the order they are tested.
    QList<OptionalRow> optionalRows;
    // The list rows that take another source: 商品名称 lists only goods with a row in the row's
    // table; 促销员 lists staff names; 计量单位 lists the units of the bar's goods.
    bool goodsNameList = false;
    bool promoterList = false;
    bool goodsUnitList = false;

    // The kind's starter row; nullptr for a kind without a document or record starter.
    const StarterKind* starter = nullptr;
    // What the property bar's "加入" and "提交" do for the kind (workspace/add_submit_kinds.h);
    // nullptr: nothing.
    const AddSubmitKind* addSubmit = nullptr;

    // Closing a task of the kind: its family, the steps of a kind that is no document, the
    // posting of a document kind (nullptr: its posting is not in this build), and whether the
    // print options are offered for it (its print switch 打印开关/<kind> counts).
    ClosingFamily closing = ClosingFamily::None;
    QList<CloseStep> closeSteps;
    const PostingKind* posting = nullptr;
    bool printOptions = false;

    // Printing a posted document: the title line its printout starts with ("批发单据 "); empty
    // for a kind whose documents are not printed. The printout reads the header table and its
    // line table (the header table's name followed by "_All"), both by the number field.
    QString printTitle;
    // The other two option panels of the property bar the kind offers beside the print options:
    // the reader settings and the import.
    bool readerPanel = false;
    bool importPanel = false;

    bool printsDocuments() const { return !printTitle.isEmpty(); }
    // The table printed as the document's lines.
    QString printLineTable() const { return headerTable + QStringLiteral("_All"); }

    bool is(TaskKindId other) const { return id == other; }
    bool isNumbered() const { return keyForm == TaskKeyForm::Numbered; }
    // The right a user's group must hold to work in a task of the kind: the function of that
    // name in the rights list (every query task asks 查询, its kind's name).
    const QString& right() const { return name; }
};

// Every kind, in the registry's order: numbered kinds first, then the master-data kinds, the
// kinds without keys and those never started here.
const QList<TaskKind>& taskKinds();
// The descriptor of a kind (the None descriptor for TaskKindId::None).
const TaskKind& taskKind(TaskKindId id);
// The descriptor of the kind of that exact name; nullptr for any other text (also for "").
const TaskKind* findTaskKind(const QString& name);
// The descriptor of the kind of that exact name; the None descriptor for any other text, which
// then behaves as no kind at all.
const TaskKind& taskKindNamed(const QString& name);
// The id of the kind of that exact name; TaskKindId::None for any other text.
TaskKindId taskKindId(const QString& name);
// The kind's name as shown and stored; "" for TaskKindId::None.
QString kindName(TaskKindId id);
// Whether `name` is exactly the name of that kind.
bool isKind(const QString& name, TaskKindId id);

// The starter rows of every kind that has one, in the order of the function numbers' owners:
// purchase and stock kinds first, then sales and the service records.
const QList<StarterKind>& starterKinds();
// The starter row of a kind; nullptr when it has none.
const StarterKind* findStarterKind(TaskKindId id);

// The numbered key: the prefix followed by the last eight characters of "00000000" joined with
// the number ("JHD", 1 -> "JHD00000001").
QString numberedKey(const QString& prefix, qint64 number);

}  // namespace biz
