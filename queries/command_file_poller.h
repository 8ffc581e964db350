#pragma once
// The command file: another program on the workstation makes the system start one of its
// functions by dropping the one-line text file KEYTEST.OV into the program folder. The display
// pane polls for it every 500 ms, takes the function name from its first line, deletes it, and
// then opens an administration window or presses the function-panel button of that name, as if
// the user had clicked it (so every right check of the function still applies).

#include <QString>

namespace biz {

class QueriesSession;
struct AppState;

// Where the file is looked for: KEYTEST.OV in the program folder.
QString commandFilePath(const AppState& state);

// Reads the first line of the command file (a line ends at CR, LF or CR LF; the text is UTF-8,
// or the Chinese code page when it is not valid UTF-8) and deletes the file. Empty when there is
// no file or no line. A file that cannot be deleted gives no name: each command is taken at most
// once, never again at every tick.
QString TakeCommandFile(const QString& path);

// What a name in the command file stands for.
enum class CommandTarget {
    Nothing,          // empty name
    StaffManager,     // 职员管理器 (after the right 用户管理器)
    ReportLayout,     // 报表设置
    Options,          // 参数设置
    DatabaseRepair,   // 数据库维护
    FunctionButton,   // the function-panel button captioned `caption`
};
struct CommandFileCommand {
    CommandTarget target = CommandTarget::Nothing;
    QString caption;  // FunctionButton only
};
// 收支结算, 零售 and 产品损益 are the buttons 结算, 柜台零售 and 损益单; four names open windows;
// any other name is a button caption as it stands.
CommandFileCommand mapCommandName(const QString& name);

// Carries out a name read from the command file: opens its window as the main window's menu
// does (MainWindowRoutines::showWindow, modal over the main window) or, for a button caption,
// looks the caption up in ToolBox and presses that button with the call marker set, so that a
// query menu pops up at the pointer. A caption of no button does nothing.
// Returns the number of the button pressed, 0 when none was.
int RunCommandFileName(QueriesSession& session, const QString& name);

// Presses a function-panel button from outside the panel (the command file, the navigation
// page): the marker "图标被按下" is set and the panel's dispatcher runs with the number.
void PressFunctionButton(QueriesSession& session, int number);

}  // namespace biz
