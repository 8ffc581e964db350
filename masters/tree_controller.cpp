/*
 * Turns what the user does in the tree pane (picks, keys, drops, popup commands, label edits) into
 * changes to goods classes or accounts. An action checks what kind of data the tree holds, does
 * its database work inside runDatabaseStep, and then brings the model in line or reloads the tree
 * if the row has gone. The selected node is the usual subject, and its NoS links it to its table
 * row. Label edits take two calls: a start method sets editMode_ and opens the editor, and
 * finishLabelEdit later uses that mode to decide what to save. Questions to the user are asked
 * outside the database steps.
 */
#include "masters/tree_controller.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/operation_log.h"
#include "documents/doc_keys.h"
#include "documents/goods_lookup.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/workspace_session.h"

namespace biz {

namespace {

// Node tags tell the two class levels apart: kTopTag marks a parent class, kChildTag a class under
// it. The pick, add, delete and recode paths all branch on them.
const QString kTopTag = QStringLiteral("Publisher");
const QString kChildTag = QStringLiteral("Authors");
const QString kClassTag = QStringLiteral("Form6.XiuGai_Lei   ");
// Begins with the closing quote of the book name that ledgerUseAllows opens, so it makes sense
// only as that method's tail.
const QString kChangeTail = QStringLiteral("’使用确实要修改吗？");

QString textOf(const runtime::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }
// Row numbers are bound as doubles, which hold whole numbers exactly up to 2^53.
runtime::Variant number(qint64 n) { return runtime::Variant(double(n)); }

struct AccountRow {
    QString number;
    QString name;
    QString side;
};

// Reads the account afresh from the table, so callers work with its present values and not with
// the node's text. An empty result means that the row is gone, which most callers answer with a
// reload. Index is bracketed because it is a reserved word in this SQL dialect.
std::optional<AccountRow> readAccount(dao::Database& db, qint64 nos) {
    auto rs = db.OpenRecordset(QStringLiteral("Select [Index], Name, T86 From Zhang4Ben3 Where NoS = ?"),
                               dao::dbOpenSnapshot, 0, {number(nos)});
    if (rs->Eof()) return std::nullopt;
    return AccountRow{textOf(rs->Value(QStringLiteral("Index"))), textOf(rs->Value(QStringLiteral("Name"))),
                      textOf(rs->Value(field::accountSide))};
}

}  // namespace

TreeController::TreeController(WorkspaceSession& session, TreeWindow& window, QObject* parent)
    : QObject(parent), session_(session), window_(window) {
    // Ties the model's signal to finishLabelEdit. The returned LabelEditResult is dropped on this
    // path, so what the node shows afterwards depends on the changes made to the model itself.
    connect(&model_, &TreeModel::labelEdited, this, [this](int node, const QString& typed) { finishLabelEdit(node, typed); });
}

TreeController::~TreeController() = default;

dao::Database& TreeController::db() const { return *session_.data().businessDatabase(); }

// Keeps the text, tells listeners and passes it to the operation log, in that order. An empty
// text, used to clear the message, takes the same path.
void TreeController::setMessage(const QString& text) {
    message_ = text;
    Q_EMIT messageChanged(text);
    WriteOperationLog(session_.data(), text);
}

void TreeController::beep() { platform::Beep(); }

KindTree TreeController::kindTree() const { return taskKind(session_.currentTask().kind).tree; }

// 0 stands for no selection, and the account commands return on it before touching the database. A
// real row must therefore not carry the number 0.
qint64 TreeController::selectedNoS() const {
    const int n = model_.selected();
    return model_.isNode(n) ? model_.nodeNoS(n) : 0;
}

void TreeController::loadGoodsClassTree() { model_.loadGoodsClasses(db()); }
void TreeController::loadAccountTree() { model_.loadAccounts(db()); }

void TreeController::reload() {
    // Goes by what the tree holds, not by the current task, and does nothing when it holds neither
    // kind. Node indexes taken before this call must not be used after it.
    if (holdsAccounts()) loadAccountTree();
    else if (holdsGoods()) loadGoodsClassTree();
}

// ---------------------------------------------------------------- the goods-class record service

void TreeController::XiuGai_Lei(const QString& action, const QString& key, QString& code, QString& name) {
    // One entry point for several actions picked by a code in any letter case. The parameters code
    // and name carry input or output depending on the action: D fills both from the row, G writes
    // both, D1 returns a row number in code, and C empties code to say that it is taken. An
    // unknown action changes nothing.
    const QString a = action.toUpper();
    if (a == QLatin1String("S")) {
        // Deletion works on the selection, so it goes ahead only if the selected node is the row
        // that the key names; otherwise the request is ignored.
        if (model_.selected() >= 0 && model_.nodeNoS(model_.selected()) == keyNumber(key)) deleteClass();
        return;
    }
    GoodsClassRecords records(db(), *this);
    const qint64 nos = keyNumber(key);
    runDatabaseStep(kClassTag, [&] {
        if (a == QLatin1String("J")) {
            // For J the arguments have another meaning: code holds a node tag and name the
            // parent's key. With code "Publisher" the new row gets parent 0, else the number taken
            // from name.
            const bool top = runtime::Trim(code) == kTopTag;
            // The row J appended is the one D1 reports, whatever others append meanwhile.
            lastAppended_ = records.addPlaceholder(top ? 0 : keyNumber(name));
        } else if (a == QLatin1String("D1")) {
            if (lastAppended_ != 0) {
                code = QString::number(lastAppended_);
                return;
            }
            // Used when this controller has not appended a row yet. Max over an empty table still
            // yields one row, holding Null, which textOf turns into an empty string.
            auto rs = db().OpenRecordset(QStringLiteral("Select Max(NoS) As Last From Shang1Pin3Fen1Lei4"), dao::dbOpenSnapshot);
            code = rs->Eof() ? QString() : textOf(rs->Value(QStringLiteral("Last")));
        } else if (a == QLatin1String("D")) {
            if (const auto row = records.read(nos)) {
                code = row->code;
                name = row->name;
            }
        } else if (a == QLatin1String("G")) {
            records.write(nos, code, name);
        } else if (a == QLatin1String("C")) {
            // An unset result means that the row itself was not found; code is then left as it is,
            // just as when it is free.
            const auto taken = records.codeTaken(nos, code);
            if (taken && *taken) code.clear();
        }
    });
}

// ---------------------------------------------------------------- picks

void TreeController::pick() {
    // Clears the old message first, so that one set during the pick is what remains.
    setMessage(QString());
    const TaskKind& kind = taskKind(session_.currentTask().kind);
    runDatabaseStep(QStringLiteral("Form6.tvwDB_DblClick   "), [&] {
        if (kind.tree == KindTree::GoodsClasses) goodsPick();
        else if (kind.is(TaskKindId::Settlement)) accountPick(true);
        else if (kind.is(TaskKindId::AccountBooks)) accountPick(false);
    });
    // A settlement pick is handed on by signal and ends here. For other tasks the line grid is
    // read again, even if the pick was refused or changed nothing.
    if (kind.is(TaskKindId::Settlement)) return;
    session_.lineGridView().reread();
}

// Works on child classes only, since the goods code is started from both levels: parent "01" and
// child "002" give the prefix "01002" for NextGoodsCode. Both rows are read from the table, so a
// code changed since the tree was loaded is still picked up.
void TreeController::goodsPick() {
    const int n = model_.selected();
    if (!holdsGoods() || n < 0 || model_.nodeTag(n) != kChildTag) return;
    GoodsClassRecords records(db(), *this);
    const auto parent = records.read(model_.nodeNoS(model_.nodeParent(n)));
    const auto child = records.read(model_.nodeNoS(n));
    // If either row has gone, the tree is out of date; it is reloaded and the property bar stays
    // untouched.
    if (!parent || !child) {
        reload();
        return;
    }
    // These two checks come before any value is set, so a refused pick leaves the property bar as
    // it was.
    if (runtime::Trim(parent->code) == QLatin1String("00")) {
        beep();
        setMessage(QStringLiteral("错误！父类的类标识不能为‘00’，请修改父类标识。"));
        return;
    }
    if (runtime::Trim(child->code) == QLatin1String("000")) {
        beep();
        setMessage(QStringLiteral("错误！子类的类标识不能为‘000’，请修改子类标识。"));
        return;
    }
    PropertyValues& values = session_.propertyBar().values();
    values.setValue(QStringLiteral("商品编号"),
                    NextGoodsCode(db(), session_.currentTaskKey(), runtime::Trim(parent->code) + runtime::Trim(child->code)));
    // The name typed so far is kept only while IsGoodsNameMissing holds for it; otherwise it is
    // emptied along with the fields below.
    if (!IsGoodsNameMissing(db(), values.lastValue(QStringLiteral("商品名称")))) values.setValue(QStringLiteral("商品名称"), QString());
    // These belong to the goods entered before and must not carry over to the new code. The last
    // two captions come from the field dictionary, so they follow its wording.
    const QStringList blanked = {QStringLiteral("计量单位"), QStringLiteral("计量规格"), QStringLiteral("税率"),
                                 QStringLiteral("进价"),     QStringLiteral("含税进价"), QStringLiteral("售价"),
                                 QStringLiteral("含税售价"), QStringLiteral("零售价"),   QStringLiteral("购进数量"),
                                 FieldCaption(session_.data(), field::barcode), FieldCaption(session_.data(), field::goodsText)};
    for (const QString& caption : blanked) values.setValue(caption, QString());
}

// Delivers the chosen account in one of two ways: by signal for a settlement, or into the property
// bar for the account books. The pane closes after either. If the row has gone, the tree is
// reloaded and the pane stays open for another pick.
void TreeController::accountPick(bool settlement) {
    const qint64 nos = selectedNoS();
    if (!holdsAccounts() || nos == 0) return;
    const auto row = readAccount(db(), nos);
    if (!row) {
        reload();
        return;
    }
    if (settlement) {
        Q_EMIT methodAccountPicked(row->number, row->name);
    } else {
        PropertyValues& values = session_.propertyBar().values();
        values.setValue(FieldCaption(session_.data(), field::accountName), row->name);
        values.setValue(FieldCaption(session_.data(), field::accountNumber), row->number);
    }
    window_.hidePane();
}

// ---------------------------------------------------------------- mouse, keys, folding, drops

std::optional<TreePopup> TreeController::popupForKind() {
    switch (kindTree()) {
    case KindTree::GoodsClasses:
        return goodsClassPopup();
    case KindTree::Accounts:
        if (const qint64 nos = holdsAccounts() ? selectedNoS() : 0) {
            runDatabaseStep(QStringLiteral("Form6.tvwDB_MouseDown   "), [&] {
                if (const auto row = readAccount(db(), nos)) {
                    // The side is stored as a caption, not as a code, so it is compared with the
                    // dictionary's present wording. A side that matches neither caption leaves
                    // both ticks off.
                    debitTicked_ = row->side == FieldCaption(session_.data(), field::debitAmount);
                    creditTicked_ = !debitTicked_ && row->side == FieldCaption(session_.data(), field::creditAmount);
                }
            });
        }
        return accountPopup(debitTicked_, creditTicked_);
    case KindTree::None:
        break;
    }
    return std::nullopt;
}

void TreeController::rightButton(int pointed) {
    // Selects the node under the pointer before the popup opens, because the commands act on the
    // selection. If the pointer is on no node, the selection stays and the popup applies to it.
    if (model_.isNode(pointed)) model_.setSelected(pointed);
    if (const auto popup = popupForKind()) window_.showPopup(*popup);
}

// Returns true for Enter only. Space opens the popup for the current selection but still reports
// false.
bool TreeController::keyPressed(TreeKey key) {
    setMessage(QString());
    if (key == TreeKey::Space) rightButton();
    if (key != TreeKey::Enter) return false;
    pick();
    return true;
}

void TreeController::expanded(int node) { model_.setOpen(node, true); }

void TreeController::collapsed(int node) {
    model_.setOpen(node, false);
    // In the goods-class tree, folding one node also marks each node below the top level as
    // closed, across the whole tree and not just under the folded one.
    if (kindTree() != KindTree::GoodsClasses || !holdsGoods()) return;
    for (int n : model_.nodesInOrder())
        if (model_.nodeParent(n) >= 0) model_.setOpen(n, false);
}

// Moves the selected account under the target by rewriting its Index_ID. The decision rests on
// parent links read from the table within the same transaction as the update, not on the tree,
// which may be out of date. Whatever is decided, the accounts are loaded again at the end.
void TreeController::drop(int target) {
    const int dragged = model_.selected();
    if (!holdsAccounts() || !model_.isNode(target) || dragged < 0) return;
    const qint64 moved = model_.nodeNoS(dragged);
    const qint64 onto = model_.nodeNoS(target);
    bool refused = false;
    runDatabaseStep(QStringLiteral("Form6.tvwDB_OLEDragDrop   "), [&] {
        // Reset inside the step, so that a repeated run would not carry over an earlier outcome.
        // Other steps here do the same with their results.
        refused = false;
        dao::Transaction transaction(db());
        QHash<qint64, QString> parents;
        auto rs = db().OpenRecordset(QStringLiteral("Select NoS, Index_ID From Zhang4Ben3"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            parents.insert(qint64(rs->Value(QStringLiteral("NoS")).toDouble()), textOf(rs->Value(QStringLiteral("Index_ID"))));
        rs->Close();
        if (!parents.contains(moved)) return;  // gone: the reload below shows it
        QString parent;
        // Index_ID is text and holds the parent's NoS, with "0" for the top level: account 5
        // dropped on account 8 gets "8". The cases that return leave before anything is written.
        switch (decideDrop(moved, onto, parents)) {
        case DropDecision::ToTop:
            parent = QStringLiteral("0");
            break;
        case DropDecision::Under:
            parent = QString::number(onto);
            break;
        // Putting an account under its own descendant would close a loop that no longer hangs from
        // the top. The refusal is only noted here, so that the message box opens after the
        // transaction has ended.
        case DropDecision::RefuseDescendant:
            refused = true;
            return;
        case DropDecision::Nothing:
            return;
        }
        db().Execute(QStringLiteral("Update Zhang4Ben3 Set Index_ID = ? Where NoS = ?"), dao::dbFailOnError, {parent, number(moved)});
        transaction.commit();
    });
    if (refused)
        platform::MsgBox(QStringLiteral("请单击鼠标选定被修改项后再进行拖放操作。"), platform::vbExclamation,
                         kindName(TaskKindId::AccountDetail));
    loadAccountTree();
}

// ---------------------------------------------------------------- popup commands

void TreeController::run(TreeCommand command) {
    using C = TreeCommand;
    // A command goes through only if the tree holds the data it is meant for; a class command on
    // the account tree, for one, is dropped silently. The methods called below rely on this check
    // and do not repeat it.
    if (isAccountCommand(command) ? !holdsAccounts() : !holdsGoods()) return;
    switch (command) {
    case C::AddParentClass: return addParentClass();
    case C::AddChildClass: return addChildClass();
    case C::DeleteClass: return deleteClass();
    case C::RenameClass: return startClassEdit(ClassNameEdit);
    case C::RecodeClass: return startClassEdit(ClassCodeEdit);
    case C::ExpandAll: return expandAll();
    case C::CollapseAll: return collapseAll();
    case C::RenumberAccount: return startAccountEdit(AccountNumberEdit);
    case C::RenameAccount: return startAccountEdit(AccountNameEdit);
    case C::SetPayable: return setFlag(field::accountPayable, QStringLiteral("可支付"));
    case C::SetNotPayable: return setFlag(field::accountPayable, QStringLiteral("不可支付"));
    case C::SetDebit: return setSide(true);
    case C::SetCredit: return setSide(false);
    case C::SetSettleable: return setFlag(field::accountSettleable, QStringLiteral("可结清"));
    case C::SetNotSettleable: return setFlag(field::accountSettleable, QStringLiteral("不可结清"));
    case C::MoveToTop: return moveToTop();
    case C::AddAccount: return addAccount();
    case C::DeleteAccount: return deleteAccount();
    case C::Refresh: return loadAccountTree();
    case C::Leave: return leave();
    }
}

void TreeController::addParentClass() {
    // The row is created first because the node needs its NoS. The new node is then selected,
    // ready for a rename or recode command.
    qint64 nos = 0;
    GoodsClassRecords records(db(), *this);
    runDatabaseStep(kClassTag, [&] { nos = records.addPlaceholder(0); });
    model_.setSelected(model_.addTopNode(nos, classNodeText(kNewTopClassName, kNewTopClassCode), kTopTag));
}

void TreeController::addChildClass() {
    const int parent = model_.selected();
    if (parent < 0) return;
    // Classes have two levels only, so a class may be added just under a node with the top tag.
    if (model_.nodeTag(parent) != kTopTag) {
        beep();
        setMessage(QStringLiteral("错误！在子类下不予许加入类。"));
        return;
    }
    const qint64 parentNoS = model_.nodeNoS(parent);
    GoodsClassRecords records(db(), *this);
    qint64 nos = 0;
    runDatabaseStep(kClassTag, [&] {
        // 0 doubles as the sign that the parent row was not found. The parent is read again first,
        // so that no child is appended to a class deleted in the meantime.
        nos = 0;
        if (records.read(parentNoS)) nos = records.addPlaceholder(parentNoS);
    });
    if (nos == 0) {
        reload();
        return;
    }
    model_.addChildNode(parent, nos, classNodeText(kNewChildClassName, kNewChildClassCode), kChildTag);
}

// Collects all it needs in a first step, then decides, and removes the node and the row last. Top
// classes must be empty, children with the placeholder code go without a question, and other
// children ask first if goods use their code.
void TreeController::deleteClass() {
    const int n = model_.selected();
    if (n < 0) return;
    // A copy, since its fields are still needed after removeNode has taken the node out of the
    // model.
    const TreeNode node = model_.node(n);
    GoodsClassRecords records(db(), *this);
    std::optional<GoodsClassRow> row;
    std::optional<GoodsClassRow> parent;
    bool hasGoods = false;
    runDatabaseStep(kClassTag, [&] {
        row = records.read(node.nos);
        if (!row || node.tag == kTopTag) return;
        parent = records.read(row->parent);
        // Goods belong to a class by the start of their code: parent "01" and child "002" look for
        // "01002*". SqlLikeText is applied to the codes alone, so the star added here keeps
        // working as a wildcard. A child still on the placeholder code is not looked up.
        if (parent && runtime::Trim(row->code) != kNewChildClassCode)
            hasGoods = records.goodsMatch(dao::SqlLikeText(runtime::Trim(parent->code)) + dao::SqlLikeText(runtime::Trim(row->code)) +
                                          QStringLiteral("*"));
    });
    if (!row || (node.tag != kTopTag && !parent)) {
        reload();
        return;
    }
    if (node.tag == kTopTag) {
        // Goes by the children the tree shows and refuses before anything is removed.
        if (!node.children.isEmpty()) {
            beep();
            setMessage(QStringLiteral("被删除父类包含子类！请删除子类后再删除父类。"));
            return;
        }
    } else if (runtime::Trim(row->code) == kNewChildClassCode) {
        model_.removeNode(n);
        runDatabaseStep(kClassTag, [&] { records.remove(node.nos); });
        // The selection is asked for again, because n no longer stands for the removed node.
        model_.setOpen(model_.selected(), false);
        return;
    } else {
        if (hasGoods && platform::MsgBox(QStringLiteral("被删除子类包含商品纪录！确定删除子类吗？"), platform::vbOKCancel) !=
                            platform::vbOK)
            return;
        model_.setOpen(node.parent, false);
    }
    model_.removeNode(n);
    runDatabaseStep(kClassTag, [&] { records.remove(node.nos); });
    setMessage(QString());
}

// Opens the label editor on a class's code or name. A name may be changed at any time, but a code
// only while no goods carry it, since goods are tied to their class through the code and would
// lose it.
void TreeController::startClassEdit(TreeEditMode mode) {
    editMode_ = mode;
    const int n = model_.selected();
    if (n < 0) return;
    const TreeNode node = model_.node(n);
    GoodsClassRecords records(db(), *this);
    std::optional<GoodsClassRow> row;
    bool hasGoods = false;
    runDatabaseStep(kClassTag, [&] {
        row = records.read(node.nos);
        // Renaming needs no look at the goods, so the search is made for a code edit only.
        if (!row || mode != ClassCodeEdit) return;
        // A top class's goods begin with its code; a child class's have any two characters first,
        // so goods of a child class of the same code under another parent count as well.
        const QString code = dao::SqlLikeText(runtime::Trim(row->code));
        hasGoods = records.goodsMatch(node.tag == kTopTag ? code + QStringLiteral("*")
                                                          : QStringLiteral("??") + code + QStringLiteral("*"));
    });
    if (!row) {
        reload();
        return;
    }
    if (hasGoods) {
        beep();
        setMessage(QStringLiteral("这个类下已经包含了商品的信息，不能购修改它的标识。"));
        return;
    }
    // The editor starts from the bare code or name, not from the node's text, which combines the
    // two.
    model_.beginEdit(n, mode == ClassCodeEdit ? row->code : row->name);
    window_.startLabelEdit(n);
}

void TreeController::expandAll() {
    // Comes before the walk, so that nodesInOrder also covers what it brings into the model.
    model_.fetchAll();
    for (int n : model_.nodesInOrder()) window_.bringIntoView(n);
}

void TreeController::collapseAll() {
    for (int n : model_.nodesInOrder()) window_.collapse(n);
}

// Tells whether a change to an account may go ahead: true if no ledger row uses the value,
// otherwise whatever the user answers. Only the first book found is named in the question. The
// field is pasted into the SQL as a column name, so it must be one of the code's own constants and
// not input; the value is bound.
bool TreeController::ledgerUseAllows(const QString& field, const QString& value, const QString& tail, const QString& title) {
    QString book;
    bool used = false;
    runDatabaseStep(QStringLiteral("Form6.Ledger   "), [&] {
        auto rs = db().OpenRecordset(QStringLiteral("Select T148 From Zhang4Bu2_All Where %1 = ?").arg(field), dao::dbOpenSnapshot, 0,
                                     {value});
        used = !rs->Eof();
        book = used ? textOf(rs->Value(field::bookName)) : QString();
    });
    if (!used) return true;
    return platform::MsgBox(QStringLiteral("此科目已经被帐簿‘") + book + tail, platform::vbOKCancel, title) == platform::vbOK;
}

// Begins the edit of an account's number or name after asking about its use in the ledgers.
// editMode_ is set only once all checks have passed, so a declined question leaves the earlier
// mode in place.
void TreeController::startAccountEdit(TreeEditMode mode) {
    const qint64 nos = selectedNoS();
    if (nos == 0) return;
    std::optional<AccountRow> row;
    runDatabaseStep(QStringLiteral("Form6.tvwDB_AfterLabelEdit   "), [&] { row = readAccount(db(), nos); });
    if (!row) {
        reload();
        return;
    }
    // This local hides the helper function number() for the rest of the method.
    const bool number = mode == AccountNumberEdit;
    if (!ledgerUseAllows(number ? field::accountNumber : field::accountName, number ? row->number : row->name, kChangeTail,
                         number ? QStringLiteral("科目") : QStringLiteral("帐簿")))
        return;
    editMode_ = mode;
    model_.beginEdit(model_.selected(), number ? row->number : row->name);
    window_.startLabelEdit(model_.selected());
}

// Adds a placeholder account at the top level, but only one at a time. The search and the insert
// share a transaction, and the node is added once the row's number is known.
void TreeController::addAccount() {
    bool unfinished = false;
    qint64 nos = 0;
    runDatabaseStep(QStringLiteral("Menu.AddKM   "), [&] {
        unfinished = false;
        dao::Transaction transaction(db());
        {
            // Either placeholder is enough to block: an account that has been given a name but
            // still has the default number counts as unfinished too.
            auto found = db().OpenRecordset(QStringLiteral("Select NoS From Zhang4Ben3 Where Name = ? Or [Index] = ?"),
                                            dao::dbOpenSnapshot, 0, {QStringLiteral("空科目"), QStringLiteral("科目编号")});
            unfinished = !found->Eof();
        }
        if (unfinished) return;
        // The condition is there to open an updatable recordset without fetching the existing
        // accounts; it is used for the append alone.
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Zhang4Ben3 Where NoS = 0"), dao::dbOpenDynaset);
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), QStringLiteral("科目编号"));
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("空科目"));
        rs->SetValue(field::accountPayable, QStringLiteral("不可支付"));
        // A single blank means no side yet. setSide trims it to empty and so lets the first choice
        // through without a question.
        rs->SetValue(field::accountSide, QStringLiteral(" "));
        rs->SetValue(field::accountSettleable, QStringLiteral("不可结清"));
        rs->SetValue(QStringLiteral("Index_ID"), QStringLiteral("0"));
        rs->Update();
        // After Update, DAO does not stand on the new record. Moving to the LastModified bookmark
        // does that, and only then does NoS give the new row's number.
        rs->SetBookmark(rs->LastModified());
        nos = qint64(rs->Value(QStringLiteral("NoS")).toDouble());
        rs->Close();
        transaction.commit();
    });
    if (unfinished) {
        beep();
        setMessage(QStringLiteral("已经包含了一个空科目，或者您有一个科目没有填写编号或名称。"));
    } else {
        model_.addTopNode(nos, accountNodeText(QStringLiteral("科目编号"), QStringLiteral("空科目")), QStringLiteral("科目编号"));
    }
    // When the new account is the only node, it becomes the selection, so that the next command
    // has something to act on.
    if (model_.nodeCount() == 1) model_.setSelected(model_.firstNode());
}

