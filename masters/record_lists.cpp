/*
 * Turns a record-menu command or a click in the task bar into reads and writes on the master
 * tables, steered by one table of per-kind settings. A command finds its kind by menu name and
 * goes to add or remove, which do the database work in a transaction first and change the list,
 * bar and grid afterwards. A click goes to showRecord, which finds the kind from the current task
 * and branches on its view. The steps share two marks of what is on screen: the bar's text2 and
 * the list's shown record key. Both must be set after a record is shown, because the show methods
 * read the old value first.
 */
#include "masters/record_lists.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/not_built.h"
#include "data/operation_log.h"
#include "data/user_rights.h"
#include "documents/doc_db.h"
#include "documents/doc_defaults.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"


namespace biz::masters {

using runtime::Variant;

namespace {

// Compared with the selected key in remove, and only for a kind that has a fixedKeyMessage, which
// is the departments alone.
const QString kInitialStore = QStringLiteral("All");
const QString kViewTag = kMenuErrorTag;

// A null or empty field becomes an empty string, so callers can test with isEmpty() and need no
// null check of their own.
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// Settings not assigned for a kind keep the defaults of RecordKind, so a new kind needs only what
// differs. An empty ownTablePrefix, entryTable or fixedKeyMessage switches the matching step off.
QList<RecordKind> makeKinds() {
    using K = TaskKindId;
    QList<RecordKind> kinds;

    RecordKind places;
    places.kind = K::StoragePlaces;
    places.menu = QStringLiteral("Huo4Wei4");
    places.table = QStringLiteral("Huo4Wei4");
    places.keyField = QStringLiteral("Index");
    places.textField = field::storagePlace;
    places.addItem = QStringLiteral("增加货位");
    places.placeholder = QStringLiteral("新货位");
    // The placeholder is spelled out again inside this statement. If placeholder changes and this
    // does not, the check no longer finds the earlier new record and a second one is stored under
    // the same name.
    places.placeholderCheck = QStringLiteral("Select * From Huo4Wei4 Where T22 = '新货位'");
    places.refusal = QStringLiteral("已经存在了一个新货位。");
    places.numbering = RecordNumbering::LargestPlusOne;
    places.numberPrefix = QStringLiteral("ID");
    places.ownTablePrefix = QStringLiteral("Huo4Wei4_");
    places.addTag = QStringLiteral("Menu.Add   ");
    places.deleteItem = QStringLiteral("删除当前货位");
    places.guard = DeleteGuard::EmptyOwnTable;
    places.guardMessage = QStringLiteral("货位中有商品，请 先把商品移库。");
    places.deleteTag = QStringLiteral("Menu.Del   ");
    places.relistsAfterDelete = true;
    places.view = RecordView::PlaceStock;
    kinds << places;

    RecordKind traders;
    traders.kind = K::Traders;
    traders.menu = QStringLiteral("Ke4Shang1");
    traders.table = QStringLiteral("Ke4Shang1");
    traders.keyField = QStringLiteral("Index");
    traders.textField = field::traderName;
    traders.trimText = true;
    traders.addItem = QStringLiteral("增加交易商");
    traders.placeholder = QStringLiteral("新交易商");
    traders.placeholderValues = {{field::traderCode, QStringLiteral("NewS")}};
    // Either match refuses the add: a trader that has been renamed but still carries the code NewS
    // blocks the next new trader just as an unrenamed one does.
    traders.placeholderCheck = QStringLiteral("Select * From Ke4Shang1 Where T31 = '新交易商' Or T24 = 'NewS'");
    traders.refusal = QStringLiteral("系统中已经存在了一个新的交易商。");
    traders.refusalTitle = kindName(TaskKindId::Traders);
    traders.numbering = RecordNumbering::AutoNumber;
    traders.numberPrefix = QStringLiteral("ID");
    traders.ownTablePrefix = QStringLiteral("Ke4Shang1_");
    // Shown at once: a bar still showing the trader before, while the list marks the new one,
    // would have a user's typing rename the wrong trader.
    traders.selectsNewItem = traders.showsNewItem = true;
    traders.commitsShownTraderFirst = true;
    traders.addTag = QStringLiteral("Menu.AddKS   ");
    traders.deleteItem = QStringLiteral("删除当前交易商");
    traders.questions = {QStringLiteral("是否真要删除该交易商？")};
    traders.guardTitle = kindName(TaskKindId::Traders);
    traders.deleteTag = QStringLiteral("Menu.delks   ");
    traders.showsAfterDelete = true;
    traders.view = RecordView::TraderGoods;
    kinds << traders;

    RecordKind departments;
    departments.kind = K::Departments;
    departments.menu = QStringLiteral("Bu4Men2Wei2Hu4");
    departments.table = QStringLiteral("Bu4Men2");
    departments.keyField = QStringLiteral("Index");
    departments.textField = field::department;
    departments.addItem = QStringLiteral("增加部门");
    departments.placeholder = QStringLiteral("新部门");
    departments.placeholderCheck = QStringLiteral(" Select * From Bu4Men2 Where T21 = '新部门'");
    departments.refusal = QStringLiteral("已经存在了一个新部门。");
    departments.numbering = RecordNumbering::AutoNumber;
    departments.numberPrefix = QStringLiteral("ID");
    departments.ownTablePrefix = QStringLiteral("Bu4Men2_");
    departments.addTag = QStringLiteral("Menu.AddBM   ");
    departments.deleteItem = QStringLiteral("删除当前部门");
    departments.guard = DeleteGuard::EmptyOwnTable;
    departments.guardMessage = QStringLiteral("部门内仍有职员信息，请 先把职员信息清除。");
    departments.fixedKeyMessage = QStringLiteral("产品汇总不能删除！");
    departments.deleteTag = QStringLiteral("Menu.dellbm   ");
    departments.relistsAfterDelete = true;
    departments.emptiesBarAfterDelete = true;
    departments.view = RecordView::DepartmentMembers;
    kinds << departments;

    RecordKind plans;
    plans.kind = K::QuotationPlans;
    plans.menu = QStringLiteral("BJFA");
    plans.table = QStringLiteral("Biao4Jia4Dan1");
    plans.keyField = field::quotationPlanNumber;
    plans.textField = field::quotationPlanName;
    plans.addItem = QStringLiteral("新增");
    plans.placeholder = QStringLiteral("新报价方案");
    plans.placeholderCheck = QStringLiteral("Select * From Biao4Jia4Dan1 Where T90 = '新报价方案'");
    plans.refusal = QStringLiteral("已经存在了一个新报价方案！");
    plans.refusalTitle = QStringLiteral("创建报价单时发生错误");
    plans.numbering = RecordNumbering::SmallestFree;
    plans.numberPrefix = QStringLiteral("BJD");
    plans.datedAndSigned = true;
    plans.selectsNewItem = plans.showsNewItem = true;
    plans.addTag = QStringLiteral("Menu.AddBJFA   ");
    plans.deleteItem = QStringLiteral("删除");
    plans.entryTable = QStringLiteral("Biao4Jia4Dan1_All");
    plans.deleteTag = kMenuErrorTag;
    plans.view = RecordView::PlanLines;
    kinds << plans;

    RecordKind books;
    books.kind = K::AccountBooks;
    books.menu = QStringLiteral("ZhangBenWeiHu");
    books.table = QStringLiteral("Zhang4Bu2");
    books.keyField = field::bookName;
    // A book named A is listed under the key "AID", while its rows in both tables are filed under
    // "A". Code that has only the list key must not use it to look up a book in the database.
    books.keySuffix = QStringLiteral("ID");
    books.textField = field::bookName;
    books.deleteItem = QStringLiteral("删除当前帐簿");
    // Both questions must be answered with OK. The first is shown as it stands; the second ends in
    // a full-width colon, so remove puts the book's name behind it.
    books.questions = {QStringLiteral("每个帐簿皆由唯一的名称所代表。一旦此帐簿被删除，将来即使创建同名的帐簿，仍无法还原对资源的访问。"),
                       QStringLiteral("删除帐簿：")};
    books.guardTitle = kindName(TaskKindId::AccountBooks);
    books.entryTable = QStringLiteral("Zhang4Bu2_All");
    books.deleteTag = QStringLiteral("Menu.delzb   ");
    books.showsAfterDelete = true;
    books.view = RecordView::BookEntries;
    kinds << books;

    RecordKind projects;
    projects.kind = K::DecorationProjects;
    projects.menu = QStringLiteral("ZSGCD");
    projects.table = QStringLiteral("ZSGC");
    projects.keyField = field::projectNumber;
    projects.textField = field::projectName;
    projects.addItem = QStringLiteral("新增");
    projects.placeholder = QStringLiteral("新工程单");
    // Several projects may carry the placeholder name at once, told apart by their numbers. That
    // is why this kind sets no placeholderCheck and no refusal: addRecord skips the check.
    projects.refusesSecondPlaceholder = false;
    projects.numbering = RecordNumbering::SmallestFree;
    projects.numberPrefix = QStringLiteral("ZSGC");
    projects.datedSpan = true;
    projects.selectsNewItem = projects.showsNewItem = true;
    projects.addTag = QStringLiteral("Menu.zsgcdadd   ");
    projects.deleteItem = QStringLiteral("删除");
    projects.guard = DeleteGuard::NoEntries;
    projects.guardMessage = QStringLiteral("这个单据有明细项存在，请您先删除单据的明细项。");
    projects.guardInBox = true;
    projects.guardTitle = kindName(TaskKindId::DecorationProjects);
    projects.entryTable = QStringLiteral("ZSGC_All");
    projects.deleteTag = QStringLiteral("Menu.zsgcddel   ");
    projects.view = RecordView::ProjectEntries;
    kinds << projects;
    return kinds;
}

// Sets just the four properties that the own tables need. Size matters for text fields; the number
// and memo fields pass 0.
dao::FieldDef field(const QString& name, int type, int size, const QString& defaultValue) {
    dao::FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    f.DefaultValue = defaultValue;
    return f;
}

// The statement of a record's rows in its own table or its entry table.
QString ownTable(const RecordKind& kind, const QString& key) { return dao::SqlName(kind.ownTablePrefix + key); }

}  // namespace

// Built on the first call and kept until the program ends, so the pointers handed out by the two
// find functions stay valid and may be held.
const QList<RecordKind>& recordKinds() {
    static const QList<RecordKind> kinds = makeKinds();
    return kinds;
}

const RecordKind* findRecordKind(TaskKindId kind) {
    // Lets showRecord work while the current task is QuotationEdit, which has no row of its own in
    // the table.
    if (kind == TaskKindId::QuotationEdit) kind = TaskKindId::QuotationPlans;
    for (const RecordKind& k : recordKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

// The match is exact, including case. Callers must be ready for nullptr; command simply ignores a
// menu that belongs to no kind.
const RecordKind* findRecordKindByMenu(const QString& menu) {
    for (const RecordKind& k : recordKinds())
        if (k.menu == menu) return &k;
    return nullptr;
}

// Keeps n above each number met so far. For "All", "ID0", "ID7", "ID3": "All" counts as 0 and
// lifts n to 1, "ID0" leaves it, "ID7" lifts it to 8, "ID3" leaves it, and the result is 8. The
// comparison is >= so that a key numbered 0 already moves n to 1 and is not given out twice.
int nextPlaceNumber(const QStringList& keys) {
    int n = 0;
    for (const QString& key : keys) {
        // Mid counts from 1, so position 3 skips the two letters of "ID". Val reads leading digits
        // and gives 0 for text such as the "l" left of "All".
        const double x = key.size() > 2 ? runtime::Val(Variant(runtime::Mid(key, 3))) : 0;
        if (x >= n) n = int(x) + 1;
    }
    return n;
}

// Used by addRecord when it creates a record's table. The columns named in the statements of
// showPlace and showDepartment must exist here, or the grid cannot be bound for a newly added
// record.
QList<dao::FieldDef> ownTableFields(TaskKindId kind) {
    const QString none;
    const QString zero = QStringLiteral("0");
    switch (kind) {
    case TaskKindId::StoragePlaces:
        return {field(field::goodsCode, dao::dbText, 50, none),     field(field::goodsName, dao::dbText, 50, none),
                field(field::stockQuantity, dao::dbDouble, 0, zero),   field(QStringLiteral("Visible"), dao::dbLong, 0, zero),
                field(field::retailPrice, dao::dbDouble, 0, zero),   field(field::salePriceWithTax, dao::dbDouble, 0, zero),
                field(field::salePrice, dao::dbDouble, 0, zero)};
    case TaskKindId::Traders:
        return {field(field::goodsCode, dao::dbText, 50, none), field(field::goodsName, dao::dbText, 50, none),
                field(field::stockQuantity, dao::dbDouble, 0, zero), field(QStringLiteral("Visible"), dao::dbLong, 0, zero)};
    case TaskKindId::Departments:
        return {field(QStringLiteral("NoS"), dao::dbLong, 0, zero), field(field::staffName, dao::dbText, 50, zero),
                field(field::staffNumber, dao::dbText, 50, zero), field(field::staffDescription, dao::dbMemo, 0, zero)};
    // Plans, books and projects own no table per record; their lines lie together in one entry
    // table.
    default:
        return {};
    }
}

// ---------------------------------------------------------------- neighbours not built

void RecordNeighbours::openBookDialog(bool newBook, RecordLists&) {
    sayNotAvailable(newBook ? QStringLiteral("增加新帐簿") : QStringLiteral("修改帐簿初期数据"));
}
void RecordNeighbours::showSettlementDialog() { sayNotAvailable(QStringLiteral("工程单资料")); }
void RecordNeighbours::showStaffManager() { sayNotAvailable(QStringLiteral("用职员管理器修改 职员 所属部门")); }
void RecordNeighbours::editQuotationPlan() { sayNotAvailable(QStringLiteral("报价方案资料")); }
void RecordNeighbours::buildSettlementList() { sayNotAvailable(QStringLiteral("结算清单")); }
void RecordNeighbours::loadAccountTree() { sayNotAvailable(kindName(TaskKindId::AccountDetail)); }

// ---------------------------------------------------------------- the lists

RecordLists::RecordLists(DocumentSession& session, RecordNeighbours& neighbours)
    : session_(session), neighbours_(neighbours) {}

// Replaces the whole content of the task bar from the kind's table. All rows are collected first
// and handed over in one call, which gives back the keys it dropped as repeats.
void RecordLists::fillList(const RecordKind& kind) {
    QList<TaskListItem> items;
    dao::Database& db = *session_.data().businessDatabase();
    // The two columns the list shows, in table order. Read as the table's own rows, a block at a
    // time, rather than as a copy of every row made before the first is listed.
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + dao::SqlName(kind.keyField) + QStringLiteral(", ") +
                                   dao::SqlName(kind.textField) + QStringLiteral(" From ") + dao::SqlName(kind.table),
                               dao::dbOpenDynaset, dao::dbReadOnly);
    while (!rs->Eof()) {
        // The columns are read by position. For the books both are the same field, so a name would
        // not tell them apart.
        QString name = text(rs->Fields(1).Value());
        if (kind.trimText) name = runtime::Trim(name);
        items.append(TaskListItem{text(rs->Fields(0).Value()) + kind.keySuffix, std::move(name), QString()});
        rs->MoveNext();
    }
    rs->Close();
    // A second record under a key already listed cannot be told apart in the list: it is left out
    // (and left alone in the table) and noted for whoever keeps the data.
    for (const QString& key : session_.workspace().taskBarList().setItemsDroppingRepeats(std::move(items)))
        WriteOperationLog(session_.data(),
                          kindName(kind.kind) + QStringLiteral("：重复的记录“") + key + QStringLiteral("”未列出"));
}

// The kind's own add and delete texts are tested first, because their meaning depends on the menu:
// "新增" and "删除" belong to both plans and projects. The remaining texts mean the same under
// whichever menu they arrive, and an unknown one is reported as not available.
void RecordLists::command(const QString& menu, const QString& item) {
    const RecordKind* kind = findRecordKindByMenu(menu);
    if (!kind) return;
    if (item == kind->addItem) {
        add(*kind);
    } else if (item == kind->deleteItem) {
        remove(*kind);
    } else if (item == QStringLiteral("增加新帐簿")) {
        neighbours_.openBookDialog(true, *this);
    } else if (item == QStringLiteral("修改帐簿初期数据")) {
        // Opening data can be changed only for a book that exists, so an empty list does nothing
        // here, while a new book may be opened at any time.
        if (session_.workspace().taskBarList().count() > 0) neighbours_.openBookDialog(false, *this);
    } else if (item == QStringLiteral("报价方案资料")) {
        if (session_.workspace().taskBarList().count() > 0) neighbours_.editQuotationPlan();
    } else if (item == QStringLiteral("工程单资料")) {
        neighbours_.showSettlementDialog();
    } else if (item == QStringLiteral("用职员管理器修改 职员 所属部门")) {
        openStaffManager();
    } else {
        sayNotAvailable(item);
    }
}

// Without the user-manager right the window is not opened.
void RecordLists::openStaffManager() {
    if (CheckUserRight(session_.data(), QStringLiteral("用户管理器"))) neighbours_.showStaffManager();
}

// ---------------------------------------------------------------- adding

void RecordLists::add(const RecordKind& kind) {
    TaskBarList& list = session_.workspace().taskBarList();
    if (kind.commitsShownTraderFirst) {
        // The trader the bar shows is stored before another is made, and shown again.
        session_.workspace().propertyBar().setText2(QString());
        // For a trader this writes the bar back into the trader recorded as shown, then loads the
        // selected one. The recorded key is updated on the next line and not before, since
        // showTrader needs the old key to know where the bar's values belong.
        showRecord();
        if (list.selectedRow() >= 0) list.setShownRecordKey(list.selectedKey());
    }
    // Declared outside the step so that the result outlives the lambda. It stays empty when
    // addRecord finds a placeholder record, and that is what leads to the refusal box below.
    QString key;
    runDatabaseStep(kind.addTag, [&] { key = addRecord(kind); });
    if (key.isEmpty()) {
        platform::MsgBox(kind.refusal, platform::vbOKOnly,
                         kind.refusalTitle.isEmpty() ? platform::identity::productName() : kind.refusalTitle);
        return;
    }
    list.add(TaskListItem{key, kind.placeholder, QString()});
    // Selecting must come before showRecord, which takes no key and shows whatever row is
    // selected.
    if (kind.selectsNewItem) list.selectKey(key);
    if (kind.showsNewItem) {
        showRecord();
        // Example: ID3 is shown and ID8 is added. showRecord stores the bar into ID3 and loads
        // ID8, and this line then records ID8. Without it the next click would write the values of
        // ID8 into ID3.
        list.setShownRecordKey(key);
    }
}

// One transaction: the placeholder check, the row, its number and its own table. Empty when a
// placeholder record exists already (nothing written).
QString RecordLists::addRecord(const RecordKind& kind) {
    dao::Database& db = *session_.data().businessDatabase();
    // Opened before the placeholder check, so the check, the choice of number and the insert
    // belong together. commit() is reached only after the own table exists; a return or an
    // exception before that leaves the work uncommitted.
    dao::Transaction transaction(db);
    if (kind.refusesSecondPlaceholder) {
        auto existing = db.OpenRecordset(kind.placeholderCheck, dao::dbOpenSnapshot);
        const bool found = !existing->Eof();
        existing->Close();
        if (found) return QString();
    }

    // Field and value pairs gathered once, so that both ways of storing below write the same
    // fields. The key is missing here because how it is found depends on the numbering.
    QList<std::pair<QString, Variant>> values = {{kind.textField, Variant(kind.placeholder)}};
    for (const auto& [name, value] : kind.placeholderValues) values.append({name, Variant(value)});
    if (kind.datedAndSigned) {
        values.append({field::documentDate, runtime::Date()});
        values.append({field::staffName, Variant(session_.data().state().userName)});
        // A single blank is also how quotation_plan.h describes a stored empty remark, so a new
        // plan starts in the same form as one saved from its dialog.
        values.append({field::quotationText, Variant(QStringLiteral(" "))});
    }
    if (kind.datedSpan) {
        values.append({field::periodStart, runtime::Date()});
        values.append({field::periodEnd, runtime::Date()});
    }

    QString key;
    if (kind.numbering == RecordNumbering::AutoNumber) {
        // The number is the new row's own: the row is stored, read back and given its key.
        auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(kind.table), dao::dbOpenDynaset,
                                   dao::dbDenyWrite);
        rs->AddNew();
        for (const auto& [name, value] : values) rs->SetValue(name, value);
        rs->Update();
        // After AddNew and Update, DAO does not stay on the new row. Without this move the NoS
        // read next and the key written after it would belong to another record, or there would be
        // no current record at all.
        rs->SetBookmark(rs->LastModified());
        // A row that received NoS 12 gets the key "ID12". The number exists only once the row is
        // stored, which is why this branch writes the row twice.
        key = kind.numberPrefix + text(rs->Value(QStringLiteral("NoS")));
        rs->Edit();
        rs->SetValue(kind.keyField, Variant(key));
        rs->Update();
        rs->Close();
    } else {
        // Both numberings in this branch know the key before the row is written, so a single
        // insert is enough. The largest number is worked out from the keys of the whole table,
        // read inside the transaction.
        if (kind.numbering == RecordNumbering::LargestPlusOne) {
            QStringList keys;
            auto rs = db.OpenRecordset(QStringLiteral("Select ") + dao::SqlName(kind.keyField) + QStringLiteral(" From ") +
                                           dao::SqlName(kind.table),
                                       dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) keys << text(rs->Fields(0).Value());
            rs->Close();
            key = kind.numberPrefix + QString::number(nextPlaceNumber(keys));
        } else {
            // Number 3 gives a plan the key BJD00000003. A number freed by a deletion is handed
            // out again, so nothing filed under the old key may remain; deleteRecord sees to the
            // entries for that reason.
            key = numberedKey(kind.numberPrefix, SmallestFreeNumber(db, kind.table, kind.keyField));
        }
        values.prepend({kind.keyField, Variant(key)});
        // The three lists grow in step and the marks are bound by position, so column, mark and
        // parameter must be added together. A new place yields two columns, two marks and two
        // values, with the key first because it was prepended.
        QStringList columns, marks;
        QList<Variant> parameters;
        for (const auto& [name, value] : values) {
            columns << dao::SqlName(name);
            marks << QStringLiteral("?");
            parameters << value;
        }
        db.Execute(QStringLiteral("Insert Into ") + dao::SqlName(kind.table) + QStringLiteral(" (") +
                       columns.join(QLatin1Char(',')) + QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) +
                       QStringLiteral(")"),
                   dao::dbFailOnError, parameters);
    }

