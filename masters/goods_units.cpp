/*
 * Keeps the units of measure of one goods item in step with its goods record and the property bar,
 * through an entry panel whose state a window displays. setUp takes the goods item from the
 * property bar and binds the grid's data source to its units; rowChanged then loads the current
 * unit into texts_ and copies it to tags_, which hold the name its row is found by when it is
 * saved. Adding, changing, deleting or choosing the smallest unit writes in one transaction, then
 * returns through setUp to an empty panel. Database steps can run again on a busy database, so
 * their results are set afresh on each run and messages wait until the step is over. mayClose
 * works out the formulas before it writes the summary.
 */
#include "masters/goods_units.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/goods_lookup.h"
#include "documents/unit_factors.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/workspace_session.h"

#include <QStringList>

namespace biz {

using runtime::Trim;
using runtime::Variant;

namespace {

// The trailing blanks keep a tag apart from the error number shown after it.
const QString kSetUpTag = QStringLiteral("UnitsEditor.setUp   ");
const QString kRowTag = QStringLiteral("UnitsEditor.rowChanged   ");
const QString kAddTag = QStringLiteral("UnitsEditor.addOrChange   ");
const QString kDeleteTag = QStringLiteral("UnitsEditor.deleteUnit   ");
const QString kOptionTag = QStringLiteral("UnitsEditor.smallestUnit   ");
const QString kCloseTag = QStringLiteral("UnitsEditor.mayClose   ");
const QString kStaffTag = QStringLiteral("UnitsEditor.staffClicked   ");

// The characters that may stand around a unit's own name for the formula to name it.
const QString kBoundaries = QStringLiteral("( ) + - * / , . 1 2 3 4 5 6 7 8 9 0 ");

// A unit of a goods item by its name; and by its name when that is not the name loaded.
const QString kUnitNamed = QStringLiteral("Select T17 From Ji4Liang2Gui1Ge2 Where T5 = ? And T17 = ?");
// The third value is the loaded name, so a row being changed does not count as its own duplicate:
// with 箱 loaded and 箱 typed nothing is found, with 瓶 typed a row named 瓶 is.
const QString kOtherUnitNamed =
    QStringLiteral("Select T17 From Ji4Liang2Gui1Ge2 Where T5 = ? And T17 = ? And T17 <> ?");

// A freshly opened recordset stands on its first row, so Eof at once means that the query found
// nothing.
bool hasRow(dao::Database& db, const QString& sql, const QList<Variant>& values) {
    return !db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, values)->Eof();
}

// The goods item's smallest unit (Shang1Pin3.T17): Null or blank, or no goods row, is none.
QString smallestUnitOf(dao::Database& db, const QString& code) {
    auto rs =
        db.OpenRecordset(QStringLiteral("Select T17 From Shang1Pin3 Where T5 = ?"), dao::dbOpenSnapshot, 0, {code});
    if (rs->Eof()) return QString();
    return Trim(rs->Value(field::unit).displayText());
}

// A box's text as read from a row; a value that cannot be read leaves the box empty.
QString readText(dao::Recordset& rs, const QString& field) {
    // The failure is caught per field, so one unreadable value does not keep the other boxes from
    // loading.
    try {
        return Trim(rs.Value(field).displayText());
    } catch (const std::exception&) {
        return QString();
    }
}

// Whether a factor worked out for a unit is a number (a problem found is a text).
bool factorPasses(const Variant& factor) {
    // The text is compared with its own round trip through a number: "12" gives 12 and again "12",
    // so it passes; a message gives 0, and "0" differs from the message. An empty text fails in
    // the same way.
    const QString text = Trim(factor.toString());
    return text == Trim(runtime::CStr(Variant(runtime::Val(Variant(text)))));
}

}  // namespace

QString UnitSummary(const QStringList& names, int room) {
    QString summary;
    // The loop stops at the first name that does not fit and tries no shorter one after it. With a
    // room of 5, AB, CD and EF give "AB、CD" (5 characters), because adding "、EF" would make 8. An
    // empty list gives an empty summary.
    for (int i = 0; i < names.size(); ++i) {
        const QString next = i == 0 ? names.at(i) : summary + QStringLiteral("、") + names.at(i);
        if (next.size() > room) return i == 0 ? next.left(room) : summary;
        summary = next;
    }
    return summary;
}

