// The program's opening of its databases on a business file of about 200 MB, after a station
// that posted a voucher ended cleanly (argument 0: no log beside the file) and after one that was
// killed (argument 1: the log of its last commits left beside the file), the file's pages dropped
// from the cache before each opening as after a reboot. Whether a left log is the file's own is
// told by a mark, not by reading the file: the two should stay within 1.5x of each other. Each
// iteration's station runs in a child process, untimed; the databases are closed untimed.
// Give the size in MB with BENCH_LEFT_LOG_MB (200).

#include "bench/bench_support.h"
#include "platform/scripted_services.h"
#include "schema/data_database.h"

#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Shop {
    QTemporaryDir dir;
    platform::ScriptedServices ui;
    QString data, password;

    Shop() {
        const QString folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
        data = benchsupport::session().data().dataFilePath();
        password = benchsupport::session().data().state().dataPassword;
        benchsupport::session().data().CloseDatabases();
        const qint64 megabytes = qEnvironmentVariableIsSet("BENCH_LEFT_LOG_MB") ? qEnvironmentVariableIntValue("BENCH_LEFT_LOG_MB") : 200;
        {
            auto db = dao::DBEngine::OpenDatabase(data, false, false, QStringLiteral(";pwd=") + password);
            db->Execute(QStringLiteral("Create Table BenchBulk (T Memo)"));
        }
        // The bulk of the file, written raw: its size is what matters, not how it was written.
        sqlite3* raw = benchsupport::openRaw(data);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        Stmt insert(raw, "INSERT INTO BenchBulk (T) VALUES (hex(randomblob(2000)))");
        for (qint64 n = 0; n < megabytes * 1024 * 1024 / 4096; ++n) {
            sqlite3_step(insert.st);
            sqlite3_reset(insert.st);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        insert = Stmt();
        sqlite3_close_v2(raw);
        std::printf("business file: %.0f MB\n", double(QFileInfo(data).size()) / 1048576.0);
    }

    struct Stmt {
        sqlite3_stmt* st = nullptr;
        Stmt() = default;
        Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
        Stmt& operator=(Stmt&& o) noexcept {
            sqlite3_finalize(st);
            st = std::exchange(o.st, nullptr);
            return *this;
        }
        ~Stmt() { sqlite3_finalize(st); }
    };

    // A station that posts a voucher in a process of its own and ends, cleanly or killed.
    void station(bool killed) const {
        const pid_t pid = fork();
        if (pid == 0) {
            auto db = dao::DBEngine::OpenDatabase(data, false, false, QStringLiteral(";pwd=") + password);
            dao::Transaction t(*db);
            for (int i = 0; i < 20; ++i) db->Execute(QStringLiteral("Insert Into BenchBulk (T) Values ('posting')"));
            t.commit();
            if (killed) ::kill(::getpid(), SIGKILL);
            db->Close();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }

    // The file and its log as after a reboot: nothing of them in the cache. No connection of this
    // process holds them here, so the descriptors opened for it take no lock away.
    void dropFromCache() const {
        for (const QString& f : {data, data + QStringLiteral("-wal"), data + QStringLiteral("-shm")}) {
            const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
};

Shop& shop() {
    static Shop s;
    return s;
}

void Start(benchmark::State& state) {
    Shop& s = shop();
    const bool leftLog = state.range(0) != 0;
    qint64 logBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.station(leftLog);
        logBytes = QFileInfo(s.data + QStringLiteral("-wal")).size();
        s.dropFromCache();
        state.ResumeTiming();
        benchsupport::session().data().OpenDatabases();
        state.PauseTiming();
        benchsupport::session().data().CloseDatabases();
        state.ResumeTiming();
    }
    state.counters["log_kb"] = double(logBytes) / 1024.0;
}

BENCHMARK(Start)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    static benchsupport::ArgumentRatioReporter ratio("1", "0", "a start with a left log over one without");
    return benchsupport::runBenchmarks(argc, argv, [] { benchsupport::closeProgramFolder(); }, &ratio);
}