    // The table is named by prefix and key, such as Huo4Wei4_ID8. It is created before the commit,
    // so that a record does not appear without the table its view and its delete guard open.
    if (!kind.ownTablePrefix.isEmpty()) {
        dao::TableDef def = db.CreateTableDef(kind.ownTablePrefix + key);
        for (const dao::FieldDef& f : ownTableFields(kind.kind)) def.AppendField(f);
        db.TableDefs().Append(def);
    }
    transaction.commit();
    db.RecordsetsRefresh();
    return key;
}

// ---------------------------------------------------------------- deleting

void RecordLists::remove(const RecordKind& kind) {
    TaskBarList& list = session_.workspace().taskBarList();
    if (list.count() == 0) {
        // With nothing to delete, the plans still put the bar into new-line mode, which also
        // blanks its values.
        if (kind.view == RecordView::PlanLines) barInNewLineMode(kind);
        return;
    }
    const QString key = list.selectedKey();
    if (key.isEmpty()) return;
    // Taken before anything changes, since the list item may be gone later. The questions show it,
    // and for a book it is the value the rows are deleted by.
    const QString name = list.selectedText();
    if (!kind.fixedKeyMessage.isEmpty() && key == kInitialStore) {
        platform::Beep();
        session_.workspace().propertyBar().setMessage(kind.fixedKeyMessage);
        return;
    }
    for (const QString& question : kind.questions) {
        // A question ending in the full-width colon is completed with the selected text: "删除帐簿："
        // and the book A give "删除帐簿：A".
        const QString asked = question.endsWith(QStringLiteral("：")) ? question + name : question;
        if (platform::MsgBox(asked, platform::vbOKCancel | platform::vbExclamation, kind.guardTitle) != platform::vbOK)
            return;
    }
    // No kind has both questions and a guard, and plans have neither, so a plan is deleted as soon
    // as the command arrives.
    if (refusesDelete(kind, key)) return;

    // The grid lets go of the record's table before it is dropped.
    if (!kind.ownTablePrefix.isEmpty()) releaseLineGrid();
    runDatabaseStep(kind.deleteTag, [&] { deleteRecord(kind, key, name); });

    if (kind.emptiesBarAfterDelete) session_.workspace().propertyBar().values().setAllValues(QString());
    // Places and departments read their table again. The other kinds drop the one row, which is
    // looked up by key at this point and not by a row number remembered from before.
    if (kind.relistsAfterDelete) {
        fillList(kind);
    } else {
        list.removeAt(list.rowOfKey(key));
    }
    // With the last plan gone there is no item for showRecord to show; it would return at its
    // empty-list test. The grid and the bar are therefore set up here directly.
    if (kind.view == RecordView::PlanLines && list.count() == 0) {
        QString fields;
        GetDisplayedFields(session_.data(), kindName(kind.kind), fields);
        // When no displayed fields are set for the kind, all columns are shown. An empty field
        // list would leave a Select without columns, which is no valid statement. showBook and
        // showLines do the same.
        if (runtime::Trim(fields).isEmpty()) fields = QStringLiteral("*");
        bindLineGrid(QStringLiteral("Select ") + fields + QStringLiteral(" From Biao4Jia4Dan1_All Where T143 = ''"));
        barInNewLineMode(kind);
    }
    if (kind.showsAfterDelete) {
        showRecord();
        if (list.selectedRow() >= 0) list.setShownRecordKey(list.selectedKey());
    }
}

