#include "masters/tree_model.h"

#include "runtime/functions.h"

#include <QMimeData>
#include <algorithm>
#include <limits>

namespace biz {

namespace {

QString textOf(const runtime::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

const QString kTopTag = QStringLiteral("Publisher");
const QString kChildTag = QStringLiteral("Authors");
const QString kMime = QStringLiteral("application/x-tradedesk-tree-node");

bool textBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// A parent reference names the row whose NoS, written out, it equals as the database compares
// texts (without regard to case and trailing blanks): a decimal number without leading zeros.
// kNoNumber when it names none.
constexpr qint64 kNoNumber = std::numeric_limits<qint64>::min();
qint64 referencedNumber(const QString& reference) {
    qsizetype end = reference.size();
    while (end > 0 && reference[end - 1] == QLatin1Char(' ')) --end;
    const bool negative = end > 0 && reference[0] == QLatin1Char('-');
    const qsizetype first = negative ? 1 : 0;
    const qsizetype digits = end - first;
    if (digits <= 0 || digits > 18 || (reference[first] == QLatin1Char('0') && (digits > 1 || negative))) return kNoNumber;
    qint64 n = 0;
    for (qsizetype i = first; i < end; ++i) {
        const char16_t c = reference[i].unicode();
        if (c < u'0' || c > u'9') return kNoNumber;
        n = n * 10 + (c - u'0');
    }
    return negative ? -n : n;
}


// The rows of a table read once from first to last, counted before they are read, so that what
// holds them is sized once.
size_t rowsToRead(dao::Recordset& rs) { return size_t(std::max(rs.CountRows(-1, nullptr), 0L)); }

// The text without its leading and trailing blanks (U+0020 only, as runtime::Trim), uncopied.
QStringView blankTrimmed(QStringView text) {
    while (!text.isEmpty() && text.front() == QLatin1Char(' ')) text = text.mid(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
    return text;
}

}  // namespace

QString classNodeText(const QString& name, const QString& code) {
    const QStringView trimmed = blankTrimmed(code);
    QString text;
    text.reserve(name.size() + 2 + trimmed.size());
    return text.append(name).append(u": ").append(trimmed);
}
QString accountNodeText(const QString& number, const QString& name) {
    QString text;
    text.reserve(number.size() + 2 + name.size());
    return text.append(number).append(u": ").append(name);
}

qint64 keyNumber(const QString& key) {
    qint64 n = 0;
    for (QChar c : key) {
        if (!c.isDigit() || c.unicode() > 127) break;
        n = n * 10 + (c.unicode() - '0');
        if (n > (qint64(1) << 53)) break;
    }
    return n;
}

TreeModel::TreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TreeModel::beginLoad(KindTree content) {
    beginResetModel();
    content_ = content;
    nodes_.clear();
    tops_.clear();
    byNoS_.clear();
    alive_ = 0;
    selected_ = -1;
    editing_ = -1;
}

void TreeModel::clear() {
    beginLoad(KindTree::None);
    endResetModel();
    Q_EMIT selectedChanged(-1);
}

int TreeModel::append(qint64 nos, const QString& text, const QString& tag, int parent) {
    TreeNode n;
    n.nos = nos;
    n.text = text;
    n.tag = tag;
    n.parent = parent;
    const int number = int(nodes_.size());
    nodes_.push_back(std::move(n));
    byNoS_.insert(nos, number);
    ++alive_;
    return number;
}

void TreeModel::placeTop(int n) {
    const auto at = std::upper_bound(tops_.begin(), tops_.end(), n,
                                     [this](int a, int b) { return textBefore(nodes_[a].text, nodes_[b].text); });
    tops_.insert(at, n);
}

void TreeModel::renumber(const QList<int>& siblings) {
    for (int i = 0; i < siblings.size(); ++i) nodes_[siblings[i]].row = i;
}

void TreeModel::loadGoodsClasses(dao::Database& db) {
    struct Row {
        qint64 nos;
        QString code;
        QString name;
        qint64 parent;
    };
    std::vector<Row> rows;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select NoS, [Index], Name, Index_ID From Shang1Pin3Fen1Lei4"),
                                   dao::dbOpenForwardOnly);
        rows.reserve(rowsToRead(*rs));
        // The fields by their place in the select list: NoS, Index, Name, Index_ID.
        for (; !rs->Eof(); rs->MoveNext()) {
            const runtime::Variant parent = rs->Fields(3).Value();
            rows.push_back({qint64(rs->Fields(0).Value().toDouble()), textOf(rs->Fields(1).Value()), textOf(rs->Fields(2).Value()),
                            parent.isNull() ? -1 : qint64(parent.toDouble())});
        }
    }
    beginLoad(KindTree::GoodsClasses);
    nodes_.reserve(rows.size());
    byNoS_.reserve(qsizetype(rows.size()));
    // A class whose code makes it a top class is one, whatever its parent reference says: it is
    // shown once, never a second time under that parent.
    const auto isTop = [](const Row& r) { return blankTrimmed(r.code).size() == 2; };
    std::vector<int> topRows;
    QSet<qint64> topNumbers;
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i)
        if (isTop(rows[i]) && !topNumbers.contains(rows[i].nos)) {
            topRows.push_back(i);
            topNumbers.insert(rows[i].nos);
        }
    // (parent NoS, row) of the sub-classes, sorted: each top class's rows are a run of it, in
    // table order.
    std::vector<std::pair<qint64, int>> childRows;
    for (int i = 0; i < count; ++i)
        if (!isTop(rows[i]) && topNumbers.contains(rows[i].parent)) childRows.emplace_back(rows[i].parent, i);
    std::sort(childRows.begin(), childRows.end());
    for (int i : topRows) {
        const Row& r = rows[i];
        const int top = append(r.nos, classNodeText(r.name, r.code), kTopTag, -1);
        placeTop(top);
        const auto [first, last] = std::equal_range(childRows.begin(), childRows.end(), std::pair<qint64, int>(r.nos, 0),
                                                    [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = first; it != last; ++it) {
            const Row& child = rows[it->second];
            if (byNoS_.contains(child.nos)) continue;
            const int n = append(child.nos, classNodeText(child.name, child.code), kChildTag, top);
            nodes_[top].children << n;
        }
        renumber(nodes_[top].children);
    }
    renumber(tops_);
    selected_ = firstNode();
    endResetModel();
    Q_EMIT loaded();
    Q_EMIT selectedChanged(selected_);
}

void TreeModel::loadAccounts(dao::Database& db) {
    struct Row {
        qint64 nos;
        QString number;
        QString name;
    };
    std::vector<Row> rows;
    // (the NoS a row's parent reference names, the row), sorted: the rows under each parent are
    // a run of it, in table order.
    std::vector<std::pair<qint64, int>> byParent;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select NoS, [Index], Name, Index_ID From Zhang4Ben3"), dao::dbOpenForwardOnly);
        rows.reserve(rowsToRead(*rs));
        byParent.reserve(rows.capacity());
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint64 parent = referencedNumber(textOf(rs->Fields(3).Value()));
            if (parent != kNoNumber) byParent.emplace_back(parent, int(rows.size()));
            rows.push_back({qint64(rs->Fields(0).Value().toDouble()), textOf(rs->Fields(1).Value()), textOf(rs->Fields(2).Value())});
        }
    }
    std::sort(byParent.begin(), byParent.end());
    const auto childRows = [&](qint64 nos) {
        return std::equal_range(byParent.begin(), byParent.end(), std::pair<qint64, int>(nos, 0),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
    };
    beginLoad(KindTree::Accounts);
    nodes_.reserve(rows.size());
    byNoS_.reserve(qsizetype(rows.size()));
    // Depth first, a sub-tree complete before its next sibling, as node numbers count them. Each
    // row has one parent reference, so no row is reached twice and a loop is never entered.
    struct Step {
        int row;
        int parent;
    };
    std::vector<Step> stack;
    const auto push = [&](qint64 nos, int parent) {
        const auto [first, last] = childRows(nos);
        for (auto it = last; it != first;) stack.push_back({(--it)->second, parent});
    };
    push(0, -1);  // the top accounts: Index_ID "0"
    while (!stack.empty()) {
        const Step s = stack.back();
        stack.pop_back();
        const Row& r = rows[s.row];
        if (byNoS_.contains(r.nos)) continue;
        // The tag is a copy of its own: sharing the text read would keep every row's read text
        // alive, scattered among the freed rows, and each later load would pay for the holes.
        const int n = append(r.nos, accountNodeText(r.number, r.name), QString(r.number.constData(), r.number.size()), s.parent);
        if (s.parent < 0) placeTop(n);
        else nodes_[s.parent].children << n;
        push(r.nos, n);
    }
    for (TreeNode& n : nodes_) renumber(n.children);
    renumber(tops_);
    selected_ = firstNode();
    endResetModel();
    Q_EMIT loaded();
    Q_EMIT selectedChanged(selected_);
}