UnitRowGoods goodsOnUnitRow(const DataSession& data, PropertyValues& bar) {
    QString caption, code = field::unitSizes;
    LookupFieldPair(data, caption, code);
    // The bar's rows are told apart by their captions, so the field code is turned into its
    // caption before the comparison. The empty result has onRow false, which callers must test
    // before they use code or name.
    if (caption != bar.captionAt(bar.currentRow())) return {};
    return {true, Trim(bar.value(FieldCaption(data, field::goodsCode))), Trim(bar.value(FieldCaption(data, field::goodsName)))};
}

bool FormulaNamesItself(const QString& formula, const QString& unitName) {
    QString f = Trim(formula);
    const QString n = Trim(unitName);
    // An empty name would be found at position 0 without ever shortening the formula, so the loop
    // below needs a name of at least one character.
    if (n.isEmpty()) return false;
    // Each hit is judged by its two neighbours and then cut off together with the text before it.
    // The character before must be read ahead of the cut, the one after follows from it. For the
    // unit 箱, "12*箱" names it (an operator before, the end after), while "大箱*12" does not, since 大
    // is no boundary.
    for (int at = f.indexOf(n); at >= 0; at = f.indexOf(n)) {
        const bool before = at == 0 || kBoundaries.contains(f.at(at - 1));
        f = f.mid(at + n.size());
        const bool after = f.isEmpty() || kBoundaries.contains(f.at(0));
        if (before && after) return true;
    }
    return false;
}

UnitsEditor::UnitsEditor(WorkspaceSession& session) : session_(session) {}

UnitsEditor::~UnitsEditor() = default;

// The session must have its business database open before any database step runs, as the pointer
// is dereferenced unchecked.
dao::Database& UnitsEditor::business() const { return *session_.data().businessDatabase(); }

bool UnitsEditor::goodsKind() const {
    // This is read from the current task on each call, so it follows a change of task even before
    // setUp has set mode_ again.
    return taskKind(session_.currentTask().kind).clicks.unitsDialog.contains(field::unitSizes);
}

// ---------------------------------------------------------------- set-up

bool UnitsEditor::setUp() {
    const TaskKind& kind = taskKind(session_.currentTask().kind);
    PropertyValues& bar = session_.propertyBar().values();
    if (kind.is(TaskKindId::Departments)) {
        mode_ = Mode::Departments;
        // Staff rows come from a fixed query with no value in it. The bound signal follows once
        // the step is done, so the window sets its columns on a data source that is already
        // filled.
        runDatabaseStep(kSetUpTag, [&] {
            data_.SetConnectionString(session_.data().businessConnectionString());
            data_.SetRecordSource(QStringLiteral("Select T20,T37,T40 From Zhi2Yuan2"));
            data_.Refresh();
        });
        Q_EMIT bound();
        return true;
    }
    // Other kinds keep the data source and the panel as they are and still report success, so the
    // window is not asked to hide.
    if (!goodsKind()) return true;
    mode_ = Mode::Goods;
    // The order must be that of the Box values, because the position in this list is the box
    // index; rowChanged relies on the same order for its fields.
    const char* labelCodes[BoxCount] = {field::unit, field::unitFormula, field::remark, field::goodsCode, field::unitPriceAddition};
    for (int box = 0; box < BoxCount; ++box) labels_[box] = FieldCaption(session_.data(), labelCodes[box]);
    // The later writes take their goods code from this box through goodsCode(), so it is filled
    // before anything else can return.
    setBox(CodeBox, Trim(bar.value(FieldCaption(session_.data(), field::goodsCode))));
    Q_EMIT panelChanged();

    const UnitRowGoods shown = goodsOnUnitRow(session_.data(), bar);
    // Off the unit row the labels and the code are set, but nothing is bound and bound() is not
    // signalled; the data source keeps what it had.
    if (!shown.onRow) return true;
    const QString& goods = shown.code;
    const QString& name = shown.name;
    if (!shown.complete()) {
        Q_EMIT hideRequested();
        platform::MsgBox(unitstext::kNoCodeOrName, platform::vbExclamation | platform::vbOKOnly, unitstext::kNoCodeOrNameTitle);
        return false;
    }
    // The new goods row is committed before its units are bound. Should binding meet a busy
    // database and the step run again, the check finds the row already there and inserts no second
    // one.
    runDatabaseStep(kSetUpTag, [&] {
        // The goods item is found by its code alone: a goods row of that code under another name
        // is the same goods item, never a second row with the code.
        dao::Transaction transaction(business());
        if (!hasRow(business(), QStringLiteral("Select T5 From Shang1Pin3 Where T5 = ?"), {goods}))
            business().Execute(QStringLiteral("Insert Into Shang1Pin3(T5,T10,DeleteKey) Values(?,?,?)"), 0,
                               {goods, name, StationKey()});
        transaction.commit();
        bindUnits(goods);
    });
    Q_EMIT bound();
    return true;
}