// True means that the delete must stop and the user has been told why. The step only finds out
// whether a row exists; the message comes afterwards, when the recordset is closed.
bool RecordLists::refusesDelete(const RecordKind& kind, const QString& key) {
    bool held = false;
    runDatabaseStep(kind.deleteTag, [&] {
        dao::Database& db = *session_.data().businessDatabase();
        std::unique_ptr<dao::Recordset> rs;
        // Each row in the own table counts, even one with a quantity of 0. For a place, showPlace
        // is what clears such rows away, so a place that has been shown is held only by rows with
        // stock.
        if (kind.guard == DeleteGuard::EmptyOwnTable) {
            rs = db.OpenRecordset(QStringLiteral("Select * From ") + ownTable(kind, key), dao::dbOpenSnapshot);
        } else if (kind.guard == DeleteGuard::NoEntries) {
            rs = db.OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(kind.entryTable) + QStringLiteral(" Where ") +
                                      dao::SqlName(kind.keyField) + QStringLiteral(" = ?"),
                                  dao::dbOpenSnapshot, 0, {Variant(key)});
        } else {
            held = false;
            return;
        }
        held = !rs->Eof();
        rs->Close();
    });
    if (!held) return false;
    if (kind.guardInBox) {
        platform::MsgBox(kind.guardMessage, platform::vbOKOnly | platform::vbInformation, kind.guardTitle);
    } else {
        platform::Beep();
        session_.workspace().propertyBar().setMessage(kind.guardMessage);
    }
    return true;
}