// Deletes one account and keeps its children, which move to the top level. The tree is loaded
// again in each case past the selection check, also when the user declines or the row has already
// gone.
void TreeController::deleteAccount() {
    const qint64 nos = selectedNoS();
    if (nos == 0) return;
    std::optional<AccountRow> row;
    runDatabaseStep(QStringLiteral("Menu.delkm   "), [&] { row = readAccount(db(), nos); });
    // The question comes before anything is locked; the delete and the lifting of the children
    // are one write.
    if (row && ledgerUseAllows(field::accountNumber, row->number, QStringLiteral("’使用确定删除吗？"), QStringLiteral("科目"))) {
        runDatabaseStep(QStringLiteral("Menu.delkm   "), [&] {
            dao::Transaction transaction(db());
            db().Execute(QStringLiteral("Delete From Zhang4Ben3 Where NoS = ?"), dao::dbFailOnError, {number(nos)});
            // Index_ID is text, so the number is bound as a string here, unlike NoS in the
            // statement above.
            db().Execute(QStringLiteral("Update Zhang4Ben3 Set Index_ID = '0' Where Index_ID = ?"), dao::dbFailOnError,
                         {QString::number(nos)});
            transaction.commit();
        });
    }
    loadAccountTree();
}

// Reads the account in one step and writes in another, so that the question about ledger use falls
// between them. The ticks for the popup are updated only after the write.
void TreeController::setSide(bool debit) {
    const int n = model_.selected();
    const qint64 nos = selectedNoS();
    if (nos == 0) return;
    const QString tag = debit ? QStringLiteral("Menu.jf   ") : QStringLiteral("Menu.df   ");
    std::optional<AccountRow> row;
    runDatabaseStep(tag, [&] { row = readAccount(db(), nos); });
    if (!row) {
        reload();
        return;
    }
    // An account without a side gets one without a question, however many entries use it.
    if (!runtime::Trim(row->side).isEmpty() &&
        !ledgerUseAllows(field::accountNumber, row->number, kChangeTail, QStringLiteral("科目")))
        return;
    // What is stored is the caption itself, the same text that popupForKind compares when it sets
    // the ticks.
    const QString side = FieldCaption(session_.data(), debit ? field::debitAmount : field::creditAmount);
    runDatabaseStep(tag, [&] {
        db().Execute(QStringLiteral("Update Zhang4Ben3 Set T86 = ? Where NoS = ?"), dao::dbFailOnError, {side, number(nos)});
    });
    model_.setText(n, accountNodeText(row->number, row->name));
    debitTicked_ = debit;
    creditTicked_ = !debit;
}

