/*
 * Serves the goods classes or the chart of accounts to Qt views as an item model over a flat array
 * of nodes addressed by number. A load reads its whole table first, then opens a model reset with
 * beginLoad, appends each parent before its children and lets endLoad derive rows, child runs, the
 * NoS index and the selection. Texts and tags share one character buffer and children one list of
 * node numbers, so a node holds only offsets and lengths into them. Views get the top level at
 * once and a node's children after fetchMore. A label edit runs from beginEdit through setData to
 * the labelEdited signal.
 */
#include "masters/tree_model.h"

#include "runtime/functions.h"

#include <QMimeData>
#include <QSet>
#include <algorithm>
#include <limits>

namespace biz {

namespace {

// Null and Empty both give an empty string, so a field without a value adds nothing to a node's
// text.
QString textOf(const runtime::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

const QString kTopTag = QStringLiteral("Publisher");
const QString kChildTag = QStringLiteral("Authors");
const QString kMime = QStringLiteral("application/x-tradedesk-tree-node");

// Ordering for the top level: texts that differ only in case count as equal, and the callers then
// fall back on the order in which nodes arrived.
bool textBefore(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// A parent reference names the row whose NoS, written out, it equals as the database compares
// texts (without regard to case and trailing blanks): a decimal number without leading zeros.
// kNoNumber when it names none.
constexpr qint64 kNoNumber = std::numeric_limits<qint64>::min();
qint64 referencedNumber(QStringView reference) {
    qsizetype end = reference.size();
    while (end > 0 && reference[end - 1] == QLatin1Char(' ')) --end;
    // Trailing blanks are already cut here but leading ones are not: "12 " gives 12, while " 12"
    // fails the digit check below and names no row.
    const bool negative = end > 0 && reference[0] == QLatin1Char('-');
    const qsizetype first = negative ? 1 : 0;
    const qsizetype digits = end - first;
    // At most 18 digits keeps n below 10^18, so it can neither overflow qint64 nor come out as
    // kNoNumber. "0" passes; "", "-", "012" and "-0" do not, because no NoS is written out that
    // way.
    if (digits <= 0 || digits > 18 || (reference[first] == QLatin1Char('0') && (digits > 1 || negative))) return kNoNumber;
    qint64 n = 0;
    for (qsizetype i = first; i < end; ++i) {
        const char16_t c = reference[i].unicode();
        if (c < u'0' || c > u'9') return kNoNumber;
        n = n * 10 + (c - u'0');
    }
    return negative ? -n : n;
}
qint64 referencedNumber(const runtime::Variant& reference) {
    // A string is parsed in place, without a copy; another type is first written out as text. Null
    // becomes the empty text and so names no row.
    return reference.isString() ? referencedNumber(QStringView(reference.rawString())) : referencedNumber(QStringView(textOf(reference)));
}

// The text without its leading and trailing blanks (U+0020 only, as runtime::Trim), uncopied.
QStringView blankTrimmed(QStringView text) {
    while (!text.isEmpty() && text.front() == QLatin1Char(' ')) text = text.mid(1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
    return text;
}

// The text must not be a view into the same vector: inserting a vector's own range into itself is
// undefined, and growing would move the characters away.
void appendText(std::vector<char16_t>& to, QStringView text) { to.insert(to.end(), text.utf16(), text.utf16() + text.size()); }
// A field's value as the tree shows it: Null and Empty as nothing.
void appendValue(std::vector<char16_t>& to, const runtime::Variant& v) {
    if (v.isString()) appendText(to, v.rawString());
    else appendText(to, textOf(v));
}

// Whether a walk over these NoS values needs to look out for one already taken: when two rows
// share one, or a row's NoS is the 0 that top rows name as their parent.
// Whether `nos` enters `taken` now (false: it was there).
bool take(QSet<qint64>& taken, qint64 nos) {
    if (taken.contains(nos)) return false;
    taken.insert(nos);
    return true;
}

// Works on its own copy, so the sorting leaves the caller's rows in table order. {3, 5, 3} and {0,
// 4} give true, {3, 5} gives false. Rows already in NoS order skip the sort.
bool numbersRepeat(std::vector<qint64> numbers) {
    if (!std::is_sorted(numbers.begin(), numbers.end())) std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end() ||
           std::binary_search(numbers.begin(), numbers.end(), qint64(0));
}

}  // namespace

// Name first, then the trimmed code: "Tools" with " 01 " gives "Tools: 01". loadGoodsClasses
// composes the same form straight into its buffer, so a change here must be made there too.
QString classNodeText(const QString& name, const QString& code) {
    const QStringView trimmed = blankTrimmed(code);
    QString text;
    text.reserve(name.size() + 2 + trimmed.size());
    return text.append(name).append(u": ").append(trimmed);
}
// Number first, the reverse of a class node: "1001" and "Cash" give "1001: Cash". loadAccounts
// writes the same form itself and relies on the number standing first, since it uses that part of
// the text as the node's tag.
QString accountNodeText(const QString& number, const QString& name) {
    QString text;
    text.reserve(number.size() + 2 + name.size());
    return text.append(number).append(u": ").append(name);
}

// Reads the leading ASCII digits and stops at the first other character: "17ID" gives 17, while
// "ID" and the empty key give 0.
qint64 keyNumber(const QString& key) {
    qint64 n = 0;
    for (QChar c : key) {
        if (!c.isDigit() || c.unicode() > 127) break;
        n = n * 10 + (c.unicode() - '0');
        // Stopping above 2^53 prevents overflow: n is at most 2^53 before a step, and ten times
        // that plus 9 still fits in qint64.
        if (n > (qint64(1) << 53)) break;
    }
    return n;
}

TreeModel::TreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// Builds a detached copy with its own strings and child list, so it stays valid when the model
// changes. The number is not range-checked; the caller must pass an existing slot.
TreeNode TreeModel::node(int n) const {
    const Slot& s = nodes_[n];
    TreeNode node;
    node.nos = s.nos;
    node.text = nodeText(n).toString();
    node.tag = nodeTag(n).toString();
    node.parent = s.parent;
    for (int c : nodeChildren(n)) node.children << c;
    node.row = s.row;
    node.open = s.open;
    node.fetched = s.fetched;
    node.alive = s.alive;
    return node;
}

// A key without leading digits is looked up as NoS 0. The smallest int in the probe makes
// lower_bound land on the first entry of that NoS, whatever its node number.
int TreeModel::findKey(const QString& key) const {
    const qint64 nos = keyNumber(key);
    const auto at = std::lower_bound(byNoS_.begin(), byNoS_.end(), std::pair<qint64, int>(nos, std::numeric_limits<int>::min()));
    return at != byNoS_.end() && at->first == nos ? at->second : -1;
}

// Opens a model reset that the caller has to close, as endLoad and clear do. Every node number
// handed out earlier loses its meaning here, hence the selection and the edit are dropped too.
void TreeModel::beginLoad(KindTree content) {
    beginResetModel();
    content_ = content;
    nodes_.clear();
    texts_.clear();
    childList_.clear();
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

// The buffer of the tree before last, for the next load to read into without growing it anew.
std::vector<char16_t> TreeModel::takeSpareTexts() {
    // Clearing a vector keeps its capacity, so the next load can fill the buffer without
    // allocating again. The member is left without a buffer until keepTexts hands one back.
    std::vector<char16_t> texts = std::move(spareTexts_);
    texts.clear();
    return texts;
}

// Call it after beginLoad and before any node is appended: the offsets collected while reading
// count from the start of this buffer. The previous tree's buffer becomes the spare, so two
// buffers take turns.
void TreeModel::keepTexts(std::vector<char16_t>& texts) {
    std::swap(texts_, texts);
    spareTexts_ = std::move(texts);
}

// Text is only ever added at the end, so the offsets of other nodes stay right. A replaced text
// keeps its place in the buffer until the next load. Growing may move the buffer, so a view taken
// earlier must not be used afterwards.
int TreeModel::keep(QStringView text) {
    const int at = int(texts_.size());
    appendText(texts_, text);
    return at;
}

// Adds the bare slot only: row, child list and NoS index are left to endLoad during a load and to
// the callers otherwise. The push may move nodes_, so a Slot reference held across this call is
// dead.
int TreeModel::append(qint64 nos, int text, int textLength, int tag, int tagLength, int parent) {
    Slot s;
    s.nos = nos;
    s.text = text;
    s.textLength = textLength;
    s.tag = tag;
    s.tagLength = tagLength;
    s.parent = parent;
    nodes_.push_back(s);
    ++alive_;
    return int(nodes_.size()) - 1;
}

// For single nodes added after a load; it enters the node in the NoS index at once, where a load
// leaves that to one sort in endLoad.
int TreeModel::append(qint64 nos, const QString& text, const QString& tag, int parent) {
    const int textAt = keep(text);
    const int tagAt = keep(tag);
    const int n = append(nos, textAt, int(text.size()), tagAt, int(tag.size()), parent);
    indexKey(n);
    return n;
}

// Keeps byNoS_ sorted with one entry for each NoS. When the NoS is there already, the entry passes
// to the new node, the same last-one-wins rule as in endLoad.
void TreeModel::indexKey(int n) {
    const qint64 nos = nodes_[n].nos;
    const auto at = std::lower_bound(byNoS_.begin(), byNoS_.end(), std::pair<qint64, int>(nos, std::numeric_limits<int>::min()));
    if (at != byNoS_.end() && at->first == nos) at->second = n;
    else byNoS_.insert(at, {nos, n});
}

void TreeModel::appendChild(int parent, int n) {
    Slot& p = nodes_[parent];
    // The children are a run of childList_: one that does not end it moves to its end first.
    if (p.firstChild + p.childCount != int(childList_.size()) || p.childCount == 0) {
        // With firstChild 2, three children and a list of 9 entries, the run is copied to 9..11
        // and the new child goes to 12. The old places 2..4 stay unused until the next load. A
        // node without children simply starts its run at the end.
        const int first = int(childList_.size());
        childList_.reserve(childList_.size() + size_t(p.childCount) + 1);
        for (int i = 0; i < p.childCount; ++i) childList_.push_back(childList_[size_t(p.firstChild + i)]);
        p.firstChild = first;
    }
    childList_.push_back(n);
    ++p.childCount;
}

// The children as runs of childList_ in node order (which is table order among siblings), the
// top level sorted, rows numbered and keys indexed; node number 1 selected.
void TreeModel::endLoad() {
    // Three passes place all children without a list for each parent: count them, turn the counts
    // into run starts, then fill the runs.
    const int count = int(nodes_.size());
    for (const Slot& s : nodes_)
        if (s.parent >= 0) ++nodes_[size_t(s.parent)].childCount;
    int offset = 0;
    for (Slot& s : nodes_) {
        // Child counts 2, 0, 1 give run starts 0, 2, 2. The count goes back to zero because the
        // next pass uses it as the fill position and so brings it up to its true value again.
        s.firstChild = offset;
        offset += s.childCount;
        s.childCount = 0;
    }
    childList_.resize(size_t(offset));
    for (int n = 0; n < count; ++n) {
        Slot& s = nodes_[size_t(n)];
        if (s.parent < 0) {
            tops_.push_back(n);
            continue;
        }
        Slot& p = nodes_[size_t(s.parent)];
        // The parent's running count is the child's row as well as its place in the run, so both
        // follow the order in which the nodes were appended.
        s.row = p.childCount++;
        childList_[size_t(p.firstChild + s.row)] = n;
    }
    // The stable sort leaves tops with equal texts in load order. Only the top level is sorted;
    // children keep table order.
    std::stable_sort(tops_.begin(), tops_.end(), [this](int a, int b) { return textBefore(nodeText(a), nodeText(b)); });
    renumber(tops_);
    byNoS_.reserve(size_t(count));
    for (int n = 0; n < count; ++n) byNoS_.emplace_back(nodes_[size_t(n)].nos, n);
    if (!std::is_sorted(byNoS_.begin(), byNoS_.end())) std::sort(byNoS_.begin(), byNoS_.end());
    // One node for each NoS: the last added.
    const auto last = std::unique(byNoS_.rbegin(), byNoS_.rend(), [](const auto& a, const auto& b) { return a.first == b.first; });
    // unique ran from the back, so the survivors sit at the end and the front is cut off: (5,1),
    // (5,4), (7,2) becomes (5,4), (7,2). findKey and indexKey count on one entry for each NoS.
    byNoS_.erase(byNoS_.begin(), last.base());
    // Set directly instead of through setSelected, because the model is still being reset; the
    // signal follows once the views can use the new nodes. The first node is the first one
    // appended, which need not be the top row after sorting.
    selected_ = firstNode();
    endResetModel();
    Q_EMIT loaded();
    Q_EMIT selectedChanged(selected_);
}

void TreeModel::renumber(std::span<const int> siblings) {
    for (size_t i = 0; i < siblings.size(); ++i) nodes_[size_t(siblings[i])].row = int(i);
}

void TreeModel::loadGoodsClasses(dao::Database& db) {
    using Row = LoadRow;
    std::vector<Row>& rows = loadRows_;
    rows.clear();
    std::vector<char16_t> texts = takeSpareTexts();
    // The two tags are stored once at the start of the buffer and shared by all loaded class
    // nodes: "Publisher" takes places 0 to 8, "Authors" starts at 9. That is why the tag offsets
    // below are 0 and topTagLength.
    appendText(texts, kTopTag);
    appendText(texts, kChildTag);
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select NoS, [Index], Name, Index_ID From Shang1Pin3Fen1Lei4"),
                                   dao::dbOpenForwardOnly);
        // The fields by their place in the select list: NoS, Index, Name, Index_ID.
        for (; !rs->Eof(); rs->MoveNext()) {
            const runtime::Variant parent = rs->Fields(3).Value();
            const QString code = textOf(rs->Fields(1).Value());
            // The blanks are cut before the length decides the level: " 01 " counts as two
            // characters and is a top class, "0101" is not.
            const QStringView trimmed = blankTrimmed(code);
            Row r;
            r.nos = qint64(rs->Fields(0).Value().toDouble());
            r.parent = parent.isNull() ? -1 : qint64(parent.toDouble());
            r.text = int(texts.size());
            appendValue(texts, rs->Fields(2).Value());
            appendText(texts, u": ");
            appendText(texts, trimmed);
            r.textLength = int(texts.size()) - r.text;
            // A class whose code makes it a top class is one, whatever its parent reference says:
            // it is shown once, never a second time under that parent.
            r.top = trimmed.size() == 2;
            rows.push_back(r);
        }
    }
    // In the usual case of distinct, non-zero NoS, the sets of taken numbers below are never
    // touched.
    const bool repeats = [&] {
        std::vector<qint64> numbers;
        numbers.reserve(rows.size());
        for (const Row& r : rows) numbers.push_back(r.nos);
        return numbersRepeat(std::move(numbers));
    }();
    // The NoS of the top classes, sorted, each once; the first row of a NoS is its top class.
    std::vector<int> topRows;
    std::vector<qint64> topNumbers;
    QSet<qint64> taken;
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i)
        if (rows[i].top && (!repeats || take(taken, rows[i].nos))) {
            topRows.push_back(i);
            topNumbers.push_back(rows[i].nos);
        }
    // isTopNumber searches by halves, so the numbers must be sorted before its first use.
    std::sort(topNumbers.begin(), topNumbers.end());
    const auto isTopNumber = [&](qint64 nos) { return std::binary_search(topNumbers.begin(), topNumbers.end(), nos); };
    // (parent NoS, row) of the sub-classes, sorted: each top class's rows are a run of it, in
    // table order.
    std::vector<std::pair<qint64, int>>& childRows = loadPairs_;
    childRows.clear();
    // Only rows directly under a top class are kept, so the tree has two levels. A row whose
    // parent is itself a sub-class, or names no top class, gets no node.
    for (int i = 0; i < count; ++i)
        if (!rows[i].top && isTopNumber(rows[i].parent)) childRows.emplace_back(rows[i].parent, i);
    std::sort(childRows.begin(), childRows.end());
    // The reset starts only after the whole table is read. If the read ends in an exception, the
    // model still holds its former tree and no reset is left open.
    beginLoad(KindTree::GoodsClasses);
    keepTexts(texts);
    nodes_.reserve(size_t(topRows.size() + childRows.size()));
    const int topTagLength = int(kTopTag.size());
    const int childTag = topTagLength;
    const int childTagLength = int(kChildTag.size());
    // Only when NoS repeat can a row meet a node of its NoS already there.
    QSet<qint64> added;
    for (int i : topRows) {
        const Row& r = rows[size_t(i)];
        const int top = append(r.nos, r.text, r.textLength, 0, topTagLength, -1);
        if (repeats) added.insert(r.nos);
        // Only the parent NoS is compared, so the 0 in the probe does not matter. With (3,1),
        // (3,6), (8,2) the top class 3 gets rows 1 and 6.
        const auto [first, last] = std::equal_range(childRows.begin(), childRows.end(), std::pair<qint64, int>(r.nos, 0),
                                                    [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = first; it != last; ++it) {
            const Row& child = rows[size_t(it->second)];
            if (repeats && !take(added, child.nos)) continue;
            append(child.nos, child.text, child.textLength, childTag, childTagLength, top);
        }
    }
    endLoad();
}

void TreeModel::loadAccounts(dao::Database& db) {
    using Row = LoadRow;
    std::vector<Row>& rows = loadRows_;
    rows.clear();
    std::vector<char16_t> texts = takeSpareTexts();
    // (the NoS a row's parent reference names, the row), sorted: the rows under each parent are
    // a run of it, in table order.
    std::vector<std::pair<qint64, int>>& byParent = loadPairs_;
    byParent.clear();
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select NoS, [Index], Name, Index_ID From Zhang4Ben3"), dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint64 parent = referencedNumber(rs->Fields(3).Value());
            // A row whose reference names no number is still stored in rows but enters no run, so
            // the walk below never reaches it and it is not shown.
            if (parent != kNoNumber) byParent.emplace_back(parent, int(rows.size()));
            Row r;
            r.nos = qint64(rs->Fields(0).Value().toDouble());
            r.text = int(texts.size());
            appendValue(texts, rs->Fields(1).Value());
            r.numberLength = int(texts.size()) - r.text;
            appendText(texts, u": ");
            appendValue(texts, rs->Fields(2).Value());
            r.textLength = int(texts.size()) - r.text;
            rows.push_back(r);
        }
    }
    std::sort(byParent.begin(), byParent.end());
    // Each row's run of byParent, found in one walk over the rows in NoS order beside it (rows of
    // one NoS share a run); and whether a NoS repeats or is the 0 that top rows name.
    bool repeats = false;
    {
        std::vector<std::pair<qint64, int>>& byNoS = loadOrder_;
        byNoS.clear();
        for (int i = 0; i < int(rows.size()); ++i) byNoS.emplace_back(rows[size_t(i)].nos, i);
        if (!std::is_sorted(byNoS.begin(), byNoS.end())) std::sort(byNoS.begin(), byNoS.end());
        // `at` only moves forward, since both lists are sorted by number. With parents 0, 0, 10,
        // 10, 12 in byParent, NoS 10 gets the run from 2 up to 4 and NoS 12 the run from 4 up to
        // 5. A NoS that no row names gets an empty run.
        size_t at = 0;
        for (size_t k = 0; k < byNoS.size(); ++k) {
            const qint64 nos = byNoS[k].first;
            Row& r = rows[size_t(byNoS[k].second)];
            if (k > 0 && byNoS[k - 1].first == nos) {
                repeats = true;
                const Row& same = rows[size_t(byNoS[k - 1].second)];
                r.firstChild = same.firstChild;
                r.endChild = same.endChild;
                continue;
            }
            // A row with NoS 0 would have the top accounts as its children and could lead the walk
            // back to them, so it switches on the check for numbers already taken.
            repeats = repeats || nos == 0;
            while (at < byParent.size() && byParent[at].first < nos) ++at;
            r.firstChild = int(at);
            while (at < byParent.size() && byParent[at].first == nos) ++at;
            r.endChild = int(at);
        }
    }
    beginLoad(KindTree::Accounts);
    keepTexts(texts);
    nodes_.reserve(rows.size());
    // Depth first, a sub-tree complete before its next sibling, as node numbers count them. Each
    // row has one parent reference, so while every NoS is its row's own no row is reached twice
    // and a loop is never entered; otherwise a row whose NoS has a node already is passed over.
    struct Step {
        int row;
        int parent;
    };
    std::vector<Step> stack;
    // Pushed from the last to the first, because the stack hands back the latest entry: a run of
    // rows 3, 5, 8 goes in as 8, 5, 3 and is visited as 3, 5, 8.
    const auto push = [&](int first, int end, int parent) {
        for (int i = end; i != first;) stack.push_back({byParent[size_t(--i)].second, parent});
    };
    QSet<qint64> added;
    {
        // The top accounts: Index_ID "0".
        const auto [first, last] = std::equal_range(byParent.begin(), byParent.end(), std::pair<qint64, int>(0, 0),
                                                    [](const auto& a, const auto& b) { return a.first < b.first; });
        push(int(first - byParent.begin()), int(last - byParent.begin()), -1);
    }
    // An explicit stack keeps deep charts from using up the call stack. Rows that cannot be
    // reached from a top account, such as those in a loop of parents or under a missing one, get
    // no node.
    while (!stack.empty()) {
        const Step s = stack.back();
        stack.pop_back();
        const Row& r = rows[size_t(s.row)];
        if (repeats && !take(added, r.nos)) continue;
        // The tag is the account number, the text's beginning.
        const int n = append(r.nos, r.text, r.textLength, r.text, r.numberLength, s.parent);
        push(r.firstChild, r.endChild, n);
    }
    endLoad();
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

// Strict: a node is not its own ancestor. A number that is no node, such as -1 for no selection,
// has no ancestors and gives false.
bool TreeModel::isAncestor(int ancestor, int n) const {
    for (int p = isNode(n) ? nodes_[n].parent : -1; p >= 0; p = nodes_[p].parent)
        if (p == ancestor) return true;
    return false;
}

// Anything that is no node becomes -1. An unchanged selection sends no signal, so listeners run
// only on a real change.
void TreeModel::setSelected(int n) {
    if (!isNode(n)) n = -1;
    if (n == selected_) return;
    selected_ = n;
    Q_EMIT selectedChanged(n);
}

int TreeModel::addTopNode(qint64 nos, const QString& text, const QString& tag) {
    // The node is appended before the rows are announced, because finding its place needs its
    // text. No view can reach it until it stands in tops_. upper_bound puts it after tops with an
    // equal text.
    const int n = append(nos, text, tag, -1);
    const auto at = std::upper_bound(tops_.begin(), tops_.end(), n, [this](int a, int b) { return textBefore(nodeText(a), nodeText(b)); });
    const int row = int(at - tops_.begin());
    beginInsertRows(QModelIndex(), row, row);
    tops_.insert(tops_.begin() + row, n);
    renumber(tops_);
    endInsertRows();
    return n;
}

int TreeModel::addChildNode(int parent, qint64 nos, const QString& text, const QString& tag) {
    const Slot& p = nodes_[parent];
    // A parent with children not yet fetched has shown none of them, so the new one joins them
    // silently and comes out with the rest in fetchMore. A parent without children has nothing
    // waiting, so its first child is announced at once.
    const bool shown = p.fetched || p.childCount == 0;
    if (!shown) {
        const int n = append(nos, text, tag, parent);
        appendChild(parent, n);
        nodes_[n].row = nodes_[parent].childCount - 1;
        return n;
    }
    const int row = p.childCount;
    beginInsertRows(indexOf(parent), row, row);
    const int n = append(nos, text, tag, parent);
    // Goes through nodes_[parent] again, since append may have moved the slots and left `p`
    // dangling. Marking the parent as fetched makes rowCount include the new row when the
    // insertion ends.
    nodes_[parent].fetched = true;
    appendChild(parent, n);
    nodes_[n].row = row;
    endInsertRows();
    return n;
}

// The span points into tops_ or childList_ and is valid only until that list grows or shrinks.
std::span<int> TreeModel::siblingsOf(int n) {
    const int parent = nodes_[n].parent;
    if (parent < 0) return tops_;
    return {childList_.data() + nodes_[parent].firstChild, size_t(nodes_[parent].childCount)};
}

void TreeModel::removeNode(int n) {
    if (!isNode(n)) return;
    const int parent = nodes_[n].parent;
    const std::span<int> siblings = siblingsOf(n);
    const int row = nodes_[n].row;
    const int siblingCount = int(siblings.size());
    int nextSelected = selected_;
    // If the selection is the removed node or lies below it, it moves to the next sibling, else
    // the previous one, else the parent: of A, B, C, removing B selects C and removing C selects
    // B. Removing the last top node gives -1. This is settled before the siblings shift.
    if (selected_ == n || isAncestor(n, selected_)) {
        if (row + 1 < siblingCount) nextSelected = siblings[row + 1];
        else if (row > 0) nextSelected = siblings[row - 1];
        else nextSelected = parent;
    }
    const bool shown = parent < 0 || nodes_[parent].fetched;
    if (shown) beginRemoveRows(parent < 0 ? QModelIndex() : indexOf(parent), row, row);
    if (parent < 0) {
        tops_.erase(tops_.begin() + row);
        renumber(tops_);
    } else {
        // Closes the gap inside the parent's run; the run gets one shorter at its end, so the runs
        // of other parents stay where they are.
        std::copy(siblings.begin() + row + 1, siblings.end(), siblings.begin() + row);
        --nodes_[parent].childCount;
        renumber(siblings.first(siblings.size() - 1));
    }
    std::vector<int> gone{n};
    while (!gone.empty()) {
        const int g = gone.back();
        gone.pop_back();
        // The whole sub-tree is marked dead, but its slots stay in nodes_, so the numbers of the
        // remaining nodes do not change.
        nodes_[g].alive = false;
        const auto at = std::lower_bound(byNoS_.begin(), byNoS_.end(), std::pair<qint64, int>(nodes_[g].nos, std::numeric_limits<int>::min()));
        if (at != byNoS_.end() && at->first == nodes_[g].nos) byNoS_.erase(at);
        --alive_;
        const std::span<const int> children = nodeChildren(g);
        gone.insert(gone.end(), children.begin(), children.end());
        if (editing_ == g) editing_ = -1;
    }
    if (shown) endRemoveRows();
    // Comes after endRemoveRows, so that listeners of selectedChanged find the model with its rows
    // already settled.
    setSelected(nextSelected);
}

// An equal text returns early, without growing the buffer or telling the views. The node keeps its
// row whatever the new text is.
void TreeModel::setText(int n, const QString& text) {
    if (!isNode(n) || nodeText(n) == text) return;
    const int at = keep(text);
    nodes_[n].text = at;
    nodes_[n].textLength = int(text.size());
    const QModelIndex i = indexOf(n);
    if (i.isValid()) Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

// No dataChanged here, because data() offers the tag under no role.
void TreeModel::setTag(int n, const QString& tag) {
    if (!isNode(n)) return;
    const int at = keep(tag);
    nodes_[n].tag = at;
    nodes_[n].tagLength = int(tag.size());
}

void TreeModel::setOpen(int n, bool open) {
    if (!isNode(n) || nodes_[n].open == open) return;
    nodes_[n].open = open;
    const QModelIndex i = indexOf(n);
    if (i.isValid()) Q_EMIT dataChanged(i, i, {Qt::DecorationRole, PictureRole});
}

// Works because a parent always has a lower node number than its children: it is fetched first,
// and only then does indexOf give a valid index for the child.
void TreeModel::fetchAll() {
    for (int n : nodesInOrder())
        if (!nodes_[n].fetched && nodes_[n].childCount > 0) fetchMore(indexOf(n));
}

// Marks the one node whose flags include editing, so call it before the view opens its edit box.
// The bare text replaces the full node text for Qt::EditRole only; the display stays as it was.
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
    // A node has an index only when each ancestor has been fetched, since a view knows nothing of
    // the rows below an unfetched one. Callers such as setText use the invalid index to skip
    // dataChanged.
    if (parent >= 0 && (!nodes_[parent].fetched || !indexOf(parent).isValid())) return {};
    return createIndex(nodes_[n].row, 0, quintptr(n));
}

int TreeModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return -1;
    const int n = int(index.internalId());
    return isNode(n) ? n : -1;
}

int TreeModel::shownChildCount(int n) const { return nodes_[n].fetched ? nodes_[n].childCount : 0; }

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row < int(tops_.size()) ? createIndex(row, 0, quintptr(tops_[size_t(row)])) : QModelIndex();
    const int p = nodeOf(parent);
    if (p < 0 || row >= shownChildCount(p)) return {};
    // The index carries the node number, not the place in the list, so nodeOf finds the same node
    // even after its siblings were renumbered.
    return createIndex(row, 0, quintptr(childList_[size_t(nodes_[p].firstChild + row)]));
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

// Counts children not yet fetched as well, unlike rowCount, so a view can offer to unfold a node
// whose rows it has not asked for.
bool TreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return !tops_.empty();
    const int p = nodeOf(parent);
    return p >= 0 && nodes_[p].childCount > 0;
}