// One transaction: the record's row, its entries and its own table. A statement that fails is
// an error of the step, never passed over.
void RecordLists::deleteRecord(const RecordKind& kind, const QString& key, const QString& name) {
    dao::Database& db = *session_.data().businessDatabase();
    dao::Transaction transaction(db);
    // A book is keyed by its name; the others by their key.
    const QString value = kind.keySuffix.isEmpty() ? key : name;
    db.Execute(QStringLiteral("Delete From ") + dao::SqlName(kind.table) + QStringLiteral(" Where ") +
                   dao::SqlName(kind.keyField) + QStringLiteral(" = ?"),
               dao::dbFailOnError, {Variant(value)});
    // The entry table carries the key in a field of the same name as the master table, so one
    // keyField and one value serve both statements. Entries left behind would turn up under a
    // later record that receives the same number.
    if (!kind.entryTable.isEmpty())
        db.Execute(QStringLiteral("Delete From ") + dao::SqlName(kind.entryTable) + QStringLiteral(" Where ") +
                       dao::SqlName(kind.keyField) + QStringLiteral(" = ?"),
                   dao::dbFailOnError, {Variant(value)});
    // A record whose own table does not exist can still be deleted. Where the table exists it has
    // to go too: place numbers can come back after the highest one is deleted, and creating a
    // table under a name in use would fail.
    if (!kind.ownTablePrefix.isEmpty() && db.TableDefs().Exists(kind.ownTablePrefix + key))
        db.TableDefs().Delete(kind.ownTablePrefix + key);
    transaction.commit();
    db.RecordsetsRefresh();
}