// Stores one of the two-way settings without asking about ledger use. The field goes into the
// statement as a column name, so callers must pass a constant. Read and update share a step, and
// if the row is missing nothing is written and the tree is reloaded.
void TreeController::setFlag(const QString& field, const QString& value) {
    const int n = model_.selected();
    const qint64 nos = selectedNoS();
    if (nos == 0) return;
    std::optional<AccountRow> row;
    runDatabaseStep(field == field::accountPayable ? QStringLiteral("Menu.kezf   ") : QStringLiteral("Menu.ke   "), [&] {
        row = readAccount(db(), nos);
        if (row)
            db().Execute(QStringLiteral("Update Zhang4Ben3 Set %1 = ? Where NoS = ?").arg(field), dao::dbFailOnError,
                         {value, number(nos)});
    });
    if (!row) return reload();
    // The number and name just read are shown, which also picks up a change made to them
    // elsewhere.
    model_.setText(n, accountNodeText(row->number, row->name));
}

void TreeController::moveToTop() {
    const qint64 nos = selectedNoS();
    if (nos == 0) return;
    runDatabaseStep(QStringLiteral("Menu.gen1   "), [&] {
        db().Execute(QStringLiteral("Update Zhang4Ben3 Set Index_ID = '0' Where NoS = ?"), dao::dbFailOnError, {number(nos)});
    });
    loadAccountTree();
}

