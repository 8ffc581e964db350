#pragma once
// Groups and their rights: the rights text a group stores and how the group dialog reads it back,
// loading and saving a group in its three modes, and the rights picker's chosen list.

#include "dao/dao.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace biz {

// The rights text of a list of names: each name followed by ";", nothing between; " " for none.
QString writeRightsList(const QStringList& names);
// The names the group dialog reads back: pieces up to each ";" from the start, stopping at an
// empty piece and where no ";" is left (a remainder without its ";" is not read).
QStringList readRightsList(const QString& rightsList);

enum class GroupDialogMode { NewGroup, CopyGroup, GroupProperties };
const char* groupModeTag(GroupDialogMode mode);  // "新组", "新组Copy", "组属性"

struct GroupForm {
    GroupDialogMode mode = GroupDialogMode::NewGroup;
    QString name, description;
    QStringList rights;
    QStringList members;  // T20 of the group's members, display only
    bool nameLocked = false, descriptionLocked = false, rightsLocked = false;
};

// The dialog for a mode; for copy and properties from the group named `name` (nullopt when it has
// gone: the dialog is not shown).
std::optional<GroupForm> openGroupForm(dao::Database& business, GroupDialogMode mode, const QString& name);

// "确定" by the mode: the checks with their messages, then the group added or its description
// and rights rewritten. True when the dialog closes (stored, or a group that has gone).
bool saveGroupForm(dao::Database& business, const GroupForm& form);

// The rights catalogue of the settings database, in table order.
QStringList rightsCatalogue(dao::Database& settings);

// The picker's chosen list: a name already in it (exactly) is refused with a message.
class RightsPicker {
public:
    explicit RightsPicker(QStringList chosen) : chosen_(std::move(chosen)) {}
    bool add(const QString& name);
    void remove(int index);
    const QStringList& chosen() const { return chosen_; }

private:
    QStringList chosen_;
};

}  // namespace biz
