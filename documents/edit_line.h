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

#include "documents/edited_line.h"

#include <QString>

namespace biz {

class DocumentSession;

// EditDocumentLine(index): either button does the same.
void EditDocumentLine(DocumentSession& docs, int index);

// "修改没有保存（错误 3022），记录保持原样。"
QString editNotSavedMessage(int errorNumber);

}  // namespace biz
