#pragma once
// Another program reading a database file (a report tool, an ODBC client): a process of its own
// with a plain SQLite connection that holds a read transaction until the test ends it, when it
// goes as a killed program goes, without closing anything.

#include <QProcess>
#include <QString>

#include <memory>

namespace testsupport {

class ReaderProcess {
public:
    explicit ReaderProcess(const QString& file);
    ~ReaderProcess();
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;

    // True once the reader holds its read transaction.
    bool reading() const { return reading_; }
    // The reader killed and gone.
    void end();

private:
    std::unique_ptr<QProcess> process_;
    bool reading_ = false;
};

}  // namespace testsupport
