#pragma once
// The master-data record lists of the task bar: storage places, traders, departments, quotation
// plans, account books and decoration projects. While one of these kinds is current the task
// bar lists its records; the commands of its record menu add and delete records, and a click
// shows the selected record in the property bar and the line grid.
//
// The six kinds differ only where their row in recordKinds() says so (where the list comes from,
// key and text, the placeholder a new record is stored under and the refusal of a second one,
// how a new record is numbered, the table each record owns, how a deletion is guarded and
// confirmed, and how the record is shown); adding, deleting, listing and showing are written
// once, here. Each add and each delete is one transaction: a record, its number and its own
// table come and go together, or nothing changes.

#include "dao/dao.h"
#include "workspace/task_kind_id.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

class DocumentSession;

namespace masters {

// How a new record gets the number in its key.
enum class RecordNumbering {
    None,           // not added through the list (account books: through their dialog)
    LargestPlusOne, // "ID" and one more than the largest number any key holds (storage places)
    AutoNumber,     // "ID" and the new row's NoS (traders, departments)
    SmallestFree,   // prefix and eight digits of the smallest number no key uses (plans, projects)
};

// What a click shows of a record.
enum class RecordView {
    PlaceStock,         // the place's stock joined with the goods, zero-stock rows removed first
    TraderGoods,        // the trader's fields in the bar, its goods in the grid
    DepartmentMembers,  // the department's name in the bar's one row, its staff in the grid
    PlanLines,          // the plan's lines; the bar in new-line mode
    BookEntries,        // the book's entries in entry order; its balances recomputed first
    ProjectEntries,     // the project's entries; the bar in new-line mode
};

// What a deletion asks and refuses before it deletes.
enum class DeleteGuard {
    EmptyOwnTable,  // the record's own table must hold no row (places, departments)
    NoEntries,      // the entry table must hold no row of the key (projects)
    None,
};

struct RecordKind {
    TaskKindId kind = TaskKindId::None;
    QString menu;        // the record menu's name: Huo4Wei4, Ke4Shang1, ...
    QString table;       // the master table
    QString keyField;    // the field whose value (with keySuffix) is the item's key
    QString keySuffix;   // "ID" for the books, whose key is the name followed by "ID"
    QString textField;   // the item's text
    bool trimText = false;

    // Adding.
    QString addItem;               // the menu item that adds ("增加货位"); empty: none
    QString placeholder;           // the name a new record is stored under
    QList<std::pair<QString, QString>> placeholderValues;  // further fields of the placeholder
    bool refusesSecondPlaceholder = true;
    QString placeholderCheck;      // the statement that finds an existing placeholder
    QString refusal;               // its message, OK only
    QString refusalTitle;          // empty: the product's name
    RecordNumbering numbering = RecordNumbering::None;
    QString numberPrefix;          // "ID", "BJD", "ZSGC"
    bool datedAndSigned = false;   // T49 today, T37 the user, T92 " " (plans)
    bool datedSpan = false;        // T187 and T188 today (projects)
    QString ownTablePrefix;        // "Huo4Wei4_": the table each record owns; empty: none
    bool selectsNewItem = false;   // the new item becomes the selected one
    bool showsNewItem = false;     // and is shown at once
    bool commitsShownTraderFirst = false;
    QString addTag;                // the error tag of the add

    // Deleting.
    QString deleteItem;            // the menu item that deletes
    DeleteGuard guard = DeleteGuard::None;
    QString guardMessage;          // the message line's text (beep first) or the box's text
    bool guardInBox = false;       // the refusal is a message box (projects) instead of the line
    QString guardTitle;
    QString fixedKeyMessage;       // the record keyed "All" cannot be deleted: the line's text
    QStringList questions;         // asked in turn (OK/Cancel); the selected text follows a "：" one
    QString entryTable;            // the table of the record's lines deleted with it
    QString deleteTag;
    bool relistsAfterDelete = false;  // the list read again (else the item removed)
    bool showsAfterDelete = false;    // the record now selected shown
    bool emptiesBarAfterDelete = false;

    RecordView view = RecordView::PlaceStock;
};

// The six kinds, in the order of the record menus.
const QList<RecordKind>& recordKinds();
// The row of a kind (also 报价单修改, shown as a plan); nullptr for a kind without a record list.
const RecordKind* findRecordKind(TaskKindId kind);
const RecordKind* findRecordKindByMenu(const QString& menu);

// The storage-place number of a new place: one more than the largest number any key holds
// (the number after the first two characters; 0 for "All" or a short key), 0 for none.
int nextPlaceNumber(const QStringList& keys);

// The fields of the table each record of the kind owns, in order, with their defaults.
QList<dao::FieldDef> ownTableFields(TaskKindId kind);

class RecordLists;

// What the record commands ask of the windows and of the subsystems built later. The do-nothing
// one says that the function is not available.
class RecordNeighbours {
public:
    virtual ~RecordNeighbours() = default;
    // The account-book dialog: open (true) for a new book or on the selected book's opening data;
    // what it saves goes back to `lists` (RecordLists::bookAdded, showRecord).
    virtual void openBookDialog(bool newBook, RecordLists& lists);
    // Whether the account-book dialog is shown (a click then shows nothing).
    virtual bool bookDialogShown() const { return false; }
    // The settlement dialog, shown without waiting.
    virtual void showSettlementDialog();
    // The staff manager, modal.
    virtual void showStaffManager();
    // The quotation plan's properties, modal, on the selected plan.
    virtual void editQuotationPlan();
    // The settlement work list brought up to date (the settlement and the books' starters).
    virtual void buildSettlementList();
    // The chart of accounts in the tree pane.
    virtual void loadAccountTree();
};

// The record lists of one session.
class RecordLists {
public:
    RecordLists(DocumentSession& session, RecordNeighbours& neighbours);

    // Fills the task bar with the records of the current kind, in table order: a key listed
    // already is skipped and written into the operation log.
    void fillList(const RecordKind& kind);
    // The record menu's item `item` of menu `menu` (the renames are the task bar's own).
    void command(const QString& menu, const QString& item);
    // The selected record shown (the task bar's click); nothing for an empty list but the bar's
    // values blanked.
    void showRecord();
    // A book the book dialog added: its name on the bar's book row, listed in the task bar and
    // chosen.
    void bookAdded(const QString& name);

    // The commands, by kind.
    void add(const RecordKind& kind);
    void remove(const RecordKind& kind);
    void openStaffManager();

    RecordNeighbours& neighbours() { return neighbours_; }

private:
    QString addRecord(const RecordKind& kind);
    void deleteRecord(const RecordKind& kind, const QString& key, const QString& name);
    bool refusesDelete(const RecordKind& kind, const QString& key);
    void releaseLineGrid();
    void bindLineGrid(const QString& recordSource);
    // The last line of the grid becomes its current one: the entry 编辑 loads, and from whose
    // balance an edited entry's balance is worked out. Nothing for an empty grid.
    void moveToLastLine();
    void barInNewLineMode(const RecordKind& kind);
    void showPlace(const QString& key, const QString& text);
    void showTrader(const QString& key);
    void showDepartment(const QString& key, const QString& text);
    void showBook(const QString& text);
    void showLines(const RecordKind& kind, const QString& table, const QString& key, bool lastCurrent);

    DocumentSession& session_;
    RecordNeighbours& neighbours_;
};

}  // namespace masters
}  // namespace biz