// ---------------------------------------------------------------- the line grid and the bar

void RecordLists::releaseLineGrid() {
    // A table cannot be dropped while a grid still has it open. Binding the grid to another
    // source, Temp, closes the old one, and the repaint takes the old rows off the screen.
    LineGridView& grid = session_.workspace().lineGridView();
    if (!grid.isPresent()) return;
    grid.bind(session_.data().businessConnectionString(), QStringLiteral("Temp"));
    grid.repaint();
}

// Does nothing in a workspace without a line grid, so the show methods call it without testing for
// one.
void RecordLists::bindLineGrid(const QString& recordSource) {
    LineGridView& grid = session_.workspace().lineGridView();
    if (!grid.isPresent()) return;
    grid.bind(session_.data().businessConnectionString(), recordSource);
}

void RecordLists::moveToLastLine() {
    if (!session_.workspace().lineGridView().isPresent()) return;
    // Works on the recordset opened by the latest bind, so bindLineGrid has to run first. The
    // count is tested because MoveLast on an empty recordset is an error.
    dao::AdoRecordset* rs = session_.workspace().lineGridState().data().Recordset();
    if (rs->IsOpen() && rs->RecordCount() > 0) rs->MoveLast();
}

void RecordLists::barInNewLineMode(const RecordKind& kind) {
    PropertyBar& bar = session_.workspace().propertyBar();
    bar.setOptionChecked(0, true);
    // Only plans and projects have the bar blanked, since there it takes the values of a line.
    // Whatever must stay on the bar has to be set after this call.
    if (kind.view == RecordView::PlanLines || kind.view == RecordView::ProjectEntries) bar.values().setAllValues(QString());
}

