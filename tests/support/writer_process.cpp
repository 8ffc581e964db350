/*
 * Holds a database's write lock from a process of its own. The parent starts the helper, waits for
 * its line "writing" and later closes its standard input; that ends the helper's getline, and the
 * transaction is rolled back.
 */
#include "tests/support/writer_process.h"

#include "tests/support/helper_process.h"

#include <QFile>

#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace testsupport {

namespace {

// The writer: says "writing" once it holds the write lock, and rolls back and ends when its
// standard input closes.
int holdWrite(const QStringList& args) {
    sqlite3* db = nullptr;
    if (args.isEmpty() || sqlite3_open_v2(QFile::encodeName(args.first()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(db, 10000);
    // IMMEDIATE takes the write lock here; a plain BEGIN would put it off until the first write.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

const bool registered = registerHelper("holdWrite", holdWrite);

}  // namespace

WriterProcess::WriterProcess(const QString& file) : process_(startHelper(QStringLiteral("holdWrite"), {file})) {
    (void)registered;
    // At most thirty waits of a second. Output may arrive as half a line, so a whole one is asked
    // for.
    for (int wait = 0; wait < 30 && process_->state() == QProcess::Running && !process_->canReadLine(); ++wait)
        process_->waitForReadyRead(1000);
    writing_ = process_->canReadLine() && process_->readLine().trimmed() == "writing";
}

WriterProcess::~WriterProcess() { release(); }

void WriterProcess::release() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->closeWriteChannel();
    if (!process_->waitForFinished(30000)) process_->kill();
    writing_ = false;
}

}  // namespace testsupport