void TreeController::leave() {
    const TaskKind& kind = taskKind(session_.currentTask().kind);
    // For these two tasks the tree only helps to choose an account, so leaving just hides the
    // pane. For the account detail task it ends the task: panes are hidden, the current task is
    // cleared and the workspace is reset after that. Other tasks are left alone.
    if (kind.is(TaskKindId::Settlement) || kind.is(TaskKindId::AccountBooks)) {
        window_.hidePane();
    } else if (kind.is(TaskKindId::AccountDetail)) {
        for (int pane : {1, 2, 4, 5}) session_.mainWindowView().setPaneVisible(pane, false);
        window_.hidePane();
        session_.setCurrentTask({});
        session_.shellRoutines().resetWorkspace();
    }
}

// ---------------------------------------------------------------- the end of a label edit

LabelEditResult TreeController::finishLabelEdit(int node, const QString& typed) {
    // Decides what happens to a typed label. Input is changed to upper case first, so "ab1" is
    // handled as "AB1". A quote or an overlong text is turned down here, and the rest goes to the
    // class or account method according to editMode_. Whatever is not passed on ends as cancelled,
    // with the node's present text to show.
    model_.endEdit();
    LabelEditResult result;
    if (!model_.isNode(node)) return result;
    const QString text = typed.toUpper();
    if (text.contains(QLatin1Char('\''))) {
        platform::MsgBox(text + QStringLiteral("中包含“ ' ”，这是内建符号，不能使用。"), platform::vbInformation,
                         kindName(TaskKindId::AccountDetail));
        // Overrides the mode that the start method set, so neither save branch below can be
        // reached with this text.
        editMode_ = RefusedEdit;
    }
    result.cancel = true;
    const bool classMode = editMode_ == ClassCodeEdit || editMode_ == ClassNameEdit;
    const bool accountMode = editMode_ == AccountNumberEdit || editMode_ == AccountNameEdit;
    if (editMode_ == RefusedEdit) {
        // A refused account edit reads the row again, so the node shows the stored values and not
        // the typed ones.
        if (holdsAccounts()) runDatabaseStep(QStringLiteral("Form6.tvwDB_AfterLabelEdit   "), [&] { showAccountRow(node); });
    } else if (runtime::Trim(text).size() > 50) {
        beep();
        setMessage(QStringLiteral("输入的内容超过50个字符，不能保存。"));
    } else if (classMode && holdsGoods()) {
        return finishClassEdit(node, text);
    } else if (accountMode && holdsAccounts()) {
        return finishAccountEdit(node, text);
    }
    result.shown = model_.nodeText(node).toString();
    return result;
}