int TreeModel::firstNode() const {
    for (int n = 0; n < nodeSlots(); ++n)
        if (nodes_[n].alive) return n;
    return -1;
}

QList<int> TreeModel::nodesInOrder() const {
    QList<int> list;
    for (int n = 0; n < nodeSlots(); ++n)
        if (nodes_[n].alive) list << n;
    return list;
}

bool TreeModel::isAncestor(int ancestor, int n) const {
    for (int p = isNode(n) ? nodes_[n].parent : -1; p >= 0; p = nodes_[p].parent)
        if (p == ancestor) return true;
    return false;
}

void TreeModel::setSelected(int n) {
    if (!isNode(n)) n = -1;
    if (n == selected_) return;
    selected_ = n;
    Q_EMIT selectedChanged(n);
}

int TreeModel::addTopNode(qint64 nos, const QString& text, const QString& tag) {
    const int n = append(nos, text, tag, -1);
    const auto at = std::upper_bound(tops_.begin(), tops_.end(), n,
                                     [this](int a, int b) { return textBefore(nodes_[a].text, nodes_[b].text); });
    const int row = int(at - tops_.begin());
    beginInsertRows(QModelIndex(), row, row);
    tops_.insert(row, n);
    renumber(tops_);
    endInsertRows();
    return n;
}

