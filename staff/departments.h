#pragma once
// The departments of one staff member: the departments he is not in and those he is in, moves
// between the two, and "确定" applying the difference to the departments' member tables. Each
// entry keeps its department's Index, so two departments of one name are told apart.

#include "dao/dao.h"

#include <QObject>
#include <QString>
#include <QVector>

namespace biz {

// The department task shown beside the staff manager: after the departments dialog was answered
// ("确定" or "取消") the department it shows lists its members again. The program implements
// it; a manager opened without one leaves the step out.
class DepartmentTaskView {
public:
    virtual ~DepartmentTaskView() = default;
    // Nothing unless the department task is the current task.
    virtual void showMembersAgain() = 0;
};

struct DepartmentEntry {
    QString name;   // T21
    QString index;  // Index: names the member table Bu4Men2_<Index>
};

class StaffDepartments : public QObject {
    Q_OBJECT
public:
    StaffDepartments(dao::Database& business, const QString& number, QObject* parent = nullptr);

    // 0: the departments he is not in ("所有部门"), 1: those he is in ("选择的部门").
    const QVector<DepartmentEntry>& list(int side) const { return lists_[side]; }
    int selected(int side) const { return selected_[side]; }
    void select(int side, int row);

    // ">" (from 0 to 1) and "<" (from 1 to 0): the selected entry moves to the end of the other list.
    void moveOne(int from);
    // ">>" and "<<".
    void moveAll(int from);

    // "确定": leaves the departments of list 0 and joins those of list 1 he is not in yet, in one
    // transaction; a member row he already has keeps its name and description.
    void apply();

signals:
    void changed();

private:
    dao::Database& business_;
    QString number_;
    QVector<DepartmentEntry> lists_[2];
    int selected_[2] = {-1, -1};
};

}  // namespace biz