// Saves a class's code or name and shows the row as it then stands. Three outcomes are kept apart:
// saved, cancelled because the code is empty or taken, and gone, where the whole tree is reloaded.
LabelEditResult TreeController::finishClassEdit(int node, const QString& text) {
    LabelEditResult result;
    const qint64 nos = model_.nodeNoS(node);
    GoodsClassRecords records(db(), *this);
    bool gone = false;
    runDatabaseStep(kClassTag, [&] {
        result = {};
        gone = false;
        if (editMode_ == ClassCodeEdit) {
            const QString code = runtime::Trim(text);
            const auto taken = records.codeTaken(nos, code);
            // No answer means that the class row no longer exists, which is different from a code
            // already in use.
            if (!taken) {
                gone = true;
                return;
            }
            if (*taken || code.isEmpty()) {
                result.cancel = true;
                return;
            }
            // The three blanks fill the place of the name, which is not being edited; the branch
            // below does the same for the code.
            records.write(nos, code, QStringLiteral("   "));
        } else if (!records.write(nos, QStringLiteral("   "), runtime::Trim(text))) {
            gone = true;
            return;
        }
        // Reads the row back, so the label combines the new value with the stored other half, and
        // a row that has vanished is noticed.
        const auto row = records.read(nos);
        if (!row) {
            gone = true;
            return;
        }
        result.shown = classNodeText(row->name, row->code);
    });
    if (gone) {
        reload();
        // The reload has replaced the nodes, so the old index is not used again and no text is
        // offered for it.
        return {true, QString()};
    }
    if (result.cancel) result.shown = model_.nodeText(node).toString();
    else model_.setText(node, result.shown);
    return result;
}

