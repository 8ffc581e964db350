#pragma once
// The property bar's edit mode: a press of either button while "编辑" is selected writes the bar
// back into the line that "编辑" loaded (LoadLineIntoProperties remembers it), computes the
// kind's amounts of that line, saves it, reads the line grid again and returns the bar to "新建".
// For the kind 结算 the press posts one settlement instead (documents/settlement_from_bar.h).
//
// The line is the one loaded, not wherever the grid's cursor went since. A line deleted
// meanwhile gets nothing, which the message line says. A value its column refuses (letters in a
// number, a date that is none) is refused with a beep and its row made current; a save that
// fails is named in the message line. In both cases the line keeps what it held and "编辑" stays
// selected with the bar's values, to be corrected and pressed again.

#include "runtime/variant.h"

#include <QByteArray>
#include <QString>

namespace biz {

// EditDocumentLine(index): either button does the same.
void EditDocumentLine(int index);

// The line the bar was loaded from: the task and record source the line grid showed, the row's
// identity in its table and, when the source has one, its NoS.
struct EditedLine {
    QString taskKey;
    QString recordSource;
    QByteArray rowKey;
    runtime::Variant nos;
};

// Remembers the line grid's current line as the one the bar holds (LoadLineIntoProperties runs
// it); without a current line nothing is remembered.
void rememberEditedLine();
void forgetEditedLine();
// The remembered line while it belongs to the current task and the grid's record source;
// nullptr otherwise.
const EditedLine* editedLine();

// The texts of the command.
inline const QString kEditedLineGone = QStringLiteral("要修改的记录已被删除，没有写入任何内容。");
inline const QString kNoEditedLine = QStringLiteral("没有选定要修改的记录：请在明细中选择记录后再选“编辑”。");
// "修改没有保存（错误 3022），记录保持原样。"
QString editNotSavedMessage(int errorNumber);

}  // namespace biz
