#pragma once
// The message board: the table BBS of the business database, shared by every station. Each
// station posts into it and polls it for the messages numbered above the newest one it shows.

#include "dao/dao.h"

#include <QString>

namespace biz {

class DataSession;

// The most characters of a sender's name (BBS.NameS).
inline constexpr int kBoardNameCharacters = 50;

// The board's line of one message: the sender, three blanks, the text and a line break.
QString boardLine(const QString& name, const QString& text);

// Appends the table BBS (NoS auto-increment Long, NameS Text 50, TextS Memo) to a database
// that lacks it. The engine's error passes to the caller.
void CreateBoardTable(dao::Database& db);

// Posts a message (DisplayPane.Command1_Click): a name or text of blanks only is refused with
// "名称不能为空！" or "内容不能为空！" (title "BBS"); otherwise one row with the trimmed name and
// text is added. Busy errors show "数据库被占用，稍候请按确定重新尝试。" and try again; a missing table
// is created and the post goes on; a row locked by another station is tried again at once; any
// other error shows "form4.command1_chick   " and its number and gives the post up. True when
// the row was added.
bool PostBoardMessage(const DataSession& data, const QString& name, const QString& text);

struct BoardPoll {
    // False when the poll failed (its message has been shown).
    bool ok = true;
    // How many messages came, and the number of the newest.
    int count = 0;
    qint32 lastNumber = 0;
    // The lines of the messages that came, newest first: what goes in front of the board text.
    QString lines;
};

// Reads the messages numbered above `after`, in their order (DisplayPane.Timer2 tick). A missing table
// is created and the poll goes on; any other error shows "form4.timer2.timer    " and its number
// and ends this poll.
BoardPoll PollBoard(const DataSession& data, qint32 after);

}  // namespace biz
