/*
 * Turns the text of a command file into an action of the running program. TakeCommandFile gives a
 * name and removes the file; RunCommandFileName sorts the name with mapCommandName, then shows a
 * window or looks the caption up in ToolBox and hands the button's number to PressFunctionButton.
 * No state is kept here between calls, so the deletion of the file is what ends a command.
 */
#include "queries/command_file_poller.h"

#include "data/user_rights.h"
#include "workspace/main_window_view.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "queries/queries_session.h"
#include "runtime/functions.h"
#include "runtime/variant.h"
#include "workspace/task_kinds.h"

#include <QFile>
#include <QStringDecoder>

namespace biz {

QString commandFilePath(const AppState& state) { return programPath(state, QStringLiteral("KEYTEST.OV")); }

namespace {

// The byte order mark is cut off first; left in, it would defeat the exact comparisons of
// mapCommandName.
QString decodeLine(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Stateless makes a sequence broken off at the end of the line an error instead of input to be
    // continued, so such bytes also reach the fromAnsi branch.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return runtime::fromAnsi(bytes);
}

}  // namespace

QString TakeCommandFile(const QString& path) {
    if (!QFile::exists(path)) return {};
    QByteArray line;
    {
        // The enclosing block closes the file before the remove below, since Windows can refuse to
        // delete a file that is still open.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            qsizetype end = 0;
            while (end < content.size() && content.at(end) != '\r' && content.at(end) != '\n') ++end;
            line = content.left(end);
        }
    }
    if (!QFile::remove(path)) return {};
    return decodeLine(line);
}

// Names are compared exactly, without trimming: one with a trailing blank falls through to the
// last line and is taken as a button caption.
CommandFileCommand mapCommandName(const QString& name) {
    if (name.isEmpty()) return {};
    // Three names stand for the buttons captioned with their kind's name.
    if (name == QStringLiteral("收支结算")) return {CommandTarget::FunctionButton, kindName(TaskKindId::Settlement)};
    if (name == QStringLiteral("零售")) return {CommandTarget::FunctionButton, kindName(TaskKindId::CounterRetail)};
    if (name == QStringLiteral("产品损益")) return {CommandTarget::FunctionButton, kindName(TaskKindId::LossGain)};
    if (name == QStringLiteral("职员管理器")) return {CommandTarget::StaffManager, {}};
    if (name == QStringLiteral("报表设置")) return {CommandTarget::ReportLayout, {}};
    if (name == QStringLiteral("参数设置")) return {CommandTarget::Options, {}};
    if (name == QStringLiteral("数据库维护")) return {CommandTarget::DatabaseRepair, {}};
    return {CommandTarget::FunctionButton, name};
}

// Opening a window also returns 0, so the result does not tell an opened window from an unknown
// caption.
int RunCommandFileName(QueriesSession& session, const QString& name) {
    const CommandFileCommand command = mapCommandName(name);
    switch (command.target) {
    case CommandTarget::Nothing:
        return 0;
    case CommandTarget::StaffManager:
        if (!CheckUserRight(session.data(), QStringLiteral("用户管理器"))) return 0;
        session.workspace().mainWindowRoutines().showWindow(MenuWindow::StaffManager);
        return 0;
    case CommandTarget::ReportLayout:
        session.workspace().mainWindowRoutines().showWindow(MenuWindow::ReportLayout);
        return 0;
    case CommandTarget::Options:
        session.workspace().mainWindowRoutines().showWindow(MenuWindow::Options);
        return 0;
    case CommandTarget::DatabaseRepair:
        session.workspace().mainWindowRoutines().showWindow(MenuWindow::RepairDialog);
        return 0;
    case CommandTarget::FunctionButton:
        break;
    }

    dao::DatabasePtr settings = session.data().settingsDatabase();
    int number = 0;
    {
        auto rs = settings->OpenRecordset(QStringLiteral("Select * From ToolBox Where BoxS = ?"), dao::dbOpenDynaset, 0,
                                          {command.caption});
        // The first row decides. No row leaves 0, and a stored 0 is treated in the same way below.
        if (!rs->Eof()) number = rs->Value(QStringLiteral("NoS")).toLong();
        rs->Close();
    }
    if (number == 0) return 0;
    PressFunctionButton(session, number);
    return number;
}

void PressFunctionButton(QueriesSession& session, int number) {
    session.displayPaneRoutines().pressFunction(number, QStringLiteral("图标被按下"));
}

}  // namespace biz
