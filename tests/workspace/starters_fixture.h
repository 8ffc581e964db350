#pragma once
// The starters in the running workspace: the main window with its six panes, the workspace's
// routines in their seams, the function dispatch, every document and record starter registered,
// and a logged-in user whose group holds the right to every kind. A function is pressed as the
// function panel presses it.

#include "app/dispatch.h"
#include "app/ui/dispatch_wiring.h"
#include "data/data_session.h"
#include "documents/doc_defaults.h"
#include "app/ui/task_bar_pane.h"
#include "dao/adodata.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "platform/ui/datagrid.h"
#include "runtime/clock.h"
#include "tests/support/fresh_session.h"
#include "tests/workspace/panes_fixture.h"
#include "workspace/starters_documents.h"
#include "workspace/task_kinds.h"

#include <QDateTime>
#include <string>

namespace workspacetest {

// One kind as a start must leave it.
struct KindCase {
    const char* kind;
    int function;
    const char* key;          // the first key of the kind
    const char* lineFields;   // the working table's code columns, in order
    const char* shown;        // the property rows shown at once
    const char* held;         // the property rows held back
    const char* secondButton;
    const char* permissions;  // the line grid's AllowAddNew/AllowDelete/AllowUpdate
    const char* readOnly;     // the property rows the bar shows without an editor
    bool newEachPress;        // the function starts a new task every time (no resume)
};

inline QStringList codeList(const char* list) {
    return *list ? QString::fromUtf8(list).split(QLatin1Char(',')) : QStringList();
}

inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }

// Readable names of parameterised cases: the function number.
struct CaseName {
    std::string operator()(const ::testing::TestParamInfo<KindCase>& info) const {
        return "F" + std::to_string(info.param.function);
    }
};

inline const QString kAllRights = QStringLiteral(
    "柜台零售;批发制单;购进制单;购进退补价;购进退出;批发退补价;批发退回;商品初装;商品资料维护;损益单;盘点;拆装;考勤单;"
    "投诉单;咨询单;监理纪录;产品进仓;销售订单;应收应付登记;");