// Brings one node's text and tag in line with its account row; the tag holds the account number.
// False means that the row is gone and the node was left unchanged. It queries the database, so
// both callers run it inside a step.
bool TreeController::showAccountRow(int node) {
    const auto row = readAccount(db(), model_.nodeNoS(node));
    if (!row) return false;
    model_.setText(node, accountNodeText(row->number, row->name));
    model_.setTag(node, row->number);
    return true;
}

// Saves an account's number or name. A value found in the table or an empty one is reported and
// not written. In each case the node is then filled from the stored row, so the label shows what
// the table really holds.
LabelEditResult TreeController::finishAccountEdit(int node, const QString& text) {
    const bool numberEdit = editMode_ == AccountNumberEdit;
    const QString value = runtime::Trim(text);
    // One of two fixed column names, which is why it can be put straight into the SQL below; the
    // typed value is always bound.
    const QString field = numberEdit ? QStringLiteral("[Index]") : QStringLiteral("Name");
    const qint64 nos = model_.nodeNoS(node);
    LabelEditResult result;
    bool gone = false;
    runDatabaseStep(QStringLiteral("Form6.tvwDB_AfterLabelEdit   "), [&] {
        result = {};
        auto same = db().OpenRecordset(QStringLiteral("Select NoS From Zhang4Ben3 Where %1 = ?").arg(field), dao::dbOpenSnapshot, 0,
                                       {value});
        const bool taken = !same->Eof();
        same->Close();
        if (taken) {
            beep();
            setMessage(numberEdit ? QStringLiteral("科目编号重复。") : QStringLiteral("科目名称重复。"));
            result.cancel = true;
        } else if (value.isEmpty()) {
            beep();
            setMessage(numberEdit ? QStringLiteral("科目编号不能为空。") : QStringLiteral("科目名称不能为空。"));
        } else {
            db().Execute(QStringLiteral("Update Zhang4Ben3 Set %1 = ? Where NoS = ?").arg(field), dao::dbFailOnError,
                         {value, number(nos)});
        }
        // Runs after a refusal as well as after a save, which puts the stored text back on the
        // node and also detects a deleted account.
        gone = !showAccountRow(node);
    });
    if (gone) {
        reload();
        return {true, QString()};
    }
    result.shown = model_.nodeText(node).toString();
    return result;
}

}  // namespace biz