void UnitsEditor::bindUnits(const QString& code) {
    // The record source is text kept with the data source, so the code goes in quoted.
    const QString source =
        QStringLiteral("Select T17,T318,T98,T96,T5   From Ji4Liang2Gui1Ge2   Where T5 = ") + dao::SqlQuote(code);
    // Connection and source have to be set before Refresh, which opens the recordset from them.
    data_.SetConnectionString(session_.data().businessConnectionString());
    data_.SetRecordSource(source);
    data_.SetTag(source);
    data_.Refresh();
}

void UnitsEditor::refresh() {
    runDatabaseStep(kSetUpTag, [&] {
        // Nothing is open until a first setUp has bound a source, and a closed recordset cannot be
        // queried again.
        if (data_.Recordset()->IsOpen()) data_.Recordset()->Requery();
    });
    setUp();
}

QString UnitsEditor::windowCaption() const {
    const QString source = data_.RecordSource();
    // The staff query has 33 characters and is shown as it is. The goods query has 64 before its
    // quoted code, so the goods mode shows the short caption.
    return source.size() <= 50 ? source : QStringLiteral("SQL 语句");
}

int UnitsEditor::gridHeight(int windowHeight, int buttonBarHeight) const {
    // For a window of 6000 and a button bar of 400 the grid gets 3300 in the goods kinds and 5175
    // in the others.
    return windowHeight - buttonBarHeight - (goodsKind() ? 2300 : 425);
}

bool UnitsEditor::gridHasRows() const {
    const dao::AdoRecordset* rs = data_.Recordset();
    // The open test must come first, since a closed recordset has no count to read. The count is
    // that of the last read, so callers needing the stored state run setUp beforehand.
    return rs->IsOpen() && rs->RecordCount() > 0;
}

// ---------------------------------------------------------------- the panel

QString UnitsEditor::label(int box) const { return box >= 0 && box < BoxCount ? labels_[box] : QString(); }
QString UnitsEditor::text(int box) const { return box >= 0 && box < BoxCount ? texts_[box] : QString(); }
QString UnitsEditor::tag(int box) const { return box >= 0 && box < BoxCount ? tags_[box] : QString(); }

// Sets a text without signalling, so that a caller can change several boxes and emit panelChanged
// once. The tag stays as loaded, and an index outside the boxes is ignored.
void UnitsEditor::setBox(int box, const QString& text) {
    if (box < 0 || box >= BoxCount) return;
    texts_[box] = text;
    followTexts();
}

void UnitsEditor::setText(int box, const QString& text) {
    setBox(box, text);
    Q_EMIT panelChanged();
}

void UnitsEditor::followTexts() {
    // The code box is left out because it is filled even when no unit is entered. The test does
    // not trim: a remark of one blank already counts as text.
    if (texts_[UnitBox].isEmpty() && texts_[FormulaBox].isEmpty() && texts_[RemarkBox].isEmpty() && texts_[FloatBox].isEmpty()) {
        addCaption_ = QStringLiteral("加入");
        addEnabled_ = false;
        deleteEnabled_ = false;
    } else {
        // Only the add button follows here. The caption and the delete button keep their state, so
        // typing into a loaded row still leaves it a change.
        addEnabled_ = true;
    }
}

void UnitsEditor::emptyPanel() {
    // The code box keeps its text, which goodsCode() still needs for the next unit. Clearing the
    // tags makes the panel forget the loaded row, so chooseSmallestUnit would insert rather than
    // update.
    for (int box : {UnitBox, FormulaBox, RemarkBox, FloatBox}) setBox(box, QString());
    for (int box : {UnitBox, FormulaBox, RemarkBox, FloatBox}) tags_[box].clear();
    smallest_ = false;
}

