#pragma once
// What the benchmark programs share: database files made in one call, plain tables, raw SQLite
// connections set up as the layer's, letting queued events run, and a main that runs the
// benchmarks inside a QApplication and prints the median ratio of each layer/SQLite pair.

#include "app/session.h"
#include "app/ui/program_routines.h"
#include "dao/dao.h"
#include "dao/dao_internal.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "platform/settings_store.h"
#include "platform/ui/production_services.h"
#include "workspace/main_window_view.h"
#include "workspace/shell_routines.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

// The code of the i-th goods item of a benchmark's goods master ("G000001").
inline QString goodsCode(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }

// The password of the benches' protected database files.
inline const QString kPassword = QStringLiteral("bench");

// A new database file in the general sort order, protected by `password` when one is given.
inline dao::DatabasePtr createDatabase(const QString& path, const QString& password = QString()) {
    QString locale = QString::fromLatin1(dao::dbLangGeneral);
    if (!password.isEmpty()) locale += QStringLiteral(";pwd=") + password;
    return dao::DBEngine::CreateDatabase(path, locale);
}

// A table of plain columns; text columns are 50 characters wide.
inline void addTable(dao::Database& db, const QString& name, const QList<std::pair<QString, int>>& fields) {
    dao::TableDef td = db.CreateTableDef(name);
    for (const auto& [field, type] : fields) td.AppendField(td.CreateField(field, type, type == dao::dbText ? 50 : 0));
    db.TableDefs().Append(td);
}

// Copies the files the build ships (BIZ_SHIPPED_DIR: SysNC.mdb, Temp.mdb, Only.mdb, the pages)
// into a program folder, writable; false when anything failed.
inline bool copyShippedFiles(const QString& to) {
    const QString from = QString::fromUtf8(BIZ_SHIPPED_DIR);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = QDir().mkpath(to);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = to + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir()) ok = QDir().mkpath(target) && ok;
        else {
            QFile::remove(target);
            ok = QFile::copy(info.filePath(), target) && ok;
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return ok;
}

// The benchmark program's session (the one runBenchmarks builds, or a benchmark's own while it
// is current).
inline biz::Session& session() { return runtime::SessionHandle::requirePart<biz::Session>(); }

// Opens a program folder's databases as start-up does (the first time this makes the business
// database), the per-user settings kept in the folder.
inline void openProgramFolder(const QString& folder) {
    benchsupport::session().resetState();
    benchsupport::session().data().state().programFolder = folder;
    benchsupport::session().platform().setSettingsFile(folder + QStringLiteral("bench-settings.ini"));
    biz::LoadDatabasePasswords(benchsupport::session().data().state());
    benchsupport::session().data().OpenDatabases();
}

inline void closeProgramFolder() { benchsupport::session().resetState(); }

// Scripted answers for the session's dialogs while this lives; then the services it had before.
class ScopedServices {
public:
    explicit ScopedServices(platform::Services& services)
        : session_(benchsupport::session().platform()), before_(&session_.services()) {
        session_.setServices(&services);
    }
    ~ScopedServices() { session_.setServices(before_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    platform::PlatformSession& session_;
    platform::Services* before_;
};

// Lets the layouts and deferred repaints that the last step queued run.
inline void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A raw SQLite connection to a file of the layer, set up exactly as the layer sets up its own
// (opened without SQLite's own locking of the connection, as each of the layer's connections
// is used by one thread; pragmas, busy timeout, the Jet functions and text collation): a
// baseline must run with neither cheaper nor dearer settings than the side it is compared with.
// Close it with sqlite3_close_v2.
inline sqlite3* openRaw(const QString& path, int flags = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    dao::detail::configureConnection(db);
    return db;
}

// Pairs of benchmarks named "Dao_<case>" and "Raw_<case>": the layer and raw SQLite doing the
// same work. Each repetition of a pair gives one ratio (layer / SQLite, real time per
// iteration); the median of them is printed after the runs, with the smallest and largest.
class PairedRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name][r.repetition_index] = r.GetAdjustedRealTime();
            // Of repeated runs the console shows the aggregates (median among them) only.
            if (r.run_type != Run::RT_Iteration || r.repetitions <= 1 || r.error_occurred) shown.push_back(r);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const auto& [name, layer] : times_) {
            if (name.rfind("Dao_", 0) != 0) continue;
            const auto raw = times_.find("Raw_" + name.substr(4));
            if (raw == times_.end()) continue;
            std::vector<double> ratios;
            for (const auto& [rep, t] : layer) {
                const auto it = raw->second.find(rep);
                if (it != raw->second.end() && it->second > 0) ratios.push_back(t / it->second);
            }
            if (ratios.empty()) continue;
            std::sort(ratios.begin(), ratios.end());
            const size_t n = ratios.size();
            const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
            if (!header) {
                std::printf("\n%-36s %8s %8s %8s %5s\n", "layer / SQLite", "median", "min", "max", "reps");
                header = true;
            }
            std::printf("%-36s %8.2f %8.2f %8.2f %5zu\n", name.substr(4).c_str(), median, ratios.front(),
                        ratios.back(), n);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::map<int64_t, double>> times_;
};

