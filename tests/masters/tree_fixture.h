/*
 * Each case starts from four emptied tables and a new controller built over the session's
 * workspace and a recording window. A case inserts rows with the helpers, drives the controller,
 * then compares `shown()` with the expected lines and `window->calls` with the expected requests.
 * The insert helpers and `field` go to the database, while `shown`, `nodeNamed` and `select` work
 * on the controller's model. The controller holds on to neither table contents nor window by
 * itself here: the fixture owns the window and must keep it alive as long as the tree.
 */
#pragma once
// A business database with empty goods-class, account, goods and ledger tables, the tree
// controller of the case's session over it, and a window that records what the tree asks of it.

#include "dao/dao.h"
#include "masters/tree_controller.h"
#include "tests/support/database_fixture.h"
#include "workspace/workspace_session.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {

// Requests are kept as plain strings in the order they arrive, so one list comparison checks both
// what was asked and in which order. A node's text is looked up at the moment of the call, and a
// later rename leaves the recorded line as it was.
class RecordingTreeWindow : public biz::TreeWindow {
public:
    // `textOf` names a node as the tree shows it.
    explicit RecordingTreeWindow(std::function<QString(int node)> textOf) : textOf_(std::move(textOf)) {}
    void startLabelEdit(int node) override { calls << QStringLiteral("edit ") + textOf_(node); }
    void showPopup(const biz::TreePopup& popup) override { calls << QStringLiteral("popup ") + popup.caption; }
    void hidePane() override { calls << QStringLiteral("hide"); }
    void bringIntoView(int node) override { calls << QStringLiteral("view ") + textOf_(node); }
    void collapse(int node) override { calls << QStringLiteral("collapse ") + textOf_(node); }
    QStringList calls;

private:
    std::function<QString(int)> textOf_;
};

class TreeTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure()) return;
        for (const char* table : {"Shang1Pin3Fen1Lei4", "Zhang4Ben3", "Zhang4Bu2_All", "Shang1Pin3"})
            data(QStringLiteral("Delete From ") + QString::fromLatin1(table));
        // The controller takes the window by reference, so the window is made first. The lambda
        // reads `tree` when it is called, not now; it must not run before the next line has
        // assigned the controller.
        window = std::make_unique<RecordingTreeWindow>([this](int node) { return tree->model().node(node).text; });
        tree = std::make_unique<biz::TreeController>(session().workspace(), *window);
    }
    void TearDown() override {
        // Reverse order of making: the controller goes before the window it refers to, and both go
        // before the base class takes down the session.
        tree.reset();
        window.reset();
        DatabaseTest::TearDown();
    }

    void kind(biz::TaskKindId id) { session().workspace().setCurrentTask({id, QStringLiteral("KEY00000001")}); }

    // A class row; returns its NoS.
    qint64 classRow(const QString& code, const QString& name, qint64 parent) {
        data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 ([Index], Name, Index_ID) Values (?, ?, ?)"),
             {code, name, runtime::Variant(double(parent))});
        return lastNoS(QStringLiteral("Shang1Pin3Fen1Lei4"));
    }
    // Unlike `classRow`, the parent is passed as text, and `side` defaults to one blank, not to an
    // empty string.
    qint64 account(const QString& number, const QString& name, const QString& parent, const QString& side = QStringLiteral(" ")) {
        data(QStringLiteral("Insert Into Zhang4Ben3 ([Index], Name, Index_ID, T86) Values (?, ?, ?, ?)"), {number, name, parent, side});
        return lastNoS(QStringLiteral("Zhang4Ben3"));
    }
    void entry(const QString& book, const QString& number, const QString& name) {
        data(QStringLiteral("Insert Into Zhang4Bu2_All (T148, T155, T150) Values (?, ?, ?)"), {book, number, name});
    }
    void goods(const QString& code) { data(QStringLiteral("Insert Into Shang1Pin3 (T5, T10) Values (?, ?)"), {code, code}); }
    // The highest NoS is the new row's only while numbers grow with each insert, so call it
    // straight after inserting.
    qint64 lastNoS(const QString& table) {
        return queryRows(dataDb(), QStringLiteral("Select Max(NoS) From ") + table).first().first().toLongLong();
    }
    // Names cannot be bound as parameters, so they go into the SQL text; only the number is bound.
    // "<gone>" tells a deleted row from an empty field.
    QString field(const QString& table, qint64 nos, const QString& name) {
        const auto rows = queryRows(dataDb(), QStringLiteral("Select %1 From %2 Where NoS = ?").arg(name, table),
                                    {runtime::Variant(double(nos))});
        return rows.isEmpty() ? QStringLiteral("<gone>") : rows.first().first();
    }

    // The tree as shown: each node as its text, children indented by two blanks, fetched or not;
    // the selected one marked with "*".
    QStringList shown() const {
        QStringList lines;
        const biz::TreeModel& m = tree->model();
        // A `std::function` lets the lambda call itself. A selected child one level down, named A,
        // gives "  A*".
        std::function<void(int, int)> add = [&](int n, int depth) {
            lines << QString(depth * 2, QLatin1Char(' ')) + m.node(n).text + (m.selected() == n ? QStringLiteral("*") : QString());
            for (int c : m.node(n).children)
                if (m.isNode(c)) add(c, depth + 1);
        };
        for (int r = 0; r < m.rowCount(); ++r) add(m.nodeOf(m.index(r, 0)), 0);
        return lines;
    }
    // With equal texts the first in model order wins; -1 means none, and `select` passes that on
    // unchanged.
    int nodeNamed(const QString& text) const {
        for (int n : tree->model().nodesInOrder())
            if (tree->model().node(n).text == text) return n;
        return -1;
    }
    void select(const QString& text) { tree->model().setSelected(nodeNamed(text)); }

    std::unique_ptr<RecordingTreeWindow> window;
    std::unique_ptr<biz::TreeController> tree;
};

}  // namespace testsupport

using testsupport::TreeTest;
