/*
 * Runs the import and export wizard as a small state machine kept in a step text. The buttons
 * change that text and call changeStep(), which shows a page or, at step 3, starts the chosen
 * operation on the spot. The operation works from the path, the ticked books and the rule gathered
 * on the set-up page, and does its work through the exchange operations. Its outcome comes back as
 * a bool: true asks the window to close, false returns to the set-up page with the user's input
 * kept. Changes of state are announced by changed(), from which a window can redraw.
 */
#include "tools/exchange_wizard.h"

#include "data/app_state.h"
#include "data/busy_retry.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "queries/distinct_values.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"
#include "workspace/workspace_session.h"

namespace biz::tools {

namespace {

using platform::MsgBox;

void tell(const QString& text, int icon) { MsgBox(text, platform::vbOKOnly | icon, kWizardTitle); }

// The files the program holds itself never become an exchange file, to be replaced or read.
bool programFile(const DataSession& data, const QString& resolved) {
    // Two tests are needed: the program's own database files are known to the session, while the
    // business file is compared by path. With no business file path set, the second test is left
    // out.
    if (data.isProgramDatabaseFile(resolved)) return true;
    const QString business = data.dataFilePath();
    return !business.isEmpty() && sameFile(resolved, business);
}

}  // namespace

// The order must match the Operation enum, because chooseOperation() stores the row of this list
// directly as the operation: row 2 is GoodsImport.
QStringList ExchangeWizard::operationItems() {
    return {QStringLiteral("帐簿导出"), QStringLiteral("帐簿导入"), QStringLiteral("商品明细导入"),
            QStringLiteral("商品明细导出")};
}

ExchangeWizard::ExchangeWizard(WorkspaceSession& session, std::function<void()> enableOpener)
    : session_(session), enableOpener_(std::move(enableOpener)) {}

// An empty step counts as 0. Text that is no number, or a number outside 0 to 3, leaves the page
// as it is and emits nothing.
void ExchangeWizard::changeStep() {
    bool ok = false;
    const int n = step_.isEmpty() ? 0 : step_.toInt(&ok);
    if (!step_.isEmpty() && !ok) return;
    switch (n) {
    case 0: showWelcome(); break;
    case 1: showOperations(); break;
    case 2: showSetUp(); break;
    case 3:
        // The run is synchronous: its message boxes have been answered before either branch is
        // taken. After a failure, failed() puts the step back to 2, so the next press of the
        // button runs the operation again.
        if (run()) Q_EMIT closeRequested();
        else failed();
        break;
    default: return;
    }
    Q_EMIT changed();
}

void ExchangeWizard::showWelcome() { page_ = 0; }

// Each visit selects the first operation again, also when the user comes back from the set-up
// page. This keeps operation_ from staying at -1 once the page has been shown.
void ExchangeWizard::showOperations() {
    page_ = 1;
    chooseOperation(0);
}

// Starts the set-up page afresh for the chosen operation, so a path or ticks from an earlier visit
// are dropped. The rule for namesakes is not reset. A failed run must not pass through here; see
// failed().
void ExchangeWizard::showSetUp() {
    page_ = 2;
    books_.clear();
    selected_.clear();
    path_ = defaultPath();
    if (operation_ == BookExport) {
        books_ = ListDistinctValues(session_.data(), kDataDbKey, QStringLiteral("Zhang4Bu2"),
                                    QStringLiteral("T148 <> ''"), field::bookName);
        // selected_ runs parallel to books_, one flag for each row, with the first ticked: three
        // books give true, false, false. Code that changes one list must change the other.
        for (int i = 0; i < books_.size(); ++i) selected_ << (i == 0);
    }
}

// Export and import of the same kind get the same default name, so a file exported under the
// default path is the one the import proposes.
QString ExchangeWizard::defaultPath() const {
    // The drive-root names of the original resolve into the program folder.
    return programPath(session_.data().state(), operation_ == GoodsImport || operation_ == GoodsExport
                                                    ? QStringLiteral("Commodity.mdb")
                                                    : QStringLiteral("Back.mdb"));
}

void ExchangeWizard::chooseOperation(int row) {
    // The row becomes the operation and also the index into the four explanations, so anything
    // outside 0 to 3, such as the -1 of an empty list selection, is ignored and the former choice
    // stays.
    if (row < 0 || row >= 4) return;
    operation_ = row;
    static const QStringList explanations{QStringLiteral("向其他系统或数据库中导出帐簿"),
                                          QStringLiteral("从其他系统或数据库中导入帐簿"),
                                          QStringLiteral("从其他系统或数据库中导入商品资料"),
                                          QStringLiteral("向其他系统或数据库中导出商品资料")};
    explanation_ = explanations[row];
    Q_EMIT changed();
}

// The default case serves both exports, and also the state before any operation is chosen.
QString ExchangeWizard::heading() const {
    switch (operation_) {
    case BookImport: return QStringLiteral("导入帐簿来源和导入帐本的名称");
    case GoodsImport: return QStringLiteral("导入的商品资料的来源或导入的商品资料名称");
    default: return QStringLiteral("导出帐簿的帐簿名称和导出帐簿的目标");
    }
}

QString ExchangeWizard::subheading() const {
    switch (operation_) {
    case BookImport: return QStringLiteral("可以选择从何处导入帐簿和放置帐簿的名称");
    case GoodsImport: return QStringLiteral("可以选择从何处导入商品资料和放置商品资料的名称");
    default: return QStringLiteral("请选择导出的帐簿名称和设定放置帐簿的目标位置");
    }
}

QString ExchangeWizard::pathLabel() const {
    return operation_ == BookImport || operation_ == GoodsImport ? QStringLiteral("从文件或地址导入：")
                                                                 : QStringLiteral("导出到文件或地址：");
}

QString ExchangeWizard::ruleFrameCaption() const {
    return operation_ == GoodsImport ? QStringLiteral("如发现同名的商品：") : QStringLiteral("如发现同名的帐簿：");
}

void ExchangeWizard::setPathText(const QString& path) {
    // Returning early on an equal text stops a window that writes the box back on changed() from
    // going round in a loop.
    if (path_ == path) return;
    path_ = path;
    Q_EMIT changed();
}

void ExchangeWizard::setBookSelected(int row, bool selected) {
    if (row < 0 || row >= selected_.size() || selected_[row] == selected) return;
    selected_[row] = selected;
    Q_EMIT changed();
}

void ExchangeWizard::setRule(DuplicateRule rule) {
    if (rule_ == rule) return;
    rule_ = rule;
    Q_EMIT changed();
}

// An empty step counts as 0 and leads to "1". From "2" this reaches "3", so the call returns after
// the whole operation has run.
void ExchangeWizard::next() {
    bool ok = false;
    const int n = step_.isEmpty() ? 0 : step_.toInt(&ok);
    step_ = QString::number(n + 1);
    changeStep();
}

void ExchangeWizard::back() {
    const int n = step_.isEmpty() ? 0 : step_.toInt();
    step_ = QString::number(n - 1);
    changeStep();
}

// The step is set without changeStep(), so no page is redrawn before the window closes.
void ExchangeWizard::cancel() {
    step_ = QStringLiteral("0");
    Q_EMIT closeRequested();
}

void ExchangeWizard::browse() {
    // The exports name a file that may not exist yet; the imports pick one that does.
    const QString filter = platform::qtFileFilter(
        QStringLiteral("所有文件 (*.*)|*.*|Access 文件(*.mdb)|*.mdb|数据文件 (*.bat)|*.bat"));
    const bool exporting = operation_ == BookExport || operation_ == GoodsExport;
    const QString chosen = exporting ? platform::SaveFileName(QString(), QString(), filter)
                                     : platform::OpenFileName(QString(), QString(), filter);
    // An empty name means the dialog was cancelled; the path typed before is kept.
    if (!chosen.isEmpty()) setPathText(chosen);
}

void ExchangeWizard::closing() {
    // Only the first call acts, so the opener is enabled and the task restarted once, even if
    // several ways of closing lead here.
    if (closed_) return;
    closed_ = true;
    if (enableOpener_) enableOpener_();
    if (taskKind(session_.currentTask().kind).is(TaskKindId::AccountBooks)) {
        auto starter = session_.taskStarters().constFind(int(TaskKindId::AccountBooks));
        // A missing or empty starter is passed over, and the task is then left as it is.
        if (starter != session_.taskStarters().constEnd() && *starter) (*starter)(session_);
    }
}

void ExchangeWizard::failed() {
    // Back to the set-up page exactly as the user left it.
    step_ = QStringLiteral("2");
    // The page is set directly because showSetUp() would reset the path, the book list and the
    // ticks. changeStep() emits changed() afterwards.
    page_ = 2;
}

bool ExchangeWizard::run() {
    if (operation_ == BookExport || operation_ == GoodsExport) return runExport();
    if (operation_ == BookImport || operation_ == GoodsImport) return runImport();
    return false;
}

// The checks on books, path and program files all come before the first file operation, so a
// refusal here leaves the disk untouched.
bool ExchangeWizard::runExport() {
    QStringList chosen;
    if (operation_ == BookExport) {
        for (int i = 0; i < books_.size(); ++i)
            if (selected_.value(i)) chosen << books_[i];
        if (chosen.isEmpty()) {
            tell(QStringLiteral("没有导出的帐簿"), platform::vbCritical);
            return false;
        }
    }
    const QString target = resolvePath(session_.data().state(), path_);
    if (path_.trimmed().isEmpty()) {
        tell(kAbnormalMessage, platform::vbCritical);
        return false;
    }
    // This must stand before the loop below, which deletes an existing target once the user agrees
    // to replace it.
    if (programFile(session_.data(), target)) {
        tell(QStringLiteral("该文件正被系统使用，不能作为交换文件。"), platform::vbCritical);
        return false;
    }

    dao::DatabasePtr file;
    // The loop ends by a created file or a return. Error 3204, a file already there, leads to the
    // question; after Yes the old file is removed and creation is tried again, so a file that
    // turns up in between brings the question back.
    for (;;) {
        try {
            retryWhileBusy([&] { file = createExchangeFile(target); });
            break;
        } catch (const dao::DaoError& e) {
            if (e.number() != 3204) {
                tell(kAbnormalMessage, platform::vbCritical);
                return false;
            }
        } catch (const runtime::RuntimeError&) {
            tell(kAbnormalMessage, platform::vbCritical);
            return false;
        }
        if (MsgBox(path_ + QStringLiteral("已经存在,替换吗?"), platform::vbYesNo | platform::vbExclamation, kWizardTitle) !=
            platform::vbYes) {
            Q_EMIT pathFocusWanted();
            return false;
        }
        if (!removeDatabaseFile(target)) {
            tell(kAbnormalMessage, platform::vbCritical);
            return false;
        }
    }

    try {
        // A repeated attempt can fill the same file, since a failed fill leaves nothing of itself
        // in it.
        retryWhileBusy([&] {
            const DataSession& data = session_.data();
            dao::Database& business = *data.businessDatabase();
            const auto caption = [&data](const QString& code) { return FieldCaption(data, code); };
            if (operation_ == BookExport) fillAccountBookFile(*file, business, chosen, caption);
            else fillGoodsFile(*file, business, caption);
        });
        // The file is handed over alone: it must hold every row by itself before success is said.
        file->CloseAsOneFile();
    } catch (const std::exception&) {
        // No half-written exchange file: the file this run created goes.
        file->Close();
        // The database object is closed and released before the removal, because a file still held
        // open may refuse to be deleted.
        file.reset();
        removeDatabaseFile(target);
        tell(kAbnormalMessage, platform::vbCritical);
        return false;
    }
    tell(operation_ == BookExport ? QStringLiteral("帐簿导出成功。") : QStringLiteral("商品资料导出成功。"),
         platform::vbExclamation);
    return true;
}

bool ExchangeWizard::runImport() {
    const QString source = resolvePath(session_.data().state(), path_);
    if (!path_.trimmed().isEmpty() && programFile(session_.data(), source)) {
        tell(QStringLiteral("该文件正被系统使用，不能作为交换文件。"), platform::vbCritical);
        return false;
    }
    try {
        // The file is opened inside the attempt, so a repeat starts with a fresh handle, and a
        // failed import has rolled back its rows in the business database.
        retryWhileBusy([&] {
            dao::DatabasePtr file = openExchangeFile(source);
            dao::Database& business = *session_.data().businessDatabase();
            if (operation_ == BookImport) importAccountBooks(*file, business, rule_);
            else importGoods(*file, business, rule_);
            file->Close();
        });
    } catch (const dao::DaoError& e) {
        // Missing files (3024) and files that fail the structure test (3078, 3265) get their own
        // texts. Other numbers, such as 3031 for a password, fall to the general message.
        if (e.number() == 3024) tell(QStringLiteral("文件不存在"), platform::vbCritical);
        else if (e.number() == 3078 || e.number() == 3265) tell(QStringLiteral("帐簿文件无效"), platform::vbCritical);
        else tell(kAbnormalMessage, platform::vbCritical);
        return false;
    } catch (const RejectedRows& rows) {
        // The refused rows are listed below the general message, one to a line. Nothing was
        // imported, not even the rows that were accepted.
        tell(kAbnormalMessage + QLatin1Char('\n') + rows.lines().join(QLatin1Char('\n')), platform::vbCritical);
        return false;
    } catch (const runtime::RuntimeError&) {
        tell(kAbnormalMessage, platform::vbCritical);
        return false;
    }
    tell(operation_ == BookImport ? QStringLiteral("帐簿导入成功。") : QStringLiteral("商品明细导入成功。"),
         platform::vbExclamation);
    return true;
}

}  // namespace biz::tools