void UnitsEditor::rowChanged() {
    if (!goodsKind() || !gridHasRows()) return;
    dao::AdoRecordset* rs = data_.Recordset();
    // Before the first or after the last row there is no current record, and so no bookmark or
    // value to read.
    if (rs->Eof() || rs->Bof()) return;
    const QString bookmark = rs->Bookmark().displayText();
    // A repeated signal for the same row must not load it again, as that would overwrite what the
    // user has typed meanwhile. The writing methods and clearPanel empty gridTag_ to allow a
    // reload.
    if (bookmark == gridTag_) return;
    gridTag_ = bookmark;
    const Variant unit = rs->Value(field::unit);
    const Variant code = rs->Value(field::goodsCode);
    runDatabaseStep(kRowTag, [&] {
        // The row is read from the table by name and goods code rather than taken from the grid,
        // whose data is as old as its last query.
        auto row = business().OpenRecordset(QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where T17 = ? And T5 = ?"),
                                            dao::dbOpenSnapshot, 0, {unit, code});
        if (!row->Eof()) {
            for (int box = 0; box < BoxCount; ++box) setBox(box, QString());
            const char* fields[BoxCount] = {field::unit, field::unitFormula, field::remark, field::goodsCode, field::unitPriceAddition};
            for (int box = 0; box < BoxCount; ++box) {
                setBox(box, readText(*row, QString::fromLatin1(fields[box])));
                // The tags keep the row as loaded: addOrChange finds the row by the unit tag even
                // after the name was retyped, and leave compares the formula and the addition with
                // theirs.
                tags_[box] = texts_[box];
            }
        }
        smallest_ =
            hasRow(business(), QStringLiteral("Select T5 From Shang1Pin3 Where T17 = ? And T5 = ?"), {unit, code});
    });
    // These must come after the boxes are set: emptying them runs followTexts, which puts the
    // caption back to 加入 and turns the delete button off.
    addCaption_ = QStringLiteral("修改");
    deleteEnabled_ = true;
    Q_EMIT panelChanged();
}

QString UnitsEditor::entryCheck(int checks, int* emptyBox) const {
    const QString unitCaption = FieldCaption(session_.data(), field::unit);
    // The order decides which empty box is reported and gets the focus when several are empty. The
    // remark is not required, since an empty one is saved as a blank.
    const struct {
        int box;
        const char* code;
    } required[] = {{UnitBox, field::unit}, {FormulaBox, field::unitFormula}, {FloatBox, field::unitPriceAddition}};
    for (const auto& r : required) {
        if (Trim(texts_[r.box]).isEmpty()) {
            if (emptyBox) *emptyBox = r.box;
            return FieldCaption(session_.data(), QString::fromLatin1(r.code)) + QStringLiteral("不能为Null值");
        }
    }
    const QString& unit = texts_[UnitBox];
    // Codes 40 to 57 run from "(" to "9" and cover the brackets, operators, comma, point and
    // digits that the message lists. "5箱" is refused here, "箱5" is not, because a digit may
    // follow.
    if (checks >= 2 && !unit.isEmpty() && unit.at(0).unicode() >= 40 && unit.at(0).unicode() <= 57)
        return unitCaption + QStringLiteral("中第一个字符不能是以下符号\r‘ ( ) + - * / , . 1 2 3 4 5 6 7 8 9 0 ’");
    // Brackets and operators are refused anywhere in the name, where a formula would take them for
    // its own: "箱-大" fails. The comma, the point and digits are barred by check 2 as the first
    // character only.
    if (checks >= 3) {
        for (QChar c : QStringLiteral("()+-*/"))
            if (unit.contains(c)) return unitCaption + QStringLiteral("中不能包含以下符号\r‘ ( ) + - * / ’");
    }
    if (checks >= 4 && FormulaNamesItself(texts_[FormulaBox], unit))
        return QStringLiteral("计量公式错！计量单位 ‘") + unit + QStringLiteral("’ 自身不能参加计算。");
    return QString();
}

void UnitsEditor::command(int index) {
    switch (index) {
    case DeleteCommand:
        deleteUnit();
        return;
    case AddOrChangeCommand:
        addOrChange();
        return;
    case ClearCommand:
        clearPanel();
        return;
    default:
        smallest_ = false;
        Q_EMIT panelChanged();
    }
}

