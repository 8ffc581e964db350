#pragma once
// The staff manager's state without its window: the staff and group lists as last read, which
// list the list commands work on, the selections the dialogs read, which commands are enabled,
// the deletes of a staff member and of a group, and the layout of the two lists and their bar.

#include "data/busy_retry.h"
#include "dao/dao.h"

#include <QObject>
#include <QString>
#include <QVector>

namespace biz {

// The description that marks the built-in administrator and the built-in group; compared exactly.
inline const QString kBuiltInAccountMark = QStringLiteral("管理系统的内置帐号 ");
// The built-in administrator's number and the built-in group's name; compared exactly.
inline const QString kAdministrator = QStringLiteral("Administrator");
// The title of the staff manager and of the messages of its dialogs.
inline const QString kStaffManagerTitle = QStringLiteral("职员管理器");

// A field of the current row as text: empty for Null or an empty value.
QString fieldText(dao::Recordset& rs, const QString& field);
// A refusal in the staff manager's dialogs: a critical box under the manager's title.
void refuseInStaffManager(const QString& message);
// What a database error other than a busy one shows before the program ends.
inline const QString kStaffErrorTag = kMenuErrorTag;

struct StaffListRow {
    QString number;       // T20, the log-on id
    QString fullName;     // T37
    QString description;  // T40
};

struct GroupListRow {
    QString name;         // Zhu3Ming2
    QString description;  // Miao2Shu4
    QString key;          // "ID" and the row's NoS
};

enum class StaffCommand { NewStaff, NewGroup, Copy, Delete, Rename, Properties, Departments, Exit,
                          AccountRules, Audit, Schemes, Confirm, SaveOnExit };

class StaffManagerModel : public QObject {
    Q_OBJECT
public:
    explicit StaffManagerModel(dao::Database& business, QObject* parent = nullptr);

    dao::Database& business() { return business_; }

    // Reads both lists again in the tables' stored order; the selections are cleared.
    void refill();
    const QVector<StaffListRow>& staff() const { return staff_; }
    const QVector<GroupListRow>& groups() const { return groups_; }

    // 0: the staff list, 1: the group list; the list last clicked.
    int currentList() const { return currentList_; }
    // A click on a list: it becomes the current one and the list commands are enabled.
    void clickList(int list);
    // The text of each list's selected item (empty: none selected).
    QString selectedStaff() const { return selectedStaff_; }
    QString selectedGroup() const { return selectedGroup_; }
    void selectStaff(const QString& number);
    void selectGroup(const QString& name);
    // The rename writes the new number into the selected item.
    void renameSelectedStaff(const QString& number);

    bool isEnabled(StaffCommand command) const;

    // The delete command for the current list, with its warnings; true when a row went.
    bool deleteSelected();
    bool deleteStaff(const QString& number);
    bool deleteGroup(const QString& name);

signals:
    void listsChanged();
    void enablingChanged();
    void selectionChanged();

private:
    dao::Database& business_;
    QVector<StaffListRow> staff_;
    QVector<GroupListRow> groups_;
    int currentList_ = 0;
    bool listCommandsEnabled_ = false;
    QString selectedStaff_;
    QString selectedGroup_;
};

// The lists and the bar between them, in twips, for the window's outer size.
struct StaffManagerLayout {
    int listWidth = 0;
    int staffHeight = 0;
    int groupTop = 0;
    int groupHeight = 0;
    int barLeft = 0;
    int barWidth = 0;
    bool columnsResized = false;
    int staffDescriptionWidth = 0;  // the staff list's third column, when resized
    int groupDescriptionWidth = 0;  // the group list's second column, when resized
};
inline constexpr int kStaffBarHeight = 105;
inline constexpr int kStaffBarTopAtOpening = 3030;
inline constexpr int kStaffColumnWidth = 2540;
// Sizes below zero are kept at zero.
StaffManagerLayout staffManagerLayout(int outerWidth, int outerHeight, int barTop,
                                      int staffColumn1 = kStaffColumnWidth, int staffColumn2 = kStaffColumnWidth,
                                      int groupColumn1 = kStaffColumnWidth);
// Where a drag puts the bar: the pointer's vertical screen position less the window's top and
// 660, at least 300, then at most the window's outer height less 1200 (this limit wins).
int staffBarTop(double pointerTwips, int windowTop, int outerHeight);

}  // namespace biz