// Beside the layer/SQLite pairs, prints per benchmark function the median time at one argument
// over the median at another (e.g. 100,000 goods over 1,000); a run without repetitions counts
// as its own median.
class ArgumentRatioReporter : public PairedRatioReporter {
public:
    ArgumentRatioReporter(std::string numerator, std::string denominator, std::string caption)
        : numerator_(std::move(numerator)), denominator_(std::move(denominator)), caption_(std::move(caption)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool single = r.repetitions <= 1 && r.run_type == Run::RT_Iteration;
            if (single || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                medians_[r.run_name.function_name][r.run_name.args] = r.GetAdjustedRealTime();
        }
        PairedRatioReporter::ReportRuns(runs);
    }

    void Finalize() override {
        PairedRatioReporter::Finalize();
        for (auto& [name, m] : medians_)
            if (m.count(numerator_) && m.count(denominator_) && m[denominator_] > 0)
                std::printf("\n%s: %s (median): %.2f\n", name.c_str(), caption_.c_str(), m[numerator_] / m[denominator_]);
    }

private:
    std::string numerator_, denominator_, caption_;
    std::map<std::string, std::map<std::string, double>> medians_;
};

// The body of a benchmark program's main: the benchmarks run inside a QApplication (offscreen
// unless QT_QPA_PLATFORM names another platform); `cleanUp` runs after them, while the
// application still exists. Unless the command line says otherwise, every benchmark runs in
// several repetitions interleaved with the others, so that a drift of the machine's speed
// touches both sides of a pair alike, and the console shows their aggregates (median first).
// `reporter`, when given, takes the place of a plain PairedRatioReporter. The logic measured runs
// without the program's windows: the shell and the main window's routines are the program's own,
// which pass over windows that are not loaded.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp = {},
                         PairedRatioReporter* reporter = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    biz::Session session;
    const auto current = session.makeCurrent();
    static platform::ProductionServices production;
    session.platform().setStandingServices(&production);
    session.workspace().setShellRoutines(&biz::programShellRoutines(session));
    session.workspace().setMainWindowRoutines(&biz::programMainWindowRoutines(session));
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    PairedRatioReporter pairs;
    benchmark::RunSpecifiedBenchmarks(reporter ? reporter : &pairs);
    benchmark::Shutdown();
    if (cleanUp) cleanUp();
    return 0;
}

// For benchmarks whose cases generate a large database once per size and must run in their
// order, smaller size first: one repetition, no interleaving.
inline int runBenchmarksOnceInOrder(int argc, char** argv, const std::function<void()>& cleanUp = {},
                                    PairedRatioReporter* reporter = nullptr) {
    std::vector<char*> args(argv, argv + argc);
    static char once[] = "--benchmark_repetitions=1";
    static char inOrder[] = "--benchmark_enable_random_interleaving=false";
    args.push_back(once);
    args.push_back(inOrder);
    return runBenchmarks(int(args.size()), args.data(), cleanUp, reporter);
}

}  // namespace benchsupport