int TreeModel::addChildNode(int parent, qint64 nos, const QString& text, const QString& tag) {
    TreeNode& p = nodes_[parent];
    const bool shown = p.fetched || p.children.isEmpty();
    if (!shown) {
        const int n = append(nos, text, tag, parent);
        nodes_[parent].children << n;
        renumber(nodes_[parent].children);
        return n;
    }
    const int row = int(p.children.size());
    beginInsertRows(indexOf(parent), row, row);
    const int n = append(nos, text, tag, parent);
    nodes_[parent].fetched = true;
    nodes_[parent].children << n;
    renumber(nodes_[parent].children);
    endInsertRows();
    return n;
}

const QList<int>& TreeModel::siblingsOf(int n) const {
    return nodes_[n].parent < 0 ? tops_ : nodes_[nodes_[n].parent].children;
}

void TreeModel::removeNode(int n) {
    if (!isNode(n)) return;
    const int parent = nodes_[n].parent;
    QList<int>& siblings = parent < 0 ? tops_ : nodes_[parent].children;
    const int row = nodes_[n].row;
    int nextSelected = selected_;
    if (selected_ == n || isAncestor(n, selected_)) {
        if (row + 1 < siblings.size()) nextSelected = siblings[row + 1];
        else if (row > 0) nextSelected = siblings[row - 1];
        else nextSelected = parent;
    }
    const bool shown = parent < 0 || nodes_[parent].fetched;
    if (shown) beginRemoveRows(parent < 0 ? QModelIndex() : indexOf(parent), row, row);
    siblings.removeAt(row);
    renumber(siblings);
    QList<int> gone{n};
    while (!gone.isEmpty()) {
        const int g = gone.takeLast();
        nodes_[g].alive = false;
        byNoS_.remove(nodes_[g].nos);
        --alive_;
        gone << nodes_[g].children;
        if (editing_ == g) editing_ = -1;
    }
    if (shown) endRemoveRows();
    setSelected(nextSelected);
}