void UnitsEditor::addOrChange() {
    // Forgetting the row lets rowChanged load the same row again, whether the entry is saved or
    // refused.
    gridTag_.clear();
    int emptyBox = -1;
    const QString refusal = entryCheck(4, &emptyBox);
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbOKOnly);
        if (emptyBox >= 0) Q_EMIT focusRequested(emptyBox);
        Q_EMIT panelChanged();
        return;
    }
    const QString code = goodsCode();
    const QString unit = texts_[UnitBox];
    // The remark is stored as one blank rather than as an empty text. leave does the same when the
    // focus leaves the box.
    if (texts_[RemarkBox].isEmpty()) texts_[RemarkBox] = QStringLiteral(" ");
    // The button's caption is the state that chooses between insert and update, so these literals
    // must match the ones set in rowChanged, clearPanel, finish and followTexts.
    const bool adding = addCaption_ == QStringLiteral("加入");
    const bool changing = addCaption_ == QStringLiteral("修改");
    const QString loaded = tags_[UnitBox];
    enum class Refusal { None, SameName, TooLong } refused = Refusal::None;
    runDatabaseStep(kAddTag, [&] {
        // A run repeated on a busy database must not inherit the refusal of the run before it.
        refused = Refusal::None;
        dao::Database& db = business();
        dao::Transaction transaction(db);
        // A name another unit of the goods item carries is refused, for a change as for an add:
        // two rows of one name would make every formula naming it ambiguous.
        const bool taken = adding ? hasRow(db, kUnitNamed, {code, Trim(unit)})
                                  : hasRow(db, kOtherUnitNamed, {code, Trim(unit), loaded});
        // Both refusals return before the first statement that writes, and the message is shown
        // after the step, so no transaction is held open while the box waits for an answer.
        if ((adding || changing) && taken) {
            refused = Refusal::SameName;
            return;
        }
        const Variant floatValue(runtime::Val(Variant(texts_[FloatBox])));
        if (adding) {
            db.Execute(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10,T17,T318,T98,T96) Values(?,?,?,?,?,?)"), 0,
                       {code, GoodsNameByCode(db, code), unit, texts_[FormulaBox], floatValue, texts_[RemarkBox]});
        } else if (changing) {
            // Renaming the smallest unit renames the goods item's smallest unit with it, which must
            // then fit its field.
            const bool wasSmallest =
                !Trim(loaded).isEmpty() && docdb::textKey(smallestUnitOf(db, code)) == docdb::textKey(loaded);
            // The limit applies to the smallest unit alone, because its name is also stored in the
            // goods record: 10 characters pass, 11 are refused.
            if (wasSmallest && Trim(unit).size() > unitstext::kSmallestUnitLength) {
                refused = Refusal::TooLong;
                return;
            }
            // The row is found under its loaded name while the new one is written: with 箱 loaded
            // and 大箱 typed, the row 箱 becomes 大箱.
            db.Execute(QStringLiteral("Update Ji4Liang2Gui1Ge2 Set T17 = ?,T318 = ?,T98 = ?,T96 = ? Where T5 = ? And T17 = ?"), 0,
                       {unit, texts_[FormulaBox], floatValue, texts_[RemarkBox], code, loaded});
            if (wasSmallest) db.Execute(QStringLiteral("Update Shang1Pin3 Set T17 = ? Where T5 = ?"), 0, {Trim(unit), code});
        }
        // The count of smallest units is what the sales order and the cumulative sales report
        // read: the saved unit's, and those of the units counted in it, follow the formulas.
        if (adding || changing) StoreUnitCounts(db, code, unit);
        // The unit, the goods record's smallest unit and the counts take effect together, so no
        // reader meets a new name beside old counts.
        transaction.commit();
    });
    // After a refusal the panel keeps its texts for correction; finish, which empties it, is not
    // reached.
    if (refused != Refusal::None) {
        platform::MsgBox(refused == Refusal::TooLong ? unitstext::kSmallestTooLong.arg(Trim(unit))
                                                     : unitstext::kSameName + unit + QStringLiteral("’。"),
                         platform::vbOKOnly);
        Q_EMIT panelChanged();
        return;
    }
    finish();
}

