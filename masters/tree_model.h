#pragma once
// The tree pane's content without a widget: the goods classes (Shang1Pin3Fen1Lei4) or the chart
// of accounts (Zhang4Ben3), read in one pass into a compact array of nodes and shown by a
// QTreeView through this model.
//
// Nodes keep the numbers they were added with (node number 1 is the first node added, whatever
// its place on the screen); a removed node keeps its slot, dead. The top level is sorted by text,
// children stay in the order the table gave them. Children reach the view only when their parent
// is unfolded (canFetchMore/fetchMore), so a large chart costs its top level at first.
//
// A node holds no string or list of its own: its texts are spans of one buffer (a text made when
// the view asks for it) and its children a run of one array, so that a load of a large tree makes
// a handful of allocations rather than several per node, and a reload frees none of them.

#include "dao/dao.h"
#include "workspace/task_kinds.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <span>
#include <vector>

namespace biz {

qint64 keyNumber(const QString& key);

// A node as the callers see it, made on request from the model's compact storage.
struct TreeNode {
    qint64 nos = 0;
    QString text;
    QString tag;  // "Publisher" / "Authors" for classes, the account number for accounts
    int parent = -1;
    QList<int> children;  // node numbers less one, in table order
    int row = 0;          // place among its siblings as shown
    bool open = false;    // picture "open" (else "closed")
    bool fetched = false; // its children were handed to the view
    bool alive = true;
    // NoS followed by "ID".
    QString key() const { return QString::number(nos) + QStringLiteral("ID"); }
};

class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The role that gives a node's picture name ("closed" or "open").
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit TreeModel(QObject* parent = nullptr);

    // Which tree the model holds now (None before the first load and after clear()).
    KindTree content() const { return content_; }

    // LoadGoodsClassTree: a top class for every row whose trimmed code has two characters, a
    // sub-class under it for every other row whose Index_ID is that class's NoS. A row that is
    // neither gets no node. Errors of the engine go to the caller; the tree is then empty.
    void loadGoodsClasses(dao::Database& db);
    // LoadAccountTree: top accounts (Index_ID "0") and, depth first, their sub-accounts.
    // Rows whose chain of parents does not reach a top account get no node.
    void loadAccounts(dao::Database& db);
    void clear();

    // ---------------------------------------------------------------- nodes (0-based numbers)
    int nodeSlots() const { return int(nodes_.size()); }
    int nodeCount() const { return alive_; }
    bool isNode(int n) const { return n >= 0 && n < nodeSlots() && nodes_[n].alive; }
    // The node with its texts and children copied out.
    TreeNode node(int n) const;
    // Parts of a node without the copy.
    qint64 nodeNoS(int n) const { return nodes_[n].nos; }
    int nodeParent(int n) const { return nodes_[n].parent; }
    QStringView nodeText(int n) const { return span(nodes_[n].text, nodes_[n].textLength); }
    QStringView nodeTag(int n) const { return span(nodes_[n].tag, nodes_[n].tagLength); }
    std::span<const int> nodeChildren(int n) const {
        return {childList_.data() + nodes_[n].firstChild, size_t(nodes_[n].childCount)};
    }
    // The node of this key; -1 when none.
    int findKey(const QString& key) const;
    // The first living node in the order of addition (node number 1 after a load); -1 when empty.
    int firstNode() const;
    // The living nodes in the order of addition.
    QList<int> nodesInOrder() const;
    // Whether `ancestor` stands above `n`.
    bool isAncestor(int ancestor, int n) const;

    // The selected node (-1: none); a change is announced.
    int selected() const { return selected_; }
    void setSelected(int n);

    int addTopNode(qint64 nos, const QString& text, const QString& tag);
    int addChildNode(int parent, qint64 nos, const QString& text, const QString& tag);
    // Removes the node and what stands under it; a selected node among them gives the selection to
    // the node the tree shows next in its place (its next sibling, else the one before, else the
    // parent), as a tree view does.
    void removeNode(int n);
    void setText(int n, const QString& text);
    void setTag(int n, const QString& tag);
    void setOpen(int n, bool open);
    // Every child handed to the view (展开全部类 brings every node into view).
    void fetchAll();

    // The label edit under way: the node and the bare text its edit box opens with; -1 for none.
    void beginEdit(int n, const QString& bareText);
    int editedNode() const { return editing_; }
    void endEdit() { editing_ = -1; }

    // The pictures the view shows for "closed" and "open" (the pane sets them).
    void setPictures(const QIcon& closed, const QIcon& open);

    // ---------------------------------------------------------------- the item model
    QModelIndex indexOf(int n) const;
    int nodeOf(const QModelIndex& index) const;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

Q_SIGNALS:
    void selectedChanged(int node);
    // A load replaced every node.
    void loaded();
    // The label edit under way ended with the typed text; whoever decides it sets what the node
    // shows.
    void labelEdited(int node, const QString& typed);

private:
    struct Slot {
        qint64 nos = 0;
        int parent = -1;
        int row = 0;
        int text = 0;  // offset and length in texts_
        int textLength = 0;
        int tag = 0;
        int tagLength = 0;
        int firstChild = 0;  // offset and length in childList_
        int childCount = 0;
        bool open = false;
        bool fetched = false;
        bool alive = true;
    };
    // A row of the table read, until its node is made.
    struct LoadRow {
        qint64 nos = 0;
        qint64 parent = -1;  // a class's Index_ID
        int text = 0;        // offset and length of its node text in the buffer read into
        int textLength = 0;
        int numberLength = 0;  // an account's number, the text's beginning
        int firstChild = 0;    // an account's children: its run of the references sorted
        int endChild = 0;
        bool top = false;  // a class coded as a top class
    };
    QStringView span(int offset, int length) const { return QStringView(texts_.data() + offset, length); }
    int keep(QStringView text);
    std::vector<char16_t> takeSpareTexts();
    void keepTexts(std::vector<char16_t>& texts);
    void beginLoad(KindTree content);
    int append(qint64 nos, int text, int textLength, int tag, int tagLength, int parent);
    int append(qint64 nos, const QString& text, const QString& tag, int parent);
    void endLoad();
    void indexKey(int n);
    void appendChild(int parent, int n);
    void renumber(std::span<const int> siblings);
    std::span<int> siblingsOf(int n);
    int shownChildCount(int n) const;

    KindTree content_ = KindTree::None;
    std::vector<Slot> nodes_;
    std::vector<char16_t> texts_;
    std::vector<char16_t> spareTexts_;
    // What a load works in, kept so that the next load finds it grown already.
    std::vector<LoadRow> loadRows_;
    std::vector<std::pair<qint64, int>> loadPairs_;
    std::vector<std::pair<qint64, int>> loadOrder_;
    std::vector<int> childList_;
    std::vector<int> tops_;  // sorted by text
    // (NoS, node), sorted by NoS; one node for each NoS, the one added last.
    std::vector<std::pair<qint64, int>> byNoS_;
    int alive_ = 0;
    int selected_ = -1;
    int editing_ = -1;
    QString editText_;
    QIcon closedPicture_;
    QIcon openPicture_;
};

// The node text of a goods class (name, ": ", trimmed code) and of an account (number, ": ", name).
QString classNodeText(const QString& name, const QString& code);
QString accountNodeText(const QString& number, const QString& name);
// The NoS a node key names: the number its leading digits spell ("12ID" gives 12).
qint64 keyNumber(const QString& key);

}  // namespace biz
