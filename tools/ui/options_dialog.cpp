/*
 * Edits the options of the running program in a window of which one instance is kept in the tools
 * session. Controls write straight into the options held by the data session, so OK and Apply only
 * have to save them, and Cancel just hides the window without taking the edits back. Hiding keeps
 * window and options loaded, while closing by the close box drops both. The data file has stricter
 * rules: a change is allowed only with no work open, and a path is checked before it stays. The
 * upkeep buttons act on the databases at once, independently of saving.
 */
#include "tools/ui/options_dialog.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/options.h"
#include "data/session_events.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "documents/document_session.h"
#include "tools/tools_session.h"
#include "platform/platform.h"
#include "platform/ui/unload.h"
#include "runtime/functions.h"
#include "tools/odbc.h"
#include "workspace/property_bar.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace biz {

namespace {

// Caption and pattern alternate, separated by bars; qtFileFilter() turns this into Qt's form
// before a file dialog gets it.
const QString kDatabaseFilter = QStringLiteral("所有文件 (*.*)|*.*|Access 文件(*.mdb)|*.mdb|数据文件 (*.bat)|*.bat");
// Shared by the two ways to name an existing file, typing it and choosing it, so both give the
// same message.
const QString kUnusable = QStringLiteral("此数据库不可使用。也许数据库已经损坏或者发生了网络错误。");
const QString kOpenTitle = QStringLiteral("打开数据库");
const QString kNewTitle = QStringLiteral("新建数据库");

}  // namespace

// ------------------------------------------------------------------ loading

OptionsDialog::OptionsDialog(ToolsSession& tools, DocumentSession& session)
    : QDialog(nullptr), tools_(tools), session_(session) {
    setWindowTitle(QStringLiteral("选项"));
    buildControls();
}

// Builds the window on first use and returns the same one afterwards. `session` counts only on
// that first call; a window already loaded keeps the session it was built with.
OptionsDialog& OptionsDialog::instance(ToolsSession& tools, DocumentSession& session) {
    QPointer<QObject>& loaded = tools.optionsWindow();
    if (!loaded) {
        auto* window = new OptionsDialog(tools, session);
        // Entered before Form_Load(), so that a call of instance() during loading finds this
        // window instead of building a second one.
        loaded = window;
        window->Form_Load();
    }
    // The cast is unchecked: nothing but an OptionsDialog may ever be put into this pointer.
    return *static_cast<OptionsDialog*>(loaded.data());
}

bool OptionsDialog::isLoaded(ToolsSession& tools) { return !tools.optionsWindow().isNull(); }

// The options go together with the window. The next instance() therefore runs Form_Load(), which
// finds none loaded and reads them again.
void OptionsDialog::unload(ToolsSession& tools) {
    platform::unloadFrom<OptionsDialog>(tools.optionsWindow());
    unloadOptions(tools.data().optionsSlot());
}

// The buttons hide the window without calling accept(), so the result is 0 after OK as well and
// does not tell OK from Cancel.
int OptionsDialog::showModal(ToolsSession& tools, DocumentSession& session, QWidget* owner) {
    OptionsDialog& f = instance(tools, session);
    // setParent() without flags would turn the dialog into a plain child widget inside the owner,
    // so its flags are passed along. The owner now also owns the window: if it is destroyed, the
    // guarded pointer becomes null and instance() builds a new one.
    if (owner && f.parentWidget() != owner) f.setParent(owner, f.windowFlags() | Qt::Dialog);
    f.setWindowModality(Qt::ApplicationModal);
    return f.exec();
}

void OptionsDialog::Form_Load() {
    tabs_->setCurrentIndex(0);
    // Options loaded before the window are the run's current ones: the window shows them.
    if (!optionsLoaded(session_.data().optionsSlot())) LoadOptions(session_.data());
    showOptions();
    GetDSNsAndDrivers();
}

void OptionsDialog::showOptions() {
    // A copy, not a reference: each control set below fires a handler that writes into the live
    // options, and the remaining values must not depend on that.
    const Options o = options(session_.data());
    viewChecks_[2]->setChecked(o.smallToolButtons);
    autoSaveInterval_->setText(o.autoSaveInterval);
    dataFile_->setText(o.dataFile);
    serverConsole_->setChecked(o.serverConsole);
    // Any other number would index past the two radio buttons in Option1_Click(); the choice then
    // stays as it is.
    if (o.dataSource == 0 || o.dataSource == 1) Option1_Click(o.dataSource);
    stockWarning_->setChecked(o.stockWarning);
}