void UnitsEditor::deleteUnit() {
    gridTag_.clear();
    const QString code = goodsCode();
    const QString unit = texts_[UnitBox];
    // The question is asked before the transaction starts, and declining it changes nothing in the
    // tables.
    if (smallest_ &&
        platform::MsgBox(QStringLiteral("‘") + unit + QStringLiteral("’是最小计量单位，确认删除吗？"), platform::vbOKCancel) != platform::vbOK)
        return;
    runDatabaseStep(kDeleteTag, [&] {
        dao::Database& db = business();
        dao::Transaction transaction(db);
        // The goods record gives up its smallest unit in the same transaction, so it does not go
        // on naming a deleted row. While other units remain, mayClose then keeps the window open
        // until a new one is chosen.
        if (smallest_) db.Execute(QStringLiteral("Update Shang1Pin3 Set T17 = Null Where T5 = ?"), 0, {code});
        // An empty name names no unit (the database would take it for a blank one).
        if (!Trim(unit).isEmpty())
            db.Execute(QStringLiteral("Delete From Ji4Liang2Gui1Ge2 Where T17 = ? And T5 = ?"), 0, {unit, code});
        transaction.commit();
    });
    finish();
}

void UnitsEditor::clearPanel() {
    gridTag_.clear();
    addCaption_ = QStringLiteral("加入");
    deleteEnabled_ = false;
    emptyPanel();
    Q_EMIT panelChanged();
}

void UnitsEditor::finish() {
    // Binding anew makes the grid show what was just written. It also fills the code box again,
    // which emptyPanel then leaves alone.
    setUp();
    addCaption_ = QStringLiteral("加入");
    emptyPanel();
    Q_EMIT panelChanged();
}

void UnitsEditor::chooseSmallestUnit() {
    smallest_ = true;
    Q_EMIT panelChanged();
    const QString code = goodsCode();
    const QString unit = texts_[UnitBox];
    bool already = false;
    runDatabaseStep(kOptionTag, [&] {
        // When the goods record already names this unit there is nothing to confirm or write, and
        // the checks and the question are skipped.
        already = !Trim(unit).isEmpty() &&
                  hasRow(business(), QStringLiteral("Select T5 From Shang1Pin3 Where T5 = ? And T17 = ?"),
                         {code, unit});
    });
    if (already) return;
    // Check 4 is left out because the formula is about to become 1, which names no unit. The
    // formula and the addition must still be filled, which is why leave fills them before it calls
    // this method.
    const QString refusal = entryCheck(3, nullptr);
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbOKOnly);
        return;
    }
    if (Trim(unit).size() > unitstext::kSmallestUnitLength) {
        platform::MsgBox(unitstext::kSmallestTooLong.arg(Trim(unit)), platform::vbOKOnly);
        return;
    }
    const QString question = QStringLiteral("设置") + unit + QStringLiteral("为最小计量单位时，计量公式值为 1 浮动值为 0 ，") +
                             QStringLiteral("\r\n") + QStringLiteral("系统将以此计量单位计算商品的库存数量。 确认改变吗？");
    if (platform::MsgBox(question, platform::vbOKCancel) != platform::vbOK) return;
    // The unit in which stock is counted is measured against itself, hence the factor 1 and no
    // addition. The boxes change only after the user agrees.
    setBox(FormulaBox, QStringLiteral("1"));
    setBox(FloatBox, QStringLiteral("0"));
    if (texts_[RemarkBox].isEmpty()) setBox(RemarkBox, QStringLiteral(" "));
    Q_EMIT panelChanged();

    const QString loaded = tags_[UnitBox];
    bool taken = false;
    runDatabaseStep(kOptionTag, [&] {
        taken = false;
        dao::Database& db = business();
        dao::Transaction transaction(db);
        // A loaded name that is still in the table means a change of that row. After clearing the
        // panel and typing 瓶 there is no loaded name, so 瓶 is inserted.
        const bool loadedRow = !Trim(loaded).isEmpty() && hasRow(db, kUnitNamed, {code, loaded});
        // The unit may not take the name of another unit of the goods item.
        taken = loadedRow ? hasRow(db, kOtherUnitNamed, {code, Trim(unit), loaded})
                          : hasRow(db, kUnitNamed, {code, Trim(unit)});
        // Returning here writes nothing, as the statements that change the tables come later.
        if (taken) return;
        const Variant floatValue(runtime::Val(Variant(texts_[FloatBox])));
        if (loadedRow)
            db.Execute(QStringLiteral("Update Ji4Liang2Gui1Ge2 Set T17 = ?,T318 = ?,T98 = ?,T96 = ? Where T5 = ? And T17 = ?"), 0,
                       {unit, texts_[FormulaBox], floatValue, texts_[RemarkBox], code, loaded});
        else
            db.Execute(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10,T17,T318,T98,T96) Values(?,?,?,?,?,?)"), 0,
                       {code, GoodsNameByCode(db, code), unit, texts_[FormulaBox], floatValue, texts_[RemarkBox]});
        // The goods record and the unit row are written in one transaction, so T17 names a row
        // that exists under that name.
        db.Execute(QStringLiteral("Update Shang1Pin3 Set T17 = ? Where T5 = ?"), 0, {Trim(unit), code});
        StoreUnitCounts(db, code, unit);
        transaction.commit();
    });
    if (taken) {
        platform::MsgBox(unitstext::kSameName + unit + QStringLiteral("’。"), platform::vbOKOnly);
        return;
    }
    // The panel is emptied, so the row it showed loads again when the grid moves to it.
    gridTag_.clear();
    setUp();
    addCaption_ = QStringLiteral("加入");
    emptyPanel();
    Q_EMIT panelChanged();
}

