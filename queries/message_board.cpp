/*
 * Adds rows to the shared board table and reads back those above a given number, making the table
 * when the engine reports error 3078. Posting and polling share one recovery path: the failed
 * action calls createMissingTable and, if that succeeds, starts again from opening the recordset.
 * Each action holds its own flag that allows a single creation. Errors that end an action are
 * shown under its tag and reported to the caller by a false result or a false `ok`.
 */
#include "queries/message_board.h"

#include "data/data_session.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/variant.h"
#include "schema/catalogue.h"

namespace biz {

namespace {

const QString kBoardTitle = QStringLiteral("BBS");
const QString kPostTag = QStringLiteral("form4.command1_chick   ");
const QString kPollTag = QStringLiteral("form4.timer2.timer    ");


// Makes the missing table once per action. False when it cannot be made, or when the table is
// still reported missing after it was made: the action then gives up instead of going round.
bool createMissingTable(const DataSession& data, bool& alreadyTried, const QString& tag) {
    // The flag lives in the calling action, so a second 3078 within that action ends it, while the
    // next action may try again.
    if (alreadyTried) {
        platform::MsgBox(taggedErrorText(tag, {3078, dao::jetErrorDescription(3078)}), platform::vbOKOnly);
        return false;
    }
    alreadyTried = true;
    try {
        CreateBoardTable(*data.businessDatabase());
        return true;
    } catch (const runtime::NumberedError& e) {
        platform::MsgBox(taggedErrorText(tag, {e.number(), e.description()}), platform::vbOKOnly);
    }
    return false;
}

}  // namespace

QString boardLine(const QString& name, const QString& text) {
    return name + QStringLiteral("   ") + text + QStringLiteral("\r\n");
}

void CreateBoardTable(dao::Database& db) { schema::createTable(db, QStringLiteral("BBS")); }

bool PostBoardMessage(const DataSession& data, const QString& name, const QString& text) {
    const QString sender = runtime::Trim(name);
    const QString message = runtime::Trim(text);
    if (sender.isEmpty()) {
        platform::MsgBox(QStringLiteral("名称不能为空！"), platform::vbOKOnly, kBoardTitle);
        return false;
    }
    if (message.isEmpty()) {
        platform::MsgBox(QStringLiteral("内容不能为空！"), platform::vbOKOnly, kBoardTitle);
        return false;
    }

    bool tableMade = false;
    return retryWhileBusy(
        [&] {
            // dbDenyWrite keeps other stations from writing to the table while this recordset is
            // open, hence the Close right after the Update.
            auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From BBS"), dao::dbOpenDynaset,
                                                             dao::dbDenyWrite);
            // NoS is not set here: the auto-increment column numbers the row, and PollBoard relies
            // on that number.
            rs->AddNew();
            rs->SetValue(QStringLiteral("NameS"), sender);
            rs->SetValue(QStringLiteral("TextS"), message);
            rs->Update();
            rs->Close();
        },
        [&](const StepError& error) {
            if (error.number == 3078) return createMissingTable(data, tableMade, kPostTag);
            platform::MsgBox(taggedErrorText(kPostTag, error), platform::vbOKOnly);
            return false;
        });
}

namespace {

// Starts from an empty poll, so lines read before an error are dropped; polling again with the
// same `after` reads them anew.
BoardPoll failedPoll() {
    BoardPoll poll;
    poll.ok = false;
    return poll;
}

}  // namespace

BoardPoll PollBoard(const DataSession& data, qint32 after) {
    bool tableMade = false;
    for (;;) {
        BoardPoll poll;
        try {
            auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From BBS Where NoS > ") +
                                                             QString::number(after) + QStringLiteral(" Order By NoS"));
            for (; !rs->Eof(); rs->MoveNext()) {
                // Rows arrive with NoS rising and each line goes in front: messages 8 and 9 give
                // the line of 9, then that of 8, and lastNumber ends at 9.
                poll.lines = boardLine(rs->Value(QStringLiteral("NameS")).displayText(),
                                       rs->Value(QStringLiteral("TextS")).displayText()) +
                             poll.lines;
                poll.lastNumber = rs->Value(QStringLiteral("NoS")).toLong();
                ++poll.count;
            }
            rs->Close();
            // Without new rows lastNumber is still 0, so check `count` before using it as the next
            // `after`; 0 would fetch every message numbered from 1 again.
            return poll;
        } catch (const dao::DaoError& e) {
            if (e.number() == 3078) {
                if (createMissingTable(data, tableMade, kPollTag)) continue;
                return failedPoll();
            }
            platform::MsgBox(taggedErrorText(kPollTag, {e.number(), e.description()}), platform::vbOKOnly);
            return failedPoll();
        } catch (const runtime::RuntimeError& e) {
            platform::MsgBox(taggedErrorText(kPollTag, {e.number(), e.description()}), platform::vbOKOnly);
            return failedPoll();
        }
    }
}

}  // namespace biz