// Runs from the constructor, before the options are certain to be loaded. Nothing here may read
// them; the handlers connected at the end touch them only when a control changes.
void OptionsDialog::buildControls() {
    tabs_ = new QTabWidget(this);

    // 视图
    auto* view = new QWidget;
    auto* viewLayout = new QVBoxLayout(view);
    viewChecks_[0] = new QCheckBox(QStringLiteral("程序运行时以系统默认位置显示窗体"));
    viewChecks_[1] = new QCheckBox(QStringLiteral("不可改变窗体的位置与大小"));
    viewChecks_[2] = new QCheckBox(QStringLiteral("小的工具条按钮"));
    for (QCheckBox* box : viewChecks_) viewLayout->addWidget(box);
    viewLayout->addStretch();
    tabs_->addTab(view, QStringLiteral("视图  "));

    // 维护
    auto* upkeep = new QWidget;
    auto* upkeepLayout = new QVBoxLayout(upkeep);
    // The long caption goes on two lines, so that it is read whole in the tab's width.
    rebalanceBooks_ = new QPushButton(QStringLiteral("在帐簿维护中当科目的贷借方向改变时\n用此功能可以自动调平帐簿"));
    clearLog_ = new QPushButton(QStringLiteral("清空日志"));
    clearBoard_ = new QPushButton(QStringLiteral("清空BBS(电子布告栏)内容"));
    upkeepLayout->addWidget(rebalanceBooks_);
    upkeepLayout->addWidget(clearLog_);
    upkeepLayout->addWidget(clearBoard_);
    upkeepLayout->addStretch();
    tabs_->addTab(upkeep, QStringLiteral("维护 "));

    // 环境
    auto* environment = new QWidget;
    auto* environmentLayout = new QVBoxLayout(environment);
    stockWarning_ = new QCheckBox(QStringLiteral("开启商品库存预警功能"));
    environmentLayout->addWidget(stockWarning_);
    auto* intervalRow = new QHBoxLayout;
    // The starting text is set before textChanged is connected, so it never reaches the options;
    // showOptions() replaces it with the real value.
    autoSaveInterval_ = new QLineEdit(QStringLiteral("10"));
    autoSaveInterval_->setMaximumWidth(60);
    intervalRow->addWidget(new QLabel(QStringLiteral("自动保存数据时间间隔：")));
    intervalRow->addWidget(autoSaveInterval_);
    intervalRow->addWidget(new QLabel(QStringLiteral("分")));
    intervalRow->addStretch();
    environmentLayout->addLayout(intervalRow);
    environmentLayout->addStretch();
    tabs_->addTab(environment, QStringLiteral("环境 "));

    // 数据
    auto* data = new QWidget;
    auto* dataLayout = new QVBoxLayout(data);
    serverConsole_ = new QCheckBox(QStringLiteral("OrvantaServerMain Is Run"));
    dataLayout->addWidget(serverConsole_);
    dataSources_[0] = new QRadioButton(QStringLiteral("文件数据源"));
    dataSources_[1] = new QRadioButton(QStringLiteral("ODBC 数据源"));
    // The group makes the two choices exclusive regardless of where the buttons are placed. Its
    // ids are the values that Option1_Click() stores as dataSource.
    auto* choice = new QButtonGroup(this);
    choice->addButton(dataSources_[0], 0);
    choice->addButton(dataSources_[1], 1);

    dataLayout->addWidget(dataSources_[0]);
    dataFileFrame_ = new QGroupBox;
    auto* fileLayout = new QGridLayout(dataFileFrame_);
    dataFile_ = new QLineEdit;
    dataFileButtons_[0] = new QPushButton(QStringLiteral("打开"));
    dataFileButtons_[1] = new QPushButton(QStringLiteral("新建"));
    fileLayout->addWidget(new QLabel(QStringLiteral("数据文件名称：")), 0, 0, 1, 3);
    fileLayout->addWidget(dataFile_, 1, 0, 1, 3);
    fileLayout->addWidget(dataFileButtons_[0], 2, 1);
    fileLayout->addWidget(dataFileButtons_[1], 2, 2);
    dataLayout->addWidget(dataFileFrame_);

    dataLayout->addWidget(dataSources_[1]);
    odbcFrame_ = new QGroupBox;
    odbcFields_ = new tools::OdbcFields;
    (new QVBoxLayout(odbcFrame_))->addWidget(odbcFields_);
    // A disabled frame locks everything in it, whatever dsnChosen() has set for server and driver.
    // Option1_Click() opens it when ODBC is chosen.
    odbcFrame_->setEnabled(false);
    dataLayout->addWidget(odbcFrame_);
    dataLayout->addStretch();
    tabs_->addTab(data, QStringLiteral("数据 "));

    ok_ = new QPushButton(QStringLiteral("确定"));
    cancel_ = new QPushButton(QStringLiteral("取消"));
    apply_ = new QPushButton(QStringLiteral("应用"));
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);

    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs_);
    main->addLayout(buttons);

    // The focus handlers of the two text boxes are driven by eventFilter(), as QLineEdit has no
    // signal for gaining the focus.
    dataFile_->installEventFilter(this);
    autoSaveInterval_->installEventFilter(this);

    // Every control edits its option at once.
    connect(viewChecks_[2], &QCheckBox::toggled, this, [this](bool on) { options(session_.data()).smallToolButtons = on; });
    connect(serverConsole_, &QCheckBox::toggled, this, [this](bool on) { options(session_.data()).serverConsole = on; });
    connect(stockWarning_, &QCheckBox::toggled, this, [this](bool on) { options(session_.data()).stockWarning = on; });
    // Each keystroke goes into the options unchecked; Text1_LostFocus() does the checking. Setting
    // the box back to the old path therefore also sets the option back.
    connect(dataFile_, &QLineEdit::textChanged, this, [this](const QString& text) { options(session_.data()).dataFile = text; });
    connect(autoSaveInterval_, &QLineEdit::textChanged, this, [this](const QString& text) { options(session_.data()).autoSaveInterval = text; });
    // Options loaded anew elsewhere in the session would otherwise leave this window showing the
    // old values.
    connect(&session_.data().events(), &SessionEvents::optionsLoaded, this, [this] { showOptions(); });

    // `clicked` is raised by the user only, so the setChecked() inside Option1_Click() does not
    // call the handler again.
    connect(dataSources_[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
    connect(dataSources_[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });
    connect(dataFileButtons_[0], &QPushButton::clicked, this, [this] { Command4_Click(0); });
    connect(dataFileButtons_[1], &QPushButton::clicked, this, [this] { Command4_Click(1); });
    connect(clearLog_, &QPushButton::clicked, this, &OptionsDialog::Command1_Click);
    connect(rebalanceBooks_, &QPushButton::clicked, this, &OptionsDialog::Command2_Click);
    connect(clearBoard_, &QPushButton::clicked, this, &OptionsDialog::Command3_Click);
    connect(ok_, &QPushButton::clicked, this, &OptionsDialog::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &OptionsDialog::cmdCancel_Click);
    connect(apply_, &QPushButton::clicked, this, &OptionsDialog::cmdApply_Click);
}

// Turns focus changes of the two text boxes into their handlers. These run before the box itself
// gets the event, which the base class call at the end still lets through.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a menu is no move of the focus inside the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == dataFile_ && event->type() == QEvent::FocusIn) Text1_GotFocus();
            if (watched == dataFile_ && event->type() == QEvent::FocusOut) Text1_LostFocus();
            if (watched == autoSaveInterval_ && event->type() == QEvent::FocusOut) Text2_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // The close box unloads the window and the options; the next use loads them again from the
    // settings.
    event->accept();
    // Hiding also ends the loop of a running exec(), so showModal() returns.
    hide();
    // If the pointer no longer names this window, the options may already belong to a newer one
    // and are left alone. Clearing it now lets instance() build a fresh window while this one
    // still waits for its deletion.
    if (tools_.optionsWindow() == this) {
        tools_.optionsWindow().clear();
        unloadOptions(session_.data().optionsSlot());
    }
    // The window is still handling its own event here, so it cannot be deleted on the spot.
    deleteLater();
}