// ---------------------------------------------------------------- the record view

void RecordLists::bookAdded(const QString& name) {
    // Writes nothing to the database; it brings the bar and the list in line with a book already
    // stored. The key is built as in fillList, name plus suffix, so that the item matches what the
    // next listing would produce.
    const RecordKind* kind = findRecordKind(TaskKindId::AccountBooks);
    if (!kind) return;
    session_.workspace().propertyBar().values().setValue(FieldCaption(session_.data(), field::bookName), name);
    TaskBarList& list = session_.workspace().taskBarList();
    const QString key = name + kind->keySuffix;
    list.add(TaskListItem{key, name, QString()});
    list.selectKey(key);
}

// Shows the selected row by the rules of the current task's kind. It does not record the shown
// key; add and remove do that themselves after calling it.
void RecordLists::showRecord() {
    TaskBarList& list = session_.workspace().taskBarList();
    if (list.count() == 0) {
        // An empty list blanks the bar only while its pane exists and is shown. The grid is left
        // as it is.
        if (session_.workspace().propertyBarPaneView().isPresent() && session_.workspace().propertyBarPaneView().paneShown())
            session_.workspace().propertyBar().values().setAllValues(QStringLiteral(" "));
        return;
    }
    const RecordKind* kind = findRecordKind(session_.workspace().currentTask().kind);
    if (!kind || list.selectedRow() < 0) return;
    const QString key = list.selectedKey();
    // This local hides the helper text() for the rest of the method; the same holds in the show
    // methods that take a parameter of this name.
    const QString text = list.selectedText();
    runDatabaseStep(kViewTag, [&] {
        switch (kind->view) {
        case RecordView::PlaceStock:
            showPlace(key, text);
            break;
        case RecordView::TraderGoods:
            showTrader(key);
            break;
        case RecordView::DepartmentMembers:
            showDepartment(key, text);
            break;
        case RecordView::PlanLines:
            showLines(*kind, QStringLiteral("Biao4Jia4Dan1_All"), key, false);
            session_.workspace().lineGridState().setAllowDelete(true);
            barInNewLineMode(*kind);
            break;
        case RecordView::BookEntries:
            // The book is passed by its name, not by its list key, because its entries are filed
            // under the name.
            showBook(text);
            break;
        case RecordView::ProjectEntries:
            showLines(*kind, QStringLiteral("ZSGC_All"), key, true);
            barInNewLineMode(*kind);
            break;
        }
    });
}