void UnitsEditor::focusGained(int) {
    // The code is taken from the property bar at each focus change, so a following write goes to
    // the goods item the bar shows at that time.
    setBox(CodeBox, Trim(session_.propertyBar().values().value(FieldCaption(session_.data(), field::goodsCode))));
    Q_EMIT panelChanged();
}

void UnitsEditor::leave(int box) {
    switch (box) {
    case UnitBox:
        setBox(UnitBox, Trim(texts_[UnitBox]));
        Q_EMIT panelChanged();
        // The first unit of a goods item is offered as its smallest unit.
        if (mode_ == Mode::Goods && !gridHasRows()) {
            // A first unit has nothing to be counted in, so its factor is 1 and its addition 0.
            // Both are filled before the call, whose first check refuses empty boxes.
            setBox(FormulaBox, QStringLiteral("1"));
            setBox(FloatBox, QStringLiteral("0"));
            Q_EMIT panelChanged();
            chooseSmallestUnit();
        }
        return;
    case FormulaBox:
        // The comparison with the loaded text lets the focus pass through an untouched box without
        // a message. A changed formula of the smallest unit is put back to 1, as stock is counted
        // in that unit.
        if (smallest_ && texts_[FormulaBox] != tags_[FormulaBox]) {
            platform::MsgBox(unitstext::kFormulaOfSmallest, platform::vbOKOnly);
            setBox(FormulaBox, QStringLiteral("1"));
        } else {
            setBox(FormulaBox, Trim(texts_[FormulaBox]));
        }
        break;
    case RemarkBox: {
        const QString remark = Trim(texts_[RemarkBox]);
        setBox(RemarkBox, remark.isEmpty() ? QStringLiteral(" ") : remark);
        break;
    }
    case FloatBox:
        if (smallest_ && texts_[FloatBox] != tags_[FloatBox]) {
            platform::MsgBox(unitstext::kFloatOfSmallest, platform::vbOKOnly);
            setBox(FloatBox, QStringLiteral("0"));
        } else {
            // The text is turned into a number and back, so the box shows what will be stored:
            // "1.50" becomes "1.5" and an empty box "0", which also satisfies the check for
            // required boxes.
            setBox(FloatBox, runtime::CStr(Variant(runtime::Val(Variant(texts_[FloatBox])))));
        }
        break;
    default:
        return;
    }
    Q_EMIT panelChanged();
}

int UnitsEditor::nextOnEnter(int box) {
    // Enter follows the order unit, formula, addition, remark, which is not that of the indexes
    // (0, 1, 4, 2). kAddButton is 5, one past the last box, so it cannot be mistaken for a box.
    switch (box) {
    case UnitBox:
        return FormulaBox;
    case FormulaBox:
        return FloatBox;
    case FloatBox:
        return RemarkBox;
    case RemarkBox:
        return kAddButton;
    default:
        return kNoMove;
    }
}

// ---------------------------------------------------------------- closing, staff