void TreeModel::setText(int n, const QString& text) {
    if (!isNode(n) || nodes_[n].text == text) return;
    nodes_[n].text = text;
    const QModelIndex i = indexOf(n);
    if (i.isValid()) Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void TreeModel::setTag(int n, const QString& tag) {
    if (isNode(n)) nodes_[n].tag = tag;
}

void TreeModel::setOpen(int n, bool open) {
    if (!isNode(n) || nodes_[n].open == open) return;
    nodes_[n].open = open;
    const QModelIndex i = indexOf(n);
    if (i.isValid()) Q_EMIT dataChanged(i, i, {Qt::DecorationRole, PictureRole});
}

void TreeModel::fetchAll() {
    for (int n : nodesInOrder())
        if (!nodes_[n].fetched && !nodes_[n].children.isEmpty()) fetchMore(indexOf(n));
}

void TreeModel::beginEdit(int n, const QString& bareText) {
    editing_ = isNode(n) ? n : -1;
    editText_ = bareText;
}

void TreeModel::setPictures(const QIcon& closed, const QIcon& open) {
    closedPicture_ = closed;
    openPicture_ = open;
}

// ---------------------------------------------------------------- the item model

QModelIndex TreeModel::indexOf(int n) const {
    if (!isNode(n)) return {};
    const int parent = nodes_[n].parent;
    if (parent >= 0 && (!nodes_[parent].fetched || !indexOf(parent).isValid())) return {};
    return createIndex(nodes_[n].row, 0, quintptr(n));
}

int TreeModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return -1;
    const int n = int(index.internalId());
    return isNode(n) ? n : -1;
}

int TreeModel::shownChildCount(int n) const { return nodes_[n].fetched ? int(nodes_[n].children.size()) : 0; }

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row < tops_.size() ? createIndex(row, 0, quintptr(tops_[row])) : QModelIndex();
    const int p = nodeOf(parent);
    if (p < 0 || row >= shownChildCount(p)) return {};
    return createIndex(row, 0, quintptr(nodes_[p].children[row]));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
    const int n = nodeOf(child);
    if (n < 0 || nodes_[n].parent < 0) return {};
    const int p = nodes_[n].parent;
    return createIndex(nodes_[p].row, 0, quintptr(p));
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(tops_.size());
    const int p = nodeOf(parent);
    return p < 0 ? 0 : shownChildCount(p);
}

int TreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return !tops_.isEmpty();
    const int p = nodeOf(parent);
    return p >= 0 && !nodes_[p].children.isEmpty();
}

bool TreeModel::canFetchMore(const QModelIndex& parent) const {
    const int p = nodeOf(parent);
    return p >= 0 && !nodes_[p].fetched && !nodes_[p].children.isEmpty();
}

void TreeModel::fetchMore(const QModelIndex& parent) {
    const int p = nodeOf(parent);
    if (p < 0 || nodes_[p].fetched) return;
    if (nodes_[p].children.isEmpty()) {
        nodes_[p].fetched = true;
        return;
    }
    beginInsertRows(parent, 0, int(nodes_[p].children.size()) - 1);
    nodes_[p].fetched = true;
    endInsertRows();
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    const int n = nodeOf(index);
    if (n < 0) return {};
    const TreeNode& node = nodes_[n];
    switch (role) {
    case Qt::DisplayRole:
        return node.text;
    case Qt::EditRole:
        return n == editing_ ? editText_ : node.text;
    case Qt::DecorationRole:
        return node.open ? openPicture_ : closedPicture_;
    case PictureRole:
        return node.open ? QStringLiteral("open") : QStringLiteral("closed");
    default:
        return {};
    }
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int n = nodeOf(index);
    if (role != Qt::EditRole || n < 0 || n != editing_) return false;
    editing_ = -1;
    Q_EMIT labelEdited(n, value.toString());
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    const int n = nodeOf(index);
    if (n < 0) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (n == editing_) f |= Qt::ItemIsEditable;
    if (content_ == KindTree::Accounts) f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return f;
}

Qt::DropActions TreeModel::supportedDragActions() const {
    return content_ == KindTree::Accounts ? Qt::CopyAction : Qt::IgnoreAction;
}

Qt::DropActions TreeModel::supportedDropActions() const {
    return content_ == KindTree::Accounts ? Qt::CopyAction : Qt::IgnoreAction;
}

QStringList TreeModel::mimeTypes() const { return {kMime}; }

QMimeData* TreeModel::mimeData(const QModelIndexList& indexes) const {
    auto* data = new QMimeData;
    const int n = indexes.isEmpty() ? -1 : nodeOf(indexes.first());
    data->setData(kMime, n < 0 ? QByteArray() : nodes_[n].key().toUtf8());
    return data;
}

}  // namespace biz
