#pragma once
// Open databases with the shipped function panel, a logged-in user of a group holding the rights
// the case gives, no task current, and every seam the function panel, the dispatch and the task
// bar reach replaced by a recorder: the tests of the function panel, the dispatch and the task
// bar start from here.

#include "data/user_rights.h"
#include "tests/support/fresh_session.h"
#include "tests/app/dispatch_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/workspace/display_pane_view_fixture.h"
#include "tests/workspace/task_list_fixture.h"
#include "app/account_policy.h"
#include "app/dispatch.h"
#include "app/ui/dispatch_wiring.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/function_panel.h"
#include "app/ui/main_window.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/upgrade.h"
#include "queries/ui/display_pane.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/task_fixture.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace paneltest {

// The rights of every kind and query the function panel reaches.
inline QString allRights() {
    return QStringLiteral(
        "柜台零售;货位维护;批发制单;购进制单;购进退补价;购进退出;批发退补价;批发退回;结算;部门维护;交易商维护;商品初装;"
        "报价方案;科目明细;商品资料维护;帐簿维护;损益单;盘点;拆装;装饰工程单;考勤单;投诉单;咨询单;监理纪录;产品进仓;"
        "销售订单;应收应付登记;");
}

class PanelTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // the columns every start-up adds (the goods' station marker)
        ui().clear();
        testsupport::useRecordingMainWindowRoutines();
        installRecorders();
    }
    void TearDown() override {
        testsupport::session().app().functionCallMarker().clear();
        TaskTest::TearDown();
    }

    // Every seam records its call in calls.
    void installRecorders() {
        testsupport::session().workspace().setTaskListRoutines(&taskList);
        // The program's windows, so that the query menus pop up as on screen.
        testsupport::session().app().setDispatchWindows(&biz::programDispatchWindows(testsupport::session()));
        testsupport::recordingMainWindowRoutines().actions[QStringLiteral("save state")] = [this] { calls << QStringLiteral("save"); };
        menus.onPopup = [this](QMenu& menu, const QPoint& at) {
            calls << QStringLiteral("menu:") + menu.objectName();
            menuAt = at;
        };
        menus.choose = [this](QMenu& menu) -> QAction* { return choose ? choose(menu) : nullptr; };
    }

    // A starter as the workspace's starters behave: the kind made current, the right tested
    // (a refusal empties the kind), a new task made and listed.
    void fakeStarter(const QString& kind) {
        biz::registerTaskStarter(testsupport::session().workspace(), biz::taskKindId(kind), [this, kind](biz::WorkspaceSession&) {
            calls << QStringLiteral("start:") + kind;
            if (testsupport::session().workspace().currentKind().name != kind) {
                testsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), testsupport::session().workspace().currentTaskKey()});
                if (!biz::CheckUserRight(testsupport::session().data(), kind)) {
                    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::None, testsupport::session().workspace().currentTaskKey()});
                    return;
                }
            }
            const biz::TaskKind* k = biz::findTaskKind(kind);
            if (k && (k->keyForm == biz::TaskKeyForm::Numbered || k->keyForm == biz::TaskKeyForm::Fixed)) biz::NewTask(testsupport::session().workspace());
            if (k && k->isNumbered()) makeTaskTables(kind, testsupport::session().workspace().currentTaskKey(), false);
            biz::SyncTaskList(testsupport::session().workspace(), biz::TaskListSync::Register);
        });
    }
    void fakeAllStarters() {
        for (const biz::FunctionRow& row : biz::functionTable())
            if (row.action == biz::FunctionAction::StartNew || row.action == biz::FunctionAction::ResumeOrStart ||
                row.action == biz::FunctionAction::CloseThenStart)
                fakeStarter(row.target);
    }

    // A parked task in the task list.
    void park(const QString& kind, const QString& key) {
        makeTaskTables(kind, key);
        sys(QStringLiteral("Insert Into WorkStatus(TagS,KeyS,TextS) Values(?,?,?)"), QList<runtime::Variant>({kind, key, key + QStringLiteral("   ") + kind}));
    }
    QStringList parkedKeys() {
        QStringList keys;
        for (const biz::TaskListItem& item : biz::taskListItems(*testsupport::session().data().settingsDatabase())) keys << item.key;
        return keys;
    }

    // The calls whose text starts with a prefix ("start:", "menu:").
    QStringList callsOf(const QString& prefix) const {
        QStringList found;
        for (const QString& c : calls)
            if (c.startsWith(prefix)) found << c;
        return found;
    }

    QStringList calls;
    // The line grid, hidden until a test shows it holding rows.
    testsupport::FakeLineGridView lineGrid{false};
    void gridHolds(long rows) {
        lineGrid.shown = true;
        testsupport::FakeLineGridView::holdRows(rows);
    }
    testsupport::RecordingDispatchRoutines dispatch{calls};
    testsupport::RecordingTaskListRoutines taskList{calls};
    testsupport::FakeDisplayPaneView display{calls};
    testsupport::ScriptedMenuPopup menus;
    QPoint menuAt;
    // Picks the item a popped-up menu runs (none when empty or when it returns nullptr).
    std::function<QAction*(QMenu&)> choose;
};

// The action of a menu (submenus included) with that text.
inline QAction* findAction(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = findAction(*a->menu(), text)) return inner;
    }
    return nullptr;
}

}  // namespace paneltest

using paneltest::PanelTest;