// Gives false for the invalid index: the top level is complete from the load on.
bool TreeModel::canFetchMore(const QModelIndex& parent) const {
    const int p = nodeOf(parent);
    return p >= 0 && !nodes_[p].fetched && nodes_[p].childCount > 0;
}

void TreeModel::fetchMore(const QModelIndex& parent) {
    const int p = nodeOf(parent);
    if (p < 0 || nodes_[p].fetched) return;
    if (nodes_[p].childCount == 0) {
        nodes_[p].fetched = true;
        return;
    }
    // The announced rows already exist in childList_. Setting `fetched` between begin and end is
    // what makes rowCount go from 0 to the full count.
    beginInsertRows(parent, 0, nodes_[p].childCount - 1);
    nodes_[p].fetched = true;
    endInsertRows();
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    const int n = nodeOf(index);
    if (n < 0) return {};
    const Slot& node = nodes_[n];
    switch (role) {
    case Qt::DisplayRole:
        return nodeText(n).toString();
    case Qt::EditRole:
        return n == editing_ ? editText_ : nodeText(n).toString();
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
    // Cleared before the signal, so a listener that starts another edit with beginEdit does not
    // have it undone here. The typed text is only passed on; the node's own text changes through
    // setText.
    editing_ = -1;
    Q_EMIT labelEdited(n, value.toString());
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    const int n = nodeOf(index);
    // The invalid index is the empty space of the tree; a drop there needs this flag. In the
    // goods-class tree supportedDropActions still offers no action.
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
    // The payload is the NoS with "ID" behind it, such as "17ID", a form that keyNumber and so
    // findKey can read back. Only the first index counts; without a node the payload is empty.
    data->setData(kMime, n < 0 ? QByteArray() : QByteArray::number(nodes_[n].nos) + "ID");
    return data;
}

}  // namespace biz
