#pragma once
// Another program writing in a database file (a tool, another station): a process of its own with
// a plain SQLite connection that holds the file's write lock until the test lets it go.

#include <QProcess>
#include <QString>

#include <memory>

namespace testsupport {

class WriterProcess {
public:
    explicit WriterProcess(const QString& file);
    ~WriterProcess();
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // True while the writer holds the write lock.
    bool writing() const { return writing_; }
    // The writer ends its transaction and goes; the lock is free when this returns.
    void release();

private:
    std::unique_ptr<QProcess> process_;
    bool writing_ = false;
};

}  // namespace testsupport