// Escape arrives here; passing it on makes it behave exactly like the Cancel button.
void OptionsDialog::reject() { cmdCancel_Click(); }

// ------------------------------------------------------------------ handlers

void OptionsDialog::Text2_LostFocus() {
    Options& o = options(session_.data());
    o.autoSaveInterval = autoSaveInterval_->text();
    NormaliseAutoSaveInterval(session_.data().state(), o);
    autoSaveInterval_->setText(o.autoSaveInterval);
}

// Tells whether the data file may be changed now, and shows the user the reason if not. Two things
// stand against it: a kind of work open in the workspace, and rows in WorkStatus, which are
// unfinished tasks. The first is tested before any database is opened.
bool OptionsDialog::databaseChangeAllowed() {
    const QString kind = session_.workspace().currentKind().name;
    if (!kind.isEmpty()) {
        // The name of the open work is set into the sentence: for 帐簿维护 it reads 请您先退出帐簿维护。
        platform::MsgBox(QStringLiteral("请您先退出") + kind + QStringLiteral("。"), platform::vbOKOnly);
        return false;
    }
    bool tasksOpen = false;
    runEndingOnError([&] {
        dao::DatabasePtr settings = session_.data().settingsDatabase();
        tasksOpen = settings->OpenRecordset(QStringLiteral("Select * From WorkStatus"))->RecordCount() >= 1;
    });
    if (tasksOpen) {
        platform::MsgBox(QStringLiteral("任务条内有没有完成的任务，请您先将其结束。"), platform::vbOKOnly);
        return false;
    }
    return true;
}

