/*
 * Starts the tasks that list master records, settle accounts or show the chart of accounts. Six
 * kinds are rows of one table run by StartMasterData; the other two have functions of their own.
 * Every start asks the gate first and returns false at once when it refuses. Property rows are
 * written to the temporary database under the current task's key and read from there into the bar,
 * so the key has to be set before them. The registered closures keep pointers to the session, the
 * record lists and the table's rows, which must outlive them.
 */
#include "masters/master_starters.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/doc_defaults.h"
#include "documents/document_session.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/pane_layout.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"

#include <QCoreApplication>
#include <QEvent>

namespace biz::masters {

using runtime::Variant;

namespace {


// Splits at each comma and trims nothing, so the lists are written without blanks. An empty text
// would give one empty code, not an empty list.
QStringList codes(const char* list) { return QString::fromUtf8(list).split(QLatin1Char(',')); }

// Whatever a row leaves unset keeps the default of MasterStarter: changing lines in the grid, for
// one, stays forbidden for all six kinds.
QList<MasterStarter> makeStarters() {
    using K = TaskKindId;
    QList<MasterStarter> rows;

    MasterStarter places;
    places.kind = K::StoragePlaces;
    places.propertyFields = codes("T22,T296,T5,T10,T99,T96");
    places.shownCount = 6;
    places.button0 = QStringLiteral("移库");
    places.currentCell = std::pair{1, 1};
    rows << places;

    MasterStarter traders;
    traders.kind = K::Traders;
    traders.propertyFields =
        codes("T31,T24,T310,T304,T25,T305,T311,T312,T306,T33,T307,T313,T308,T309,T26,T32,T314,T315,T316,T96");
    traders.shownCount = 20;
    traders.textBoxEditors = true;
    traders.currentCell = std::pair{0, 1};
    rows << traders;

    // Setting no field codes is what makes StartMasterData take the one-row bar, and having no
    // button0 leaves the first button disabled.
    MasterStarter departments;
    departments.kind = K::Departments;
    departments.allowAddNew = false;
    departments.allowDelete = true;
    departments.focusesBar = false;
    rows << departments;

    MasterStarter plans;
    plans.kind = K::QuotationPlans;
    plans.propertyFields = codes("T5,T10,T16,T17,T99,T54,T15,T19,T59,T58,T61,T60,T96,T49,T90,T92,T37");
    // The count ends at T96, the 13th of 17 codes; T49, T90, T92 and T37 behind it are the columns
    // saveQuotationPlan writes.
    plans.shownCount = 13;
    plans.allowAddNew = false;
    plans.allowDelete = true;
    plans.button0 = QStringLiteral("加入");
    plans.optionsEnabled = true;
    plans.numberLabel = true;
    plans.currentCell = std::pair{0, 1};
    plans.savesState = true;
    rows << plans;

    MasterStarter books;
    books.kind = K::AccountBooks;
    books.propertyFields = codes("T148,T145,T156,T155,T150,T146,T147,T149,T96,T191");
    books.shownCount = 10;
    // This field is also among the ten codes counted as shown: propertyRows fills its row with the
    // others and then sets its page to 0.
    books.hiddenField = field::targetBook;
    books.allowAddNew = false;
    books.allowDelete = true;
    books.button0 = QStringLiteral("加入");
    books.optionsEnabled = true;
    // Rows count from 0, so this is the second cell of the fourth row.
    books.currentCell = std::pair{3, 1};
    rows << books;

    MasterStarter projects;
    projects.kind = K::DecorationProjects;
    projects.propertyFields = codes("T145,T194,T195,T37,T96");
    projects.shownCount = 5;
    projects.allowAddNew = false;
    projects.allowDelete = true;
    projects.button0 = QStringLiteral("加入");
    projects.optionsEnabled = true;
    projects.numberLabel = true;
    projects.currentCell = std::pair{0, 1};
    projects.savesState = true;
    rows << projects;
    return rows;
}

// The kind made current through the gate, which asks the user's right also when the kind is
// current already; the panes placed for it when it was not. False (no kind current, nothing else
// changed) when the right is refused.
bool makeKindCurrent(DocumentSession& session, TaskKindId kind) {
    // Read before the gate, which changes the current kind; read after it, the test would always
    // hold and the panes would not be placed.
    const bool current = session.workspace().currentTask().kind == kind;
    if (!EnterTaskKind(session.workspace(), kind)) return false;
    if (current) return true;
    ApplyTaskLayout(session.workspace());
    // The panes take their places now, not at a later turn of the event loop, where their
    // resizing would move the bar's current cell again.
    MainWindowView& window = session.workspace().mainWindowView();
    if (window.isPresent()) {
        window.arrangePanes();
        // The null receiver delivers the pending layout requests of all objects of this thread,
        // while other posted events stay queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return true;
}

// Builds the layout table named by the task's key, then fills the bar from it. NewTask must have
// run, since the key is read here. StartSettlement calls this too, with a starter that is not in
// the table.
void propertyRows(DocumentSession& session, const MasterStarter& starter) {
    const QString key = session.workspace().currentTask().key;
    dao::DatabasePtr temp = session.data().tempDatabase();
    {
        dao::Transaction layout(*temp);
        ResetPropertyTable(*temp, key);
        FillPropertyTable(session.data(), key, starter.propertyFields, starter.shownCount, int(starter.propertyFields.size()));
        if (starter.textBoxEditors)
            temp->Execute(QStringLiteral("Update ") + dao::SqlName(key) + QStringLiteral(" Set OpenFang1Shi4 = 1"),
                          dao::dbFailOnError);
        // The row is found by its caption and has to exist already, so this follows
        // FillPropertyTable.
        if (!starter.hiddenField.isEmpty()) SetPropertyPage(*temp, key, FieldCaption(session.data(), starter.hiddenField), 0);
        layout.commit();
    }
    // The grid is filled by the path of the database file, not through the object written to
    // above, so the transaction is committed and its block closed first.
    FillPropertyGrid(session.data(), session.workspace().propertyBar().values(),
                     session.data().state().programFolder + QStringLiteral("Temp.mdb"), key);
}

void barAndGrid(DocumentSession& session, const MasterStarter& starter) {
    if (session.workspace().lineGridView().isPresent()) {
        LineGridState& grid = session.workspace().lineGridState();
        // Without a value the grid keeps the setting it had, whereas deleting and changing are set
        // at every start and so do not carry over from the kind before.
        if (starter.allowAddNew) grid.setAllowAddNew(*starter.allowAddNew);
        grid.setAllowDelete(starter.allowDelete);
        grid.setAllowUpdate(starter.allowUpdate);
    }
    session.workspace().mainWindowView().setTaskBarLabelEditManual();
    PropertyBar& bar = session.workspace().propertyBar();
    bar.setButtonCaption(0, starter.button0);
    bar.setButtonEnabled(0, !starter.button0.isEmpty());
    bar.setButtonCaption(1, QStringLiteral("退出"));
    bar.setButtonEnabled(1, true);
    bar.setOptionEnabled(0, starter.optionsEnabled);
    bar.setOptionEnabled(1, starter.optionsEnabled);
    if (starter.numberLabel)
        bar.setMessage(QStringLiteral("当前单据号: ") + runtime::Trim(session.workspace().currentTask().key));
}

void focusBar(DocumentSession& session) {
    if (session.workspace().propertyBarPaneView().isPresent() && session.workspace().propertyBarPaneView().paneShown())
        session.workspace().propertyBarPaneView().focusGrid();
}

void showFirstRecord(DocumentSession& session, RecordLists& lists) {
    lists.showRecord();
    TaskBarList& list = session.workspace().taskBarList();
    // The recorded key names the record the bar shows, which decides where the bar is written
    // back. With no row selected, as in an empty list, it is left alone.
    if (list.selectedRow() >= 0) list.setShownRecordKey(list.selectedKey());
}

}  // namespace

const QList<MasterStarter>& masterStarters() {
    // Built at the first call and kept unchanged to the program's end, so pointers to its rows, as
    // findMasterStarter returns them and the registered closures hold them, stay valid.
    static const QList<MasterStarter> rows = makeStarters();
    return rows;
}

// Null for a kind outside the table, such as Settlement or AccountDetail, which have their own
// start functions.
const MasterStarter* findMasterStarter(TaskKindId kind) {
    for (const MasterStarter& s : masterStarters())
        if (s.kind == kind) return &s;
    return nullptr;
}

// The order matters: the kind's own steps come before the list is filled, the key before the
// property rows, and those before the current cell, which needs rows to stand on. The first record
// is shown only when the bar is complete, and the focus comes last.
bool StartMasterData(DocumentSession& session, RecordLists& lists, const MasterStarter& starter) {
    if (!makeKindCurrent(session, starter.kind)) return false;
    // Every kind in masterStarters() needs a record kind, as the pointer is dereferenced below.
    const RecordKind* kind = findRecordKind(starter.kind);

    // The kind's own steps before its list.
    if (starter.kind == TaskKindId::Traders) {
        // The bar is written back only into a trader it showed: a key recorded by another list
        // (places and departments have keys of the same form) must not reach Ke4Shang1.
        session.workspace().taskBarList().setShownRecordKey(QString());
        // There is no condition, so the flag is cleared for the whole table at each start of the
        // traders.
        session.data().businessDatabase()->Execute(
            QStringLiteral("Update Shang1Pin3     Set Shang1Pin3.Visible = 0         "), dao::dbFailOnError);
    } else if (starter.kind == TaskKindId::AccountBooks) {
        lists.neighbours().buildSettlementList();
    }

    session.workspace().propertyBar().setText2(QString());
    lists.fillList(*kind);

    if (starter.propertyFields.isEmpty()) {
        // Departments: no key and no layout table; the bar is one row for the department's name.
        session.workspace().setCurrentTask(CurrentTask{starter.kind, QString()});
        // The bar needs one row before the text can be put into its cell 0, 0.
        session.workspace().propertyBar().values().setRows({PropertyRow{}});
        session.workspace().propertyBar().values().setText(0, 0, QStringLiteral("当前部门:"));
    } else {
        // Gives the task the key that propertyRows reads as the name of its table.
        NewTask(session.workspace());
        propertyRows(session, starter);
    }
    barAndGrid(session, starter);
    if (starter.currentCell) {
        PropertyValues& rows = session.workspace().propertyBar().values();
        // A cell beyond the rows is passed over: the books ask for row 3, so with three rows the
        // current cell stays where it was.
        if (rows.rowCount() > starter.currentCell->first) {
            rows.setCurrentRow(starter.currentCell->first);
            rows.setCurrentColumn(starter.currentCell->second);
        }
    }
    // Saved once the current cell is set and before showFirstRecord puts a record into the bar.
    if (starter.savesState) SaveRestoreTaskState(session.workspace(), TaskStateSync::Save);
    showFirstRecord(session, lists);
    // The defaults follow the first record, so that showing it does not overwrite them.
    if (starter.kind == TaskKindId::AccountBooks) FillDocumentDefaults(session.workspace());
    if (starter.focusesBar) focusBar(session);
    return true;
}

// Goes its own way instead of through StartMasterData because it has no record list to fill. The
// grid is bound to the journal, the bar takes search rows with starting values, and only then are
// the settlement list built and the task registered and saved.
bool StartSettlement(DocumentSession& session, RecordNeighbours& neighbours) {
    const TaskKindId kind = TaskKindId::Settlement;
    if (!makeKindCurrent(session, kind)) return false;
    if (session.workspace().lineGridView().isPresent()) session.workspace().lineGridState().setAllowAddNew(false);
    NewTask(session.workspace());
    QString fields;
    GetDisplayedFields(session.data(), kindName(kind), fields);
    // Without the settings' column list the journal's own columns are shown, so that the grid opens.
    if (runtime::Trim(fields).isEmpty()) fields = QStringLiteral("*");
    // The condition is there to select no line: the grid opens with the journal's columns and
    // stays empty.
    if (session.workspace().lineGridView().isPresent())
        session.workspace().lineGridView().bind(
            session.data().businessConnectionString(),
            QStringLiteral(" SELECT ") + fields + QStringLiteral(" FROM Jie2Suan4_Menu Where NoS < 0 "));
    // Only carries the codes to propertyRows. Its kind stays None, and as textBoxEditors and
    // hiddenField are unset, those two steps are skipped. Of the 18 codes the first nine, T157 to
    // T10, are counted as shown.
    MasterStarter rows;
    rows.propertyFields = codes("T157,T122,T47,T21,T37,T31,T24,T5,T10,T118,T119,T120,T121,T125,T124,T126,T127,T96");
    rows.shownCount = 9;
    propertyRows(session, rows);
    XGShu3Xing4Lan2(*session.data().tempDatabase(), session.workspace().currentTaskKey(), QStringLiteral("Name"),
                    FieldCaption(session.data(), field::documentNumber), QStringLiteral("RecordsetName"), QStringLiteral("Jie2Suan4_Menu"));
    PropertyBar& bar = session.workspace().propertyBar();
    if (bar.values().rowCount() > 0) {
        bar.values().setCurrentRow(0);
        bar.values().setCurrentColumn(1);
    }
    bar.setMessage(QStringLiteral("当前单据号: ") + runtime::Trim(session.workspace().currentTask().key));
    if (session.workspace().lineGridView().isPresent()) {
        session.workspace().lineGridState().setAllowAddNew(false);
        session.workspace().lineGridState().setAllowDelete(false);
        session.workspace().lineGridState().setAllowUpdate(false);
    }
    // The search button reads as the query kind is named.
    bar.setButtonCaption(0, kindName(TaskKindId::Query));
    bar.setButtonCaption(1, QStringLiteral("退出"));
    bar.setButtonEnabled(0, true);
    bar.setButtonEnabled(1, true);
    bar.setOptionEnabled(0, false);
    bar.setOptionEnabled(1, false);
    PropertyValues& values = bar.values();
    // The values are addressed by row caption, not by position, so propertyRows must have filled
    // the bar before. They are in place when buildSettlementList runs.
    values.setValue(Variant(QStringLiteral("开单日期")), runtime::Date());
    values.setValue(Variant(FieldCaption(session.data(), field::settlementListOrder)), Variant(QStringLiteral("按明细")));
    values.setValue(Variant(FieldCaption(session.data(), field::showSettled)), Variant(QStringLiteral("不显示")));
    values.setValue(Variant(QStringLiteral("结算金额")), Variant(QStringLiteral("0")));
    neighbours.buildSettlementList();
    // Registering comes first, so that the list read next can hold this task.
    SyncTaskList(session.workspace(), TaskListSync::Register);
    SyncTaskList(session.workspace(), TaskListSync::Read);
    SaveRestoreTaskState(session.workspace(), TaskStateSync::Save);
    focusBar(session);
    return true;
}

// Calls the gate directly and not makeKindCurrent, so the panes are set and the tree is loaded
// again even when the kind is current already. No key is made and no property rows are filled.
bool StartAccountDetail(DocumentSession& session, RecordNeighbours& neighbours) {
    if (!EnterTaskKind(session.workspace(), TaskKindId::AccountDetail)) return false;
    MainWindowView& window = session.workspace().mainWindowView();
    // Pane 3 is not touched here.
    for (int pane : {1, 2, 4, 5}) window.setPaneVisible(pane, false);
    window.setPaneVisible(6, true);
    session.workspace().propertyBar().setOptionEnabled(0, false);
    session.workspace().propertyBar().setOptionEnabled(1, false);
    neighbours.loadAccountTree();
    ApplyTaskLayout(session.workspace());
    return true;
}

void registerMasterStarters(DocumentSession& session, RecordLists& lists) {
    DocumentSession* s = &session;
    RecordLists* l = &lists;
    for (const MasterStarter& starter : masterStarters()) {
        // The loop variable is a reference, so this is the address of the row in the static list;
        // a copy's address would dangle after the turn.
        const MasterStarter* row = &starter;
        // The closure uses the captured session and not its argument, and drops the result, so a
        // refused right is not reported to the caller.
        session.workspace().taskStarters().insert(int(starter.kind), [s, l, row](WorkspaceSession&) { StartMasterData(*s, *l, *row); });
    }
    session.workspace().taskStarters().insert(int(TaskKindId::Settlement), [s, l](WorkspaceSession&) { StartSettlement(*s, l->neighbours()); });
    session.workspace().taskStarters().insert(int(TaskKindId::AccountDetail), [s, l](WorkspaceSession&) { StartAccountDetail(*s, l->neighbours()); });
}

}  // namespace biz::masters
