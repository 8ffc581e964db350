/*
 * Builds the two popup menus as plain values and settles account drops, touching neither a widget
 * nor the database. Both menus are assembled through the same two helpers, and a chosen item is
 * known by its TreeCommand. Drops are decided from the caller's table of parent references alone.
 */
#include "masters/tree_popups.h"

#include "runtime/functions.h"

#include <QSet>

namespace biz {

namespace {

TreePopupItem item(const char* name, const char* caption, std::optional<TreeCommand> command = std::nullopt) {
    TreePopupItem i;
    i.name = QString::fromUtf8(name);
    i.caption = QString::fromUtf8(caption);
    i.command = command;
    return i;
}

// The caption "-" is what isSeparator() tests, and no command is set, so a separator has nothing
// to run.
TreePopupItem separator(const char* name) { return item(name, "-"); }

}  // namespace

// Rests on the order of the enum: CollapseAll is 6 and gives false, RenumberAccount is 7 and gives
// true. A new goods-class command must therefore stand before RenumberAccount.
bool isAccountCommand(TreeCommand command) { return int(command) >= int(TreeCommand::RenumberAccount); }

TreePopup goodsClassPopup() {
    using C = TreeCommand;
    return {QStringLiteral("Dong4Zhuo4"),
            QStringLiteral("类动作"),
            {item("Dong4Zhu4ZJL", "增加父类(&F)", C::AddParentClass), item("Dong4Zhuo4ZJZL", "增加子类(&Z)", C::AddChildClass),
             separator("Line1"), item("Dong4Zhuo4SCL", "删除类(&D)", C::DeleteClass), separator("Line2"),
             item("Dong4Zhuo4XGLName", "修改类名称(&C)", C::RenameClass),
             item("Dong4Zhuo4XGLIndex", "修改类标识(&S)", C::RecodeClass), separator("Line3"),
             item("Dong4Zhuo4ZKQBSP", "展开全部类(&A)", C::ExpandAll), item("Dong4Zhuo4SHQBSP", "缩回全部子类(&R)", C::CollapseAll)}};
}

TreePopup accountPopup(bool debitTicked, bool creditTicked) {
    using C = TreeCommand;
    TreePopupItem payable = item("Zhi1Fu4", "可否支付");
    // The submenu stays in the data with its commands and is only marked as not visible.
    payable.visible = false;
    payable.items = {item("KeZF", "可支付", C::SetPayable), separator("Line5"), item("Bu4Ke3ZF", "不可支付", C::SetNotPayable)};
    TreePopupItem side = item("Jie4Dai4Fang1Xiang4", "借贷方向");
    TreePopupItem debit = item("JF", "借方", C::SetDebit);
    debit.checked = debitTicked;
    TreePopupItem credit = item("DF", "贷方", C::SetCredit);
    credit.checked = creditTicked;
    side.items = {debit, separator("line7"), credit};
    TreePopupItem settled = item("Shi4Fou3Jie2Qing1", "是否结清");
    settled.visible = false;
    settled.items = {item("Ke", "可结清", C::SetSettleable), separator("Lien8"), item("Bu4Ke3", "不可结清", C::SetNotSettleable)};
    return {QStringLiteral("Zhang4Ben3"),
            QStringLiteral("科目"),
            {item("EditKMBH", "修改科目编号", C::RenumberAccount), item("EditKMMC", "修改科目名称", C::RenameAccount), payable, side,
             settled, separator("Line4"), item("Gen1", "设置到根部(&G)", C::MoveToTop), item("AddKM", "增加科目(&A)", C::AddAccount),
             separator("lines13"), separator("lines11"), item("DelKM", "删除科目(&D)", C::DeleteAccount), separator("line9"),
             item("New", "刷新(&N)", C::Refresh), separator("line10"), item("OKS", "退出(&O)", C::Leave)}};
}

DropDecision decideDrop(qint64 dragged, qint64 target, const QHash<qint64, QString>& parents) {
    // Tested first, so a target without a row gives ToTop even when it equals the dragged number.
    if (!parents.contains(target)) return DropDecision::ToTop;
    if (target == dragged) return DropDecision::Nothing;
    QSet<qint64> seen;
    for (qint64 at = target; parents.contains(at) && !seen.contains(at);) {
        seen.insert(at);
        const QString parent = parents.value(at);
        bool ok = false;
        // A reference that is zero or not a number ends the climb as a top account.
        const qint64 up = runtime::Trim(parent).toLongLong(&ok);
        if (!ok || up == 0) break;
        // With 3 under 2 and 2 under 1, dropping 1 onto 3 climbs from 3 to 2, then meets 1 and is
        // refused. Dropping 3 onto 1 stops at reference "0" and gives Under.
        if (up == dragged) return DropDecision::RefuseDescendant;
        at = up;
    }
    return DropDecision::Under;
}

}  // namespace biz