// A file counts as usable if it opens with the program's data password and its table Zhu has at
// least one row. A NumberedError from opening or reading means no; any other exception goes on to
// the caller.
bool OptionsDialog::usableBusinessDatabase(const QString& path) {
    try {
        const AppState& state = session_.data().state();
        // The path is resolved for opening only; the box and the option keep it as typed.
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(resolvePath(state, path), false, false,
                                                          QStringLiteral(";pwd=") + state.dataPassword);
        bool usable = db->OpenRecordset(QStringLiteral("Select * From Zhu"))->RecordCount() >= 1;
        db->Close();
        return usable;
    } catch (const runtime::NumberedError&) {
    }
    return false;
}

// Entering the box withdraws an earlier mark for replacement, since a typed path has to name an
// existing database. If no change is allowed, the focus moves on to 打开, which in turn runs
// Text1_LostFocus().
void OptionsDialog::Text1_GotFocus() {
    options(session_.data()).replaceDataFile = false;
    if (!databaseChangeAllowed()) dataFileButtons_[0]->setFocus(Qt::OtherFocusReason);
}

// Checks a typed path in two steps, first that the file exists and then that it is a usable
// database. Failing either, the box returns to the path in use.
void OptionsDialog::Text1_LostFocus() {
    const QString typed = dataFile_->text();
    const QString current = session_.data().state().dataPath;
    // Nothing typed: the box still names the database in use.
    if (typed == current) return;
    if (!QFileInfo(resolvePath(session_.data().state(), typed)).isFile()) {
        platform::MsgBox(QStringLiteral("文件不存在。"), platform::vbOKOnly, kOpenTitle);
        dataFile_->setText(current);
        return;
    }
    if (!usableBusinessDatabase(typed)) {
        platform::MsgBox(kUnusable, platform::vbOKOnly, kOpenTitle);
        dataFile_->setText(current);
    }
}

// `index` must be 0 (file) or 1 (ODBC). Both frames are closed first and then the chosen one is
// opened, so exactly one accepts input afterwards.
void OptionsDialog::Option1_Click(int index) {
    options(session_.data()).dataSource = index;
    dataSources_[index]->setChecked(true);
    dataFileFrame_->setEnabled(false);
    odbcFrame_->setEnabled(false);
    if (index == 0) dataFileFrame_->setEnabled(true);
    if (index == 1) odbcFrame_->setEnabled(true);
}

