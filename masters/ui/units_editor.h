#pragma once
// The window of the goods units editor (masters/goods_units.h): a bar with "保存" and "关闭", the
// entry panel of one unit with its buttons and the option "最小计量单位", and the read-only grid
// of the goods item's units (of the staff in 部门维护). It shows the editor's state and hands the
// user's typing, focus moves and clicks to it; closing asks the editor first.

#include "masters/goods_units.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFrame;
class QWidget;

namespace platform {
class DataGrid;
}

namespace biz {

class UnitsEditorWindow : public QDialog {
    Q_OBJECT
public:
    UnitsEditorWindow(WorkspaceSession& session, QWidget* owner);
    ~UnitsEditorWindow() override;

    // Sets the editor up for the current task and, unless the set-up refused, shows the window
    // modally over `owner` until it closes.
    static void showModal(WorkspaceSession& session, QWidget* owner);

    UnitsEditor& editor() { return editor_; }
    struct Probe {
        platform::DataGrid* grid;
    };
    Probe probe() const { return {grid_}; }

    // Closing goes through the editor's check, by the close box, Esc or "关闭".
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPanel();
    void caption();
    void place();
    int boxOf(const QObject* object) const;

    UnitsEditor editor_;
    QWidget* buttonBar_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* labels_[UnitsEditor::BoxCount] = {};
    QLineEdit* boxes_[UnitsEditor::BoxCount] = {};
    QPushButton* commands_[3] = {};
    QRadioButton* option_ = nullptr;
    platform::DataGrid* grid_ = nullptr;
    bool showing_ = false;
};

}  // namespace biz
