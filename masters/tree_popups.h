#pragma once
// The tree's two popup menus as data (类动作 for the goods classes, 科目 for the accounts), the
// commands their items run, and the decision a drop in the account tree takes.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace biz {

enum class TreeCommand {
    // 类动作
    AddParentClass,
    AddChildClass,
    DeleteClass,
    RenameClass,
    RecodeClass,
    ExpandAll,
    CollapseAll,
    // 科目
    RenumberAccount,
    RenameAccount,
    SetPayable,
    SetNotPayable,
    SetDebit,
    SetCredit,
    SetSettleable,
    SetNotSettleable,
    MoveToTop,
    AddAccount,
    DeleteAccount,
    Refresh,
    Leave,
};

// Whether a command belongs to the account popup (else to the goods-class popup).
bool isAccountCommand(TreeCommand command);

struct TreePopupItem {
    QString name;     // the item's control name
    QString caption;  // "-" for a separator
    std::optional<TreeCommand> command;
    bool visible = true;
    bool checked = false;
    QList<TreePopupItem> items;  // a submenu's items
    bool isSeparator() const { return caption == QLatin1String("-"); }
};

struct TreePopup {
    QString name;
    QString caption;
    QList<TreePopupItem> items;
};

// 类动作.
TreePopup goodsClassPopup();
// 科目, with the ticks of 借方 and 贷方.
TreePopup accountPopup(bool debitTicked, bool creditTicked);

// What a drop of the dragged account onto a target does.
enum class DropDecision {
    ToTop,             // the target's row is gone: the dragged account goes to the top level
    Nothing,           // dropped onto itself
    RefuseDescendant,  // the target stands under the dragged account: refused with a message
    Under,             // the dragged account becomes the target's sub-account
};
// `parents`: every account's NoS and its parent reference (Index_ID) as stored. The target is
// refused when its chain of parents reaches the dragged account at any depth (a loop would cut
// the branch off the tree); a chain that loops by itself ends the walk.
DropDecision decideDrop(qint64 dragged, qint64 target, const QHash<qint64, QString>& parents);

}  // namespace biz
