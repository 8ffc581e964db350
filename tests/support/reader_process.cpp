/*
 * A child process holds a read transaction on the database and prints one line; the constructor
 * waits for that line as proof of the lock, and end() kills the child with no rollback or close.
 */
#include "tests/support/reader_process.h"

#include "tests/support/helper_process.h"

#include <QFile>
#include <QThread>

#include <cstdio>
#include <sqlite3.h>

namespace testsupport {

namespace {

// The reader: says "reading" once its read transaction holds the file, then waits to be killed.
int holdRead(const QStringList& args) {
    sqlite3* db = nullptr;
    if (args.isEmpty() || sqlite3_open_v2(QFile::encodeName(args.first()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    // BEGIN alone is deferred and locks nothing; the SELECT takes the read lock, kept because no
    // COMMIT follows.
    if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
    std::fputs("reading\n", stdout);
    // Output to a pipe is buffered, so unflushed the line would never leave this endless sleep.
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
}

const bool registered = registerHelper("holdRead", holdRead);

}  // namespace

ReaderProcess::ReaderProcess(const QString& file) : process_(startHelper(QStringLiteral("holdRead"), {file})) {
    (void)registered;
    // At most 30 waits of one second; a partial line waits again.
    for (int wait = 0; wait < 30 && process_->state() == QProcess::Running && !process_->canReadLine(); ++wait)
        process_->waitForReadyRead(1000);
    reading_ = process_->canReadLine() && process_->readLine().trimmed() == "reading";
}

ReaderProcess::~ReaderProcess() { end(); }

void ReaderProcess::end() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->kill();
    process_->waitForFinished();
    reading_ = false;
}

}  // namespace testsupport