class StarterTest : public PanesTest {
protected:
    void SetUp() override {
        PanesTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // as every start-up: the register's header table, added columns
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30, 15)); });
        logInWithRights(kAllRights);
        biz::Session& session = testsupport::session();
        biz::setWorkspaceRoutines(session);
        biz::setFunctionDispatch(session);
        // The program's own shell and main window's routines, as the start-up sets them.
        session.workspace().setShellRoutines(&biz::programShellRoutines(session));
        session.workspace().setMainWindowRoutines(&biz::programMainWindowRoutines(session));
        biz::registerDocumentStarters(session.workspace(), biz::documentsForStarters(session.documents()));
        ui().clear();
    }

    void TearDown() override {
        PanesTest::TearDown();
    }

    // The function panel's button of that number is pressed.
    void press(int number) {
        biz::RunFunction(testsupport::session().app(), number);
        settle();
    }

    // The logged-in user's group holds only these rights from now on.
    void setRights(const QString& rights) {
        data(QStringLiteral("Update Zhu Set Quan2Xian4 = ? Where Zhu3Ming2 = '测试组'"), {rights});
    }

    // Everything a numbered task holds, as one text.
    QString traces(const QString& kind, const QString& key) {
        const biz::TaskKind* k = biz::findTaskKind(kind);
        return QStringLiteral("listed %1, header %2, work %3, layout %4")
            .arg(count(sysDb(), QStringLiteral("Select * From WorkStatus Where KeyS = ?"), {key}))
            .arg(count(dataDb(), QStringLiteral("Select * From %1 Where %2 = ?").arg(k->headerTable, k->numberField), {key}))
            .arg(tableExists(dataDb(), key))
            .arg(tableExists(tempDb(), key));
    }
    static QString noTraces() { return QStringLiteral("listed 0, header 0, work 0, layout 0"); }
    static QString allTraces() { return QStringLiteral("listed 1, header 1, work 1, layout 1"); }

    // The reserved header rows of a kind.
    int headerRows(const QString& kind) {
        const biz::TaskKind* k = biz::findTaskKind(kind);
        return count(dataDb(), QStringLiteral("Select * From %1").arg(k->headerTable));
    }

    // The columns of a table of the business database, in order.
    QStringList columnsOf(const QString& table) {
        QStringList names;
        const dao::TableDef def = dataDb().TableDefs().Item(table);
        for (const dao::FieldDef& f : def.Fields()) names << f.Name;
        return names;
    }

    // The task's layout rows NoS "1" and "2" as "NoS Index Name OpenFang1Shi4", in stored order.
    QStringList layoutRows(const QString& key) {
        QStringList rows;
        for (const QStringList& row : queryRows(
                 tempDb(), QStringLiteral("Select NoS, Index, Name, OpenFang1Shi4 From [%1] Where NoS = '1' Or NoS = '2'").arg(key)))
            rows << row.join(QLatin1Char(' '));
        return rows;
    }

    // The editor kind the dictionary gives a code.
    QString dictionaryEditor(const QString& code) {
        const QList<QStringList> rows = queryRows(
            sysDb(), QStringLiteral("Select OpenFang1Shi4 From Shu3Xing4Lan2 Where Index = ?"), {code});
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().first();
    }

    // A line added to the current task's working table, shown in the line grid.
    void addLine() {
        const QString key = testsupport::session().workspace().currentTaskKey();
        data(QStringLiteral("Insert Into [%1](%2) Values('1')").arg(key, columnsOf(key).first()));
        testsupport::session().documents().lineGridPane()->Command1_Click(0);
        settle();
    }

    // The task bar's item of a key made the selected one.
    static bool selectInTaskBar(const QString& key) {
        biz::TaskListView* list = testsupport::session().app().taskBarPane()->probe().list;
        const QModelIndex item = list->findKey(key);
        if (!item.isValid()) return false;
        list->setCurrentIndex(item);
        return true;
    }

    // Pane visibility as "1:1 2:0 ...": as the kind's stored arrangement has it, and as it is.
    QString storedPaneVisibility(const QString& kind) {
        QStringList panes;
        for (const QStringList& row :
             queryRows(sysDb(), QStringLiteral("Select FormName, FormVisible From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ? "
                                               "Order By FormName"),
                       {kind}))
            panes << row[0].trimmed() + (row[1] == QStringLiteral("0") ? QStringLiteral(":0") : QStringLiteral(":1"));
        return panes.join(QLatin1Char(' '));
    }
    QString paneVisibility(const QString& kind) {
        QStringList panes;
        for (const QStringList& row : queryRows(
                 sysDb(), QStringLiteral("Select FormName From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ? Order By FormName"), {kind})) {
            const int pane = row[0].trimmed().toInt();
            panes << QString::number(pane) + (window->paneVisible(pane) ? QStringLiteral(":1") : QStringLiteral(":0"));
        }
        return panes.join(QLatin1Char(' '));
    }

    // Everything a completed start leaves, for a kind started first (its first key).
    void expectStarted(const KindCase& c) {
        const QString kind = QString::fromUtf8(c.kind);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, kind);
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), key);
        EXPECT_EQ(traces(kind, key), allTraces());
        EXPECT_EQ(ui().messages().size(), 0) << ui().lastMessage().text.toStdString();

        // The working table: the kind's code columns, then its line-number columns.
        const QStringList lineFields = codeList(c.lineFields);
        EXPECT_EQ(columnsOf(key).mid(0, lineFields.size()), lineFields);
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From [%1]").arg(key)), 0);

        // The property-layout table: shown rows, then held ones, each with the dictionary's
        // caption and editor (none for the read-only rows).
        const QStringList shown = codeList(c.shown);
        const QStringList held = codeList(c.held);
        const QStringList readOnly = codeList(c.readOnly);
        QStringList expectedRows, expectedCaptions;
        for (int i = 0; i < shown.size() + held.size(); ++i) {
            const QString code = i < shown.size() ? shown[i] : held[i - shown.size()];
            const QString editor = readOnly.contains(code) ? QStringLiteral("0") : dictionaryEditor(code);
            expectedRows << QStringList{i < shown.size() ? QStringLiteral("1") : QStringLiteral("2"), code,
                                        biz::FieldCaption(testsupport::session().data(), code), editor}
                                .join(QLatin1Char(' '));
            if (i < shown.size()) expectedCaptions << biz::FieldCaption(testsupport::session().data(), code);
        }
        EXPECT_EQ(layoutRows(key), expectedRows);

        // The bar lists the shown rows under the number label, with its buttons and options.
        QStringList captions;
        for (int r = 0; r < barGrid().Rows(); ++r) captions << barGrid().TextMatrix(r, 0);
        EXPECT_EQ(captions, expectedCaptions);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + key);
        const biz::PropertyBarPane::Probe controls = bar().probe();
        EXPECT_EQ(controls.buttons[0]->text(), QStringLiteral("加入"));
        EXPECT_EQ(controls.buttons[1]->text(), QString::fromUtf8(c.secondButton));
        EXPECT_TRUE(workspacetest::controlEnabled(controls.buttons[0]) && workspacetest::controlEnabled(controls.buttons[1]));
        EXPECT_TRUE(workspacetest::controlEnabled(controls.modes[0]) && workspacetest::controlEnabled(controls.modes[1]));

        // The line grid shows the new, empty working table with the kind's permissions, in the
        // columns the shipped settings list for the kind.
        const QString listed = setting(QStringLiteral("显示的字段"), kind);
        ASSERT_NE(listed, QStringLiteral("<none>")) << "the shipped settings list no columns for " << c.kind;
        EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->RecordSource(),
                  QStringLiteral(" SELECT ") + listed + QStringLiteral(" FROM ") + key);
        EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->Recordset()->RecordCount(), 0);
        EXPECT_EQ(lineGrid().ColumnCount(), listed.split(QLatin1Char(',')).size());
        EXPECT_EQ(permissions(), QString::fromUtf8(c.permissions));

        // Listed in the task bar and named in the title; its window state saved; the panes placed
        // as stored for the kind.
        EXPECT_TRUE(testsupport::session().app().taskBarPane()->probe().list->findKey(key).isValid());
        EXPECT_TRUE(window->windowTitle().contains(key)) << window->windowTitle().toStdString();
        EXPECT_FALSE(stateRows(QStringLiteral("10")).isEmpty());
        EXPECT_EQ(paneVisibility(kind), storedPaneVisibility(kind));
    }

    static platform::DataGrid& lineGrid() { return *testsupport::session().documents().lineGridPane()->probe().grid; }
    static QString permissions() {
        auto yn = [](bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); };
        return yn(lineGrid().AllowAddNew()) + QLatin1Char('/') + yn(lineGrid().AllowDelete()) + QLatin1Char('/') +
               yn(lineGrid().AllowUpdate());
    }
};

}  // namespace workspacetest

using workspacetest::CaseName;
using workspacetest::KindCase;
using workspacetest::StarterTest;