void RecordLists::showPlace(const QString& key, const QString& text) {
    PropertyBar& bar = session_.workspace().propertyBar();
    // text2 holds the key of the place on the bar, so a second click on it costs no clean-up and
    // no new binding. To force a fresh display, text2 has to be emptied first.
    if (key == bar.text2()) return;
    PropertyValues& values = bar.values();
    values.setValue(Variant(FieldCaption(session_.data(), field::storagePlace)), Variant(text));
    values.setValue(Variant(FieldCaption(session_.data(), field::targetStoragePlace)), Variant(QStringLiteral(" ")));
    const QString stock = dao::SqlName(QStringLiteral("Huo4Wei4_") + key);
    // The place shown before lets go of its lines first: the clean-up below writes, and a write
    // would first read every line of a view still open.
    session_.workspace().lineGridState().data().Close();
    session_.data().businessDatabase()->Execute(
        QStringLiteral("Delete From ") + stock + QStringLiteral("            Where T55 = 0"), dao::dbFailOnError);
    // The join lists only stock rows whose T5 is also in Shang1Pin3; other rows stay unseen but
    // still hold the place against deletion. T56 is computed for display: a T55 of 4 and a T54 of
    // 2.5 give 10.
    bindLineGrid(QStringLiteral(" Select ") + stock + QStringLiteral(".T55 ,Shang1Pin3.T5,Shang1Pin3.T16,Shang1Pin3.T10,"
                 "Shang1Pin3.T17,Shang1Pin3.T19,Shang1Pin3.T15,Shang1Pin3.T23,Shang1Pin3.T42,Shang1Pin3.T52,"
                 "Shang1Pin3.T54,(") + stock + QStringLiteral(".T55 * Shang1Pin3.T54) As [T56],Shang1Pin3.T58,"
                 "Shang1Pin3.T59,Shang1Pin3.T60,Shang1Pin3.T61 from ") + stock + QStringLiteral(",Shang1Pin3 where ") +
                 stock + QStringLiteral(".T5 =Shang1Pin3.T5 "));
    // Set last, so that a failure in one of the statements above does not mark the place as shown
    // and the next click tries again.
    bar.setText2(key);
}

