/*
 * Edits and runs the queries saved in a database. SavedQueryEditor holds the names, the selection
 * and the statement; the window sends clicks and typing to it and redraws from it in showNames
 * when it reports a change. Running a statement that yields rows opens a separate grid window,
 * which outlives the editor window if need be. The editor window's position is read from the
 * settings when it is built and written back when it closes.
 */
#include "tools/ui/saved_query_window.h"

#include "dao/adodata.h"
#include "platform/identity.h"
#include "platform/settings_store.h"
#include "workspace/task_kinds.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace biz::tools {

namespace {

// The window's place, kept per user under the program's title (twips, as the store holds them).
constexpr int kTwipsPerPixel = 15;
// A stored "1500" gives 1500 / 15 = 100 pixels. A missing or non-numeric value gives 0, the
// screen's edge.
int storedPlace(const QString& key) {
    return int(platform::GetSetting(platform::identity::title(), QStringLiteral("Settings"), key, QStringLiteral("0")).toDouble()) /
           kTwipsPerPixel;
}
// Writes whole multiples of 15, so storedPlace returns exactly the pixel value given here.
void storePlace(const QString& key, int pixels) {
    platform::SaveSetting(platform::identity::title(), QStringLiteral("Settings"), key, QString::number(pixels * kTwipsPerPixel));
}

// A result window: its own window, independent of the editor.
QWidget* resultWindow(const QueryRun& run, const QString& path, const QString& connect) {
    auto* window = new QWidget(nullptr, Qt::Window);
    // Nobody keeps the window, so it deletes itself on closing; the grid and its data are its
    // children and go with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(run.caption);
    window->setObjectName(QStringLiteral("frmDataGrid"));
    auto* view = new QTableView(window);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(view);
    if (run.passThrough) {
        auto* model = new QStandardItemModel(window);
        model->setHorizontalHeaderLabels(run.passThroughRows.columns);
        // The rows are copied into items that the model owns, so the window does not need the run
        // after this function returns.
        for (const QStringList& row : run.passThroughRows.rows) {
            QList<QStandardItem*> items;
            for (const QString& v : row) items << new QStandardItem(v);
            model->appendRow(items);
        }
        view->setModel(model);
    } else {
        auto* data = new dao::AdoData(window);
        // Takes all that follows "pwd=", in upper or lower case, so the password has to be the
        // last part of the connect text: ";PWD=abc" gives "abc". Without "pwd=" the password is
        // empty.
        const QString password = connect.section(QStringLiteral("pwd="), 1, 1, QString::SectionCaseInsensitiveSeps);
        data->SetConnectionString(dao::adoConnectionString(path, password));
        data->SetRecordSource(run.recordSource);
        data->Refresh();
        view->setModel(data->model());
    }
    window->resize(520, 300);
    window->show();
    return window;
}

}  // namespace

SavedQueryWindow::SavedQueryWindow(const QString& path, const QString& connectText, OdbcDriverManager& odbc,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(new SavedQueryEditor(path, connectText, odbc, this)) {
    setWindowTitle(kindName(TaskKindId::Query));  // the editor bears the query kind's name
    setObjectName(QStringLiteral("frmQuerys"));
    names_ = new QListWidget;
    statement_ = new QPlainTextEdit;
    execute_ = new QPushButton(QStringLiteral("执行(&E)"));
    save_ = new QPushButton(QStringLiteral("保存(&S)"));
    remove_ = new QPushButton(QStringLiteral("删除(&R)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(execute_);
    buttons->addWidget(save_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("保存的查询:")));
    layout->addWidget(names_);
    layout->addWidget(new QLabel(QStringLiteral("SQL 语句:")));
    layout->addWidget(statement_, 1);
    layout->addLayout(buttons);
    setMinimumSize(348, 186);

    // itemClicked comes only from the mouse, so the setCurrentRow in showNames does not lead back
    // into select. In a double click the first click has already selected the query before execute
    // runs.
    connect(names_, &QListWidget::itemClicked, this, [this] { editor_->select(names_->currentRow()); });
    connect(names_, &QListWidget::itemDoubleClicked, this, [this] { execute(); });
    connect(statement_, &QPlainTextEdit::textChanged, this, [this] {
        editor_->setStatement(statement_->toPlainText());
        execute_->setEnabled(!statement_->toPlainText().isEmpty());
    });
    connect(execute_, &QPushButton::clicked, this, [this] { execute(); });
    connect(save_, &QPushButton::clicked, editor_, &SavedQueryEditor::save);
    connect(editor_, &SavedQueryEditor::changed, this, &SavedQueryWindow::showNames);
    // The first fill comes after the connections, so a statement put into the box here also passes
    // through the textChanged handler.
    showNames();
    move(storedPlace(QStringLiteral("QueryLeft")), storedPlace(QStringLiteral("QueryTop")));
}

void SavedQueryWindow::showNames() {
    if (names_->count() != editor_->names().size()) {
        names_->clear();
        names_->addItems(editor_->names());
    }
    // Refilling the list loses its current row, so the selection is set after it.
    names_->setCurrentRow(editor_->selected());
    // The text is set only when it differs. Otherwise each keystroke that comes back as a change
    // would reset the cursor and the undo history, and the box and the editor could keep
    // triggering each other.
    if (statement_->toPlainText() != editor_->statement()) statement_->setPlainText(editor_->statement());
}

void SavedQueryWindow::execute() {
    const QueryRun run = editor_->run();
    // Any other kind of outcome opens no window here.
    if (run.kind == QueryRun::Rows) resultWindow(run, editor_->path(), editor_->connect());
}

void SavedQueryWindow::closeEvent(QCloseEvent* event) {
    // A minimized window's coordinates need not be its place on the screen, so the last stored
    // place is kept. x() and y() include the window frame, as move() does, so the window does not
    // creep from one session to the next.
    if (!isMinimized()) {
        storePlace(QStringLiteral("QueryLeft"), x());
        storePlace(QStringLiteral("QueryTop"), y());
    }
    QWidget::closeEvent(event);
}

}  // namespace biz::tools