// Index 0 chooses an existing database, index 1 names a new one. Neither creates or replaces a
// file here: the method leaves only the path, and for a new file the replaceDataFile mark, in the
// options. A cancelled file dialog changes nothing.
void OptionsDialog::Command4_Click(int index) {
    if (!databaseChangeAllowed()) return;
    const QString filter = platform::qtFileFilter(kDatabaseFilter);
    const QString current = session_.data().state().dataPath;
    if (index == 0) {
        const QString file = platform::OpenFileName(QString(), QString(), filter);
        if (file.isEmpty()) return;
        // Set before the checks, so the chosen path is visible while a message about it is shown;
        // each failure below puts the old path back.
        dataFile_->setText(file);
        if (!QFileInfo(resolvePath(session_.data().state(), file)).isFile()) {
            platform::MsgBox(QStringLiteral("文件不存在。"), platform::vbOKOnly, kOpenTitle);
            dataFile_->setText(current);
            return;
        }
        if (usableBusinessDatabase(file)) {
            // An existing database is to be used as it stands, so a mark left by an earlier 新建 is
            // withdrawn.
            options(session_.data()).replaceDataFile = false;
        } else {
            platform::MsgBox(kUnusable, platform::vbOKOnly, kOpenTitle);
            dataFile_->setText(current);
        }
        return;
    }

    const QString file = platform::SaveFileName(QString(), QString(), filter);
    if (file.isEmpty()) return;
    dataFile_->setText(file);
    const DataSession& data = session_.data();
    const QString resolved = resolvePath(data.state(), file);
    // The settings, work and lock databases are in use by the program itself.
    if (data.isProgramDatabaseFile(resolved)) {
        platform::MsgBox(QStringLiteral("该文件正被系统使用，不能覆盖。"), platform::vbOKOnly, kNewTitle);
        dataFile_->setText(current);
        return;
    }
    if (QFileInfo::exists(resolved)) {
        // Anything but OK counts as a refusal, including closing the message.
        if (platform::MsgBox(QStringLiteral("文件已经存在，覆盖嘛？"), platform::vbOKCancel, kNewTitle) != platform::vbOK) {
            dataFile_->setText(current);
            return;
        }
    }
    // The database in use, however its path is spelt, is never marked for replacement.
    if (dataFile_->text() != current && !sameFile(resolved, data.dataFilePath()))
        options(session_.data()).replaceDataFile = true;
}

// Deletes all rows of the log at once and without asking; Cancel does not bring them back.
void OptionsDialog::Command1_Click() {
    dao::DatabasePtr only = session_.data().state().onlyDb;
    // Raised before the handle is used, so that a missing database becomes a numbered error
    // instead of a null access.
    if (!only) runtime::raise(91);
    only->Execute(QStringLiteral("Delete From 日志"));
}

// Works only while the account books are open, because the book to recompute is read from the
// property bar of that work.
void OptionsDialog::Command2_Click() {
    if (!session_.workspace().currentKind().is(TaskKindId::AccountBooks)) {
        platform::MsgBox(QStringLiteral("这项操作只能工作在 帐簿维护 "), platform::vbOKOnly);
        return;
    }
    // The property bar's values are keyed by caption, so the lookup goes through FieldCaption()
    // and not through the field's code.
    const QString book =
        session_.workspace().propertyBar().values().value(runtime::Variant(FieldCaption(session_.data(), field::bookName)));
    session_.ledgerBalances().recompute(book);
}

void OptionsDialog::Command3_Click() {
    // Fetching the database is part of the step too, so an error there is left to
    // runDatabaseStep() just like one from the deletion.
    runDatabaseStep(kMenuErrorTag, [this] {
        dao::DatabasePtr data = session_.data().businessDatabase();
        data->Execute(QStringLiteral("Delete From BBS"), dao::dbDenyWrite);
        data->RecordsetsRefresh();
    }, 1);
}

// Saves and hides but does not unload: the next showModal() shows the same window again without
// Form_Load().
void OptionsDialog::cmdOK_Click() {
    SaveOptions(session_.data());
    hide();
}

void OptionsDialog::cmdCancel_Click() { hide(); }

void OptionsDialog::cmdApply_Click() { SaveOptions(session_.data()); }

void OptionsDialog::cboDSNList_Click() { odbcFields_->dsnChosen(); }

void OptionsDialog::GetDSNsAndDrivers() {
    // The driver manager is needed only while the lists are filled, since the fields keep copies
    // of the names in their boxes.
    tools::SystemOdbc odbc;
    odbcFields_->fill(odbc);
}

OptionsDialog::Probe OptionsDialog::probe() {
    // The values must follow the order of Probe's members. Several neighbours have the same type,
    // so the compiler would not notice two of them swapped.
    return {tabs_,      viewChecks_, clearLog_,  rebalanceBooks_, clearBoard_, stockWarning_,
            autoSaveInterval_, serverConsole_, dataSources_, dataFileFrame_, dataFile_, dataFileButtons_,
            odbcFrame_, odbcFields_->probe(), ok_, cancel_,    apply_};
}

}  // namespace biz