void RecordLists::showTrader(const QString& key) {
    TaskBarList& list = session_.workspace().taskBarList();
    PropertyValues& values = session_.workspace().propertyBar().values();
    // The bar goes back into the trader it was showing, and only into that one: the recorded key
    // is emptied when a trader task starts.
    if (!list.shownRecordKey().isEmpty()) UpdateTraderFromProperties(session_.data(), values, list.shownRecordKey());

    // Read after the bar has been stored. Clicking the trader already shown therefore saves its
    // edits and reads them back; there is no early return as for places and departments.
    auto rs = session_.data().businessDatabase()->OpenRecordset(
        QStringLiteral("Select *    From Ke4Shang1    Where Index = ?"), dao::dbOpenSnapshot, 0, {Variant(key)});
    if (!rs->Eof()) {
        const QStringList fields = rs->FieldNames();
        // The bar decides what is shown: each row's caption is looked up to get its field code,
        // and the value of that field is put into the row. Rows without a code, or with one that
        // the table lacks, are left untouched.
        for (int row = 0; row < values.rowCount(); ++row) {
            QString caption = values.captionAt(row);
            QString code;
            LookupFieldPair(session_.data(), caption, code);
            if (code.isEmpty() || !fields.contains(code, Qt::CaseInsensitive)) continue;
            const QString value = text(rs->Value(code));
            values.setValueAt(row, value.isEmpty() ? QStringLiteral(" ") : value);
        }
    }
    rs->Close();
    bindLineGrid(QStringLiteral(" Select * From ") + dao::SqlName(QStringLiteral("Ke4Shang1_") + key));
    // Once the trader has been read, the list item takes its name from the bar, so a rename made
    // there also appears in the list.
    list.setSelectedText(GetPropertyValue(session_.workspace().propertyBar(), Variant(FieldCaption(session_.data(), field::traderName))));
}

void RecordLists::showDepartment(const QString& key, const QString& text) {
    PropertyBar& bar = session_.workspace().propertyBar();
    if (key == bar.text2()) return;
    // The name goes into the first row by position, without a caption lookup, so a bar with no
    // rows has to be skipped.
    if (bar.values().rowCount() > 0) bar.values().setValueAt(0, text);
    bindLineGrid(QStringLiteral("Select T20,T37,T40   From ") + dao::SqlName(QStringLiteral("Bu4Men2_") + key));
    // Marks the department as shown only after the grid is bound, for the same reason as in
    // showPlace.
    bar.setText2(key);
}

void RecordLists::showBook(const QString& text) {
    if (neighbours_.bookDialogShown()) return;
    // Must come before the grid is bound, so that the rows it reads already carry the new
    // balances.
    session_.ledgerBalances().recompute(text);
    PropertyValues& values = session_.workspace().propertyBar().values();
    // Clears what an earlier book or entry left on the bar before the book's name is put in; the
    // other way round the name would be wiped as well.
    values.setAllValues(QString());
    values.setValue(Variant(FieldCaption(session_.data(), field::bookName)), Variant(text));
    QString fields;
    GetDisplayedFields(session_.data(), kindName(TaskKindId::AccountBooks), fields);
    if (runtime::Trim(fields).isEmpty()) fields = QStringLiteral("*");
    // The bound source is plain statement text with no parameters, so the name is put in through
    // SqlQuote. The order by T144 matters to the next step, which makes the last row the current
    // one.
    bindLineGrid(QStringLiteral("Select ") + fields + QStringLiteral(" From Zhang4Bu2_All Where T148 = ") +
                 dao::SqlQuote(text) + QStringLiteral(" Order By T144"));
    moveToLastLine();
    FillDocumentDefaults(session_.workspace());
}

// Serves plans and projects, whose lines lie in a shared table under the record's own key field.
// With lastCurrent false, as for plans, the current row stays where the binding put it.
void RecordLists::showLines(const RecordKind& kind, const QString& table, const QString& key, bool lastCurrent) {
    QString fields;
    GetDisplayedFields(session_.data(), kindName(kind.kind), fields);
    if (runtime::Trim(fields).isEmpty()) fields = QStringLiteral("*");
    bindLineGrid(QStringLiteral("Select ") + fields + QStringLiteral(" From ") + table + QStringLiteral(" Where ") +
                 kind.keyField + QStringLiteral(" = ") + dao::SqlQuote(key));
    if (lastCurrent) moveToLastLine();
}

}  // namespace biz::masters