bool UnitsEditor::mayClose() {
    // The units and the goods code are read again first, so the checks below judge the stored rows
    // and not an older state of the grid.
    setUp();
    if (!goodsKind()) return true;
    PropertyValues& bar = session_.propertyBar().values();
    const QString summaryCaption = FieldCaption(session_.data(), field::unitSizes);
    const QString unitCaption = FieldCaption(session_.data(), field::unit);
    // A goods item without units needs no smallest unit; the bar's two values are emptied and the
    // window may close.
    if (!gridHasRows()) {
        bar.setValue(summaryCaption, Variant(QString()));
        bar.setValue(unitCaption, Variant(QString()));
        return true;
    }
    const QString code = goodsCode();
    // A blank smallest unit is none, as a Null one is.
    QString smallest;
    runDatabaseStep(kCloseTag, [&] { smallest = smallestUnitOf(business(), code); });
    if (smallest.isEmpty()) {
        platform::MsgBox(unitstext::kNoSmallestUnit, platform::vbOKOnly);
        return false;
    }
    QString problem;
    runDatabaseStep(kCloseTag, [&] {
        // The text is cleared for a repeated run. The loop ends at the first unit whose factor is
        // not a number, so one problem is reported at a time.
        problem.clear();
        auto rs = business().OpenRecordset(QStringLiteral("Select T5,T17 From Ji4Liang2Gui1Ge2 Where T5 = ?"), dao::dbOpenSnapshot, 0, {code});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString unit = rs->Value(field::unit).displayText();
            const Variant factor = GetUnitFactor(business(), rs->Value(field::goodsCode).displayText(), unit);
            if (factorPasses(factor)) continue;
            problem = QStringLiteral("检查计量单位‘") + unit + QStringLiteral("’时‘") + unit + QStringLiteral("’包含以下问题：") +
                      QStringLiteral("    ") + factor.toString();
            return;
        }
    });
    if (!problem.isEmpty()) {
        platform::MsgBox(problem, platform::vbOKOnly);
        return false;
    }
    QString summary;
    runDatabaseStep(kCloseTag, [&] {
        dao::Database& db = business();
        dao::Transaction transaction(db);
        QStringList names;
        {
            // The inner block releases the recordset before the updates write to the same table.
            auto rs = db.OpenRecordset(QStringLiteral("Select T17 From Ji4Liang2Gui1Ge2 Where T5 = ?"), dao::dbOpenSnapshot, 0, {code});
            for (; !rs->Eof(); rs->MoveNext()) names << rs->Value(field::unit).displayText();
        }
        summary = UnitSummary(names);
        // The same summary goes into each unit row of the goods item and into its goods record,
        // within one transaction so that they agree.
        db.Execute(QStringLiteral("Update Ji4Liang2Gui1Ge2 Set TextAll = ? Where T5 = ?"), 0, {summary, code});
        db.Execute(QStringLiteral("Update Shang1Pin3 Set T97 = ? Where T5 = ?"), 0, {summary, code});
        smallest = smallestUnitOf(db, code);
        transaction.commit();
    });
    // The bar is changed after the commit, so it does not show a summary that was never stored.
    bar.setValue(summaryCaption, Variant(summary));
    bar.setValue(unitCaption, Variant(smallest));
    return true;
}

void UnitsEditor::staffClicked() {
    if (!taskKind(session_.currentTask().kind).is(TaskKindId::Departments)) return;
    // The task bar is pane 2; hidden, it has no department to add to.
    if (!session_.mainWindowView().paneVisible(2)) return;
    const QString department = session_.taskBarList().selectedKey();
    dao::AdoRecordset* staff = data_.Recordset();
    // Without a selected department or a current staff row there is nothing to add, and the values
    // below could not be read.
    if (department.isEmpty() || !staff->IsOpen() || staff->Eof() || staff->Bof()) return;
    const Variant number = staff->Value(field::staffNumber);
    const Variant name = staff->Value(field::staffName);
    const Variant description = staff->Value(field::staffDescription);
    runDatabaseStep(kStaffTag, [&] {
        dao::Database& db = business();
        // Each department has a member table of its own, named by its key. A table name cannot be
        // bound as a parameter, so it goes through SqlName while the values stay bound. A staff
        // member already in the table is left as is.
        const QString members = dao::SqlName(QStringLiteral("Bu4Men2_") + department);
        dao::Transaction transaction(db);
        if (!hasRow(db, QStringLiteral("Select T20 From %1 Where T20 = ?").arg(members), {number}))
            db.Execute(QStringLiteral("Insert Into %1 (T20,T37,T40) Values(?,?,?)").arg(members), 0, {number, name, description});
        transaction.commit();
    });
    // The line grid is read again after the commit, so it can show the new member.
    session_.lineGridView().reread();
}

}  // namespace biz
