#pragma once
// A property bar over a task whose layout table the test writes row by row, with the program's
// databases open, the operation log, the bar's state, its hooks and the field checks reset. The
// rows are read and written in the bar's state; the pane shows them.

#include "data/data_session.h"
#include "data/operation_log.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/field_dictionary.h"
#include "documents/field_check_dispatch.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/ui/property_bar_widgets.h"
#include "documents/ui/property_editors.h"
#include "platform/ui/flexgrid.h"
#include "runtime/clock.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/input_events.h"
#include "workspace/property_table.h"
#include "workspace/task_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <vector>

namespace proptest {

inline const QString kTaskKey = QStringLiteral("JHD00000042");

// A row of the bar by its field code, with the value it holds.
struct Prop {
    const char* code;
    const char* value;
};

class PropertyBarTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::session().data().operationLog() = {};
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30, 15)); });
        testsupport::session().workspace().setCurrentTask({biz::TaskKindId::PurchaseDocument, kTaskKey});
        biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
        bar = std::make_unique<biz::PropertyBarPane>(testsupport::session().documents());
    }
    void TearDown() override {
        bar.reset();
        DatabaseTest::TearDown();
    }

    // One row of the task's layout table.
    void addProperty(const QString& caption, const QString& code, const QString& editorKind,
                     const QString& database = QStringLiteral(" "), const QString& source = QStringLiteral(" "),
                     const QString& field = QStringLiteral(" "), const QString& shown = QStringLiteral("1")) {
        tempDb().Execute(QStringLiteral("Insert Into %1(NoS,Index,Name,DatabaseName,RecordsetName,FieldName,OpenFang1Shi4) "
                                        "Values(?,?,?,?,?,?,?)")
                             .arg(kTaskKey),
                         0, {shown, code, caption, database, source, field, editorKind});
    }
    // The bar's rows from the layout table, as a task start lists them.
    void fill() { biz::FillPropertyGrid(testsupport::session().data(), rows(), testsupport::session().data().state().programFolder + QStringLiteral("Temp.mdb"), kTaskKey); }

    // Shows the bar in an active window, so that focus moves as a user's would.
    void showBar() {
        bar->resize(320, 480);
        bar->show();
        bar->activateWindow();
        QApplication::setActiveWindow(bar.get());
        QApplication::processEvents();
    }

    // The bar's rows: the dictionary caption of each code (a code the dictionary lacks is taken as
    // the caption itself), with its value.
    void rows(const std::vector<Prop>& props) {
        tempDb().Execute(QStringLiteral("Delete From %1").arg(kTaskKey));
        for (const Prop& p : props) {
            const QString code = QString::fromUtf8(p.code);
            const QString caption = biz::FieldCaption(testsupport::session().data(), code);
            addProperty(caption.isEmpty() ? code : caption, code, QStringLiteral("1"));
        }
        fill();
        int r = 0;
        for (const Prop& p : props) setValue(r++, QString::fromUtf8(p.value));
    }
    // Every value of the bar, top to bottom.
    QStringList values() {
        QStringList v;
        for (int r = 0; r < rows().rowCount(); ++r) v << value(r);
        return v;
    }

    static biz::PropertyValues& rows() { return testsupport::session().workspace().propertyBar().values(); }
    platform::FlexGrid* grid() const { return bar->probe().grid; }
    static QString value(int row) { return rows().valueAt(row); }
    static void setValue(int row, const QString& text) { rows().setValueAt(row, text); }
    // Makes a value cell current, as the bar leaves it after a commit (no editor opens).
    void goTo(int row) {
        grid()->SetCol(1);
        grid()->SetRow(row);
    }
    // A user's click on a value cell: the mouse button released, then the click.
    void clickValue(int row) {
        goTo(row);
        bar->editCycle().probe().edit->key = 13;
        bar->editCycle().MSFlexGrid1_Click();
    }

    static void press(QWidget* w, Qt::Key key, const QString& text = QString()) {
        testsupport::sendKey(w, key, Qt::NoModifier, text);
    }

    // Rows of the operation log table, oldest first.
    QStringList loggedActions() {
        QStringList actions;
        for (const QStringList& row : testsupport::queryRows(onlyDb(), QStringLiteral("Select 动作 From 日志")))
            actions << row.first();
        return actions;
    }

    std::unique_ptr<biz::PropertyBarPane> bar;
};

}  // namespace proptest
