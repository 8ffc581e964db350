#pragma once
// The line grid pane as logic sees it, for tests without windows: shown or not, its binds
// recorded (and passed on when the test asks), its re-reads and repaints counted. The rows the
// grid holds are the line grid state's (the case's session's): holdRows binds the state to a
// table of that many rows. Set on the case's session while it lives.

#include "dao/dao.h"
#include "data/databases.h"
#include "tests/support/fresh_session.h"
#include "tests/support/handed_over.h"
#include "workspace/line_grid_state.h"

#include <QStringList>
#include <functional>

namespace testsupport {

class FakeLineGridView : public biz::LineGridView {
public:
    explicit FakeLineGridView(bool shownAtFirst = true) : shown(shownAtFirst) {}

    bool isShown() const override { return shown; }
    void bind(const QString& connection, const QString& recordSource) override {
        *log << QStringLiteral("bind ") + recordSource;
        if (onBind) onBind(connection, recordSource);
    }
    void reread() override { *log << QStringLiteral("reread"); }
    void repaint() override { *log << QStringLiteral("repaint"); }

    // The state's data control on a table of the business database with `rows` rows.
    static void holdRows(long rows) {
        dao::DatabasePtr db = testsupport::session().data().businessDatabase();
        try {
            db->TableDefs().Delete(QStringLiteral("FakeGridRows"));
        } catch (const dao::DaoError&) {
        }
        db->Execute(QStringLiteral("Create Table FakeGridRows (N Long)"));
        for (long i = 1; i <= rows; ++i)
            db->Execute(QStringLiteral("Insert Into FakeGridRows (N) Values (%1)").arg(i));
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(), QStringLiteral("Select * From FakeGridRows"));
    }

    bool shown = true;
    QStringList calls;
    // Where the calls are written: `calls`, or a test's own list.
    QStringList* log = &calls;
    std::function<void(const QString& connection, const QString& recordSource)> onBind;

private:
    HandedOver<biz::LineGridView, &biz::WorkspaceSession::lineGridView, &biz::WorkspaceSession::setLineGridView> handedOver_{this};
};

}  // namespace testsupport
