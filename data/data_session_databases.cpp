// The data part's databases: opening, handing out and closing the files the run holds.
#include "data/data_session.h"
#include "data/busy_retry.h"

#include "dao/adodata.h"
#include "data/database_opening.h"
#include "data/databases.h"
#include "data/seeding.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/variant.h"
#include "schema/data_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <functional>
#include <future>

namespace biz {

namespace {

enum class NameKind { None, Settings, Temp, Data };

NameKind kindOfName(const AppState& state, const QString& name) {
    const QString& folder = state.programFolder;
    auto is = [&](const QString& file) {
        return name == file || name == QStringLiteral(".\\") + file || name == folder + file;
    };
    if (is(kSettingsDbKey)) return NameKind::Settings;
    if (is(kTempDbKey)) return NameKind::Temp;
    if (is(kDataDbKey)) return NameKind::Data;
    return NameKind::None;
}

[[noreturn]] void callerFault(const char* what, const QString& name) {
    qCritical("%s: unknown database name \"%s\"", what, qUtf8Printable(name));
    platform::EndProgram(1);
}

dao::DatabasePtr openShared(const QString& path, const QString& password) {
    return dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + password);
}

// The file's table and field catalogue read now, on the thread that opened it, rather than by the
// first statement of the start-up. Whatever keeps it from being read is left to that statement.
void readCatalogue(dao::Database& db) {
    try {
        db.TableDefs().Exists(QString());
    } catch (const std::exception&) {
    }
}

dao::DatabasePtr openSharedRead(const QString& path, const QString& password) {
    dao::DatabasePtr db = openShared(path, password);
    if (db) readCatalogue(*db);
    return db;
}

const QString kDataPathQuery =
    QStringLiteral("Select * From SysInIs Where Index = '系统参数' and Name = '资料数据库位置' ");
const QString kTriggerQuery = QStringLiteral(
    "Select * From SysInIs Where Index = '系统参数' and Name = '创建数据库' And Shape = 'Start' ");

// An opening begun on a thread of its own, on a connection of its own: the password check costs a
// key derivation, and the files need not wait for each other. The connection is handed over once
// made; it is used on one thread at a time.
class OpeningAside {
public:
    OpeningAside(const QString& path, const QString& password)
        : path_(path), password_(password), opening_(std::async(std::launch::async, openSharedRead, path, password)) {}

    // The database opened aside, or its error, the first time; a retry opens it again here.
    dao::DatabasePtr take() {
        if (!opening_.valid()) return openShared(path_, password_);
        return opening_.get();
    }
    void wait() const {
        if (opening_.valid()) opening_.wait();
    }

private:
    QString path_, password_;
    std::future<dao::DatabasePtr> opening_;
};

// The settings database opened aside and the business database that it names, so that the business
// database's key derivation runs beside the work database's. The file at the name the shipped
// settings give is opened from the start, beside the settings; another file they name is opened
// after them on the settings' thread. An opening ahead is taken, with its error as if the run had
// made it, only when the settings plainly name its file: the row there and no re-creation asked
// for. Otherwise, or when the run comes to another file, the run opens it itself where it always
// has, and the shipped file's opening is let go as soon as the settings are read.
class SettingsAndBusinessAside {
public:
    explicit SettingsAndBusinessAside(const AppState& state)
        : folder_(folderOf(state)),
          settingsPath_(programPath(state, kSettingsDbKey)),
          settingsPassword_(state.sysPassword),
          businessPassword_(state.dataPassword),
          shippedPath_(resolvePath(state, kFallbackDataPath)) {
        if (QFileInfo(shippedPath_).isFile())
            shipped_ = std::async(std::launch::async, openSharedRead, shippedPath_, businessPassword_);
        opening_ = std::async(std::launch::async, [this] { open(); });
    }
    ~SettingsAndBusinessAside() {
        wait();
        if (business_) business_->Close();
    }

    void wait() const {
        if (opening_.valid()) opening_.wait();
    }
    // The settings database, or its error; a retry opens it again here.
    dao::DatabasePtr takeSettings() {
        wait();
        if (!settingsTaken_) {
            settingsTaken_ = true;
            if (settingsError_) std::rethrow_exception(settingsError_);
            return std::move(settings_);
        }
        return openShared(settingsPath_, settingsPassword_);
    }
    // The business database at `path`, or its error: the one opened ahead when it is that file,
    // else opened here.
    dao::DatabasePtr takeBusiness(const QString& path) {
        wait();
        if (!businessPath_.isEmpty() && path == businessPath_) {
            businessPath_.clear();
            if (businessError_) std::rethrow_exception(businessError_);
            return std::move(business_);
        }
        return openShared(path, businessPassword_);
    }
    // The business database opened ahead let go, before its file may be moved aside.
    void dropBusiness() {
        wait();
        businessPath_.clear();
        if (business_) business_->Close();
        business_.reset();
    }

private:
    static AppState folderOf(const AppState& state) {
        AppState folder;
        folder.programFolder = state.programFolder;
        return folder;
    }

    // The shipped file's opening waited for and let go: the settings name another file, or none.
    void dropShipped() {
        if (!shipped_.valid()) return;
        try {
            if (dao::DatabasePtr db = shipped_.get()) db->Close();
        } catch (...) {
        }
    }

    void open() {
        // Whatever way this returns, the shipped file's opening has ended and is not left open
        // unless it is the business database taken.
        struct DropShipped {
            SettingsAndBusinessAside& self;
            ~DropShipped() { self.dropShipped(); }
        } dropShippedAtEnd{*this};
        try {
            settings_ = openSharedRead(settingsPath_, settingsPassword_);
        } catch (...) {
            settingsError_ = std::current_exception();
            return;
        }
        QString named;
        try {
            std::unique_ptr<dao::Recordset> rs = settings_->OpenRecordset(kDataPathQuery);
            if (rs->Eof()) return;
            named = rs->Value(QStringLiteral("Shape")).toString();
            rs->Close();
            rs = settings_->OpenRecordset(kTriggerQuery);
            const bool recreation = rs->RecordCount() > 0;
            rs->Close();
            if (recreation) return;
        } catch (const std::exception&) {
            return;
        }
        const QString path = resolvePath(folder_, named);
        if (path.isEmpty()) return;
        businessPath_ = path;
        try {
            if (shipped_.valid() && path == shippedPath_) business_ = shipped_.get();
            else business_ = openSharedRead(path, businessPassword_);
        } catch (...) {
            businessError_ = std::current_exception();
        }
    }

    const AppState folder_;
    const QString settingsPath_, settingsPassword_, businessPassword_, shippedPath_;
    std::future<dao::DatabasePtr> shipped_;
    dao::DatabasePtr settings_, business_;
    std::exception_ptr settingsError_, businessError_;
    bool settingsTaken_ = false;
    QString businessPath_;
    std::future<void> opening_;
};

// One call of OpenDatabases: the retry budget and the error table that every operation shares.
class OpeningRun {
public:
    explicit OpeningRun(AppState& state) : state_(state) {}

    // Performs one operation: retried, skipped or ended by the error table.
    void operator()(const std::function<void()>& operation) { perform(QString(), operation); }
    // Performs the opening of the program's own file at `path` (SysNC.mdb, Temp.mdb). The table's
    // messages name that file rather than the business database, and as no other file can stand
    // in for it, an error that would redirect the business database ends the program instead.
    void opening(const QString& path, const std::function<void()>& operation) { perform(path, operation); }

private:
    void perform(const QString& ownFile, const std::function<void()>& operation) {
        retryWhileBusy(operation, [&](const StepError& error) {
            if (!ownFile.isEmpty()) endForOwnFile(ownFile, error.number, error.description);
            return retryAfter(error.number, error.description);
        });
    }

    // The errors of the opening of the program's own file that leave the business database alone.
    void endForOwnFile(const QString& path, int number, const QString& description) {
        const QString named = QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
        switch (number) {
        case 3031:
        case 3356:
        case 70:
            return;  // as the table says: they name no file
        case 3343:
            platform::MsgBox(QStringLiteral("不可识别的数据库格式，请尝试进行修复。") + named, platform::vbOKOnly,
                             platform::identity::productName());
            break;
        default:
            platform::MsgBox(description + QStringLiteral("    ") + QString::number(number), platform::vbOKOnly);
            platform::MsgBox(QStringLiteral("数据库或网络指向错误，系统无法打开数据库。") + named, platform::vbOKOnly,
                             platform::identity::productName());
            break;
        }
        platform::EndProgram(1);
    }

    // True: perform the failed operation again; false: skip it.
    bool retryAfter(int number, const QString& description) {
        AppState& s = state_;
        switch (number) {
        case 3031:
            platform::MsgBox(QStringLiteral("数据库密码无效，清尝试从新运行或安装程序。"), platform::vbOKOnly);
            platform::EndProgram(1);
        case 3343:
            platform::MsgBox(
                QStringLiteral("不可识别的数据库格式，请尝试进行修复。数据库将指向为 .\\DataVOV.mdb"),
                platform::vbOKOnly, platform::identity::productName());
            s.dataPath = kFallbackDataPath;
            return spendRetry();
        case 3356:
            // Held exclusively by another station: a compaction or a repair, which ends. Skipping
            // the open would leave the start without the file.
            if (dao::waitForOtherConnection()) return true;
            platform::MsgBox(QStringLiteral("数据库正在被其他工作站压缩或修复，请稍后重新启动程序。"), platform::vbOKOnly);
            platform::EndProgram(1);
        case 70:
            platform::MsgBox(QStringLiteral("新建数据库时DataVOV.mdb被其他程序占用，导致退出，请您尝试重新启动WINDOWS。"),
                             platform::vbOKOnly);
            platform::EndProgram(1);
        default:
            platform::MsgBox(description + QStringLiteral("    ") + QString::number(number), platform::vbOKOnly);
            if (s.dataPath == kFallbackDataPath) {
                platform::MsgBox(QStringLiteral("数据库或网络指向错误，系统无法打开数据库。"), platform::vbOKOnly,
                                 platform::identity::productName());
            } else {
                platform::MsgBox(QStringLiteral("数据库或网络指向错误，将把数据库指向为 .\\DataVOV.mdb"),
                                 platform::vbOKOnly, platform::identity::productName());
                s.dataPath = kFallbackDataPath;
            }
            return spendRetry();
        }
    }

    bool spendRetry() {
        if (budget_ > 0) {
            --budget_;
            return true;
        }
        platform::MsgBox(QStringLiteral("数据库重新定向为'.\\DataVOV.mdb'时失败，请您尝试重新启动或，重新安装系统。"),
                         platform::vbOKOnly);
        platform::EndProgram(1);
    }

    AppState& state_;
    int budget_ = 1;
};

const QString kTriggerDelete = QStringLiteral(
    "Delete From SysInIs Where Index = '系统参数' and Name = '创建数据库' And Shape = 'Start' ");

DatabaseFileRenamer fileRenamer(const DataSession& data) {
    if (const DatabaseFileRenamer& rename = data.databaseFileRenamer()) return rename;
    return [](const QString& from, const QString& to) { return QFile::rename(from, to); };
}

// The business database opened exclusively before it is moved aside. Another connection to it
// (another station, or another program) raises 70; a file that is no database this program can
// open is moved without a lock, as nobody can be working in it through the program.
dao::DatabasePtr lockForRecreation(const QString& path, const QString& password) {
    try {
        return dao::DBEngine::OpenDatabase(path, true, false, QStringLiteral(";pwd=") + password);
    } catch (const dao::DaoError& e) {
        if (dao::isBusyError(e.number())) runtime::raise(70);
        switch (e.number()) {
        case 3045:  // in use by others
        case 3356:  // held exclusively by another
        case 3050:  // could not lock
            runtime::raise(70);
        default:
            return nullptr;
        }
    }
}

// A business database of the program: the tables every one of them is made with.
bool holdsBusinessTables(dao::Database& db) {
    dao::TableDefs tables = db.TableDefs();
    return tables.Exists(QStringLiteral("SysIniS")) && tables.Exists(QStringLiteral("Zhu")) &&
           tables.Exists(QStringLiteral("Zhi2Yuan2"));
}

// Asked before a business database is replaced by a new one: yes moves it to `backup`.
bool userReplacesBusinessFile(const QString& path, const QString& backup) {
    const QString text = QStringLiteral("%1 中已有本程序的业务数据（例如从别的电脑放回的数据库）。\r\n\r\n"
                                        "要把它改名保存为 %2，另建一个空的数据库吗？\r\n"
                                        "选“否”将继续使用这个文件。")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup));
    return platform::MsgBox(text, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                            platform::identity::productName()) == platform::vbYes;
}

// The re-creation check as operations of the opening run. `creationFailed` lets the steps after
// a failed creation stand aside: the trigger row stays for the next start, nothing is seeded.
void recreationOperations(DataSession& session, OpeningRun& run, SettingsAndBusinessAside& opened) {
    AppState& s = session.state();
    auto held = [&s](const QString& key) -> dao::DatabasePtr& { return s.databases[key]; };
    bool triggered = false;
    bool created = false;
    bool keptOwnFile = false;
    std::unique_ptr<dao::Recordset> rs;
    run([&] {
        rs = session.settingsDatabase()->OpenRecordset(kTriggerQuery);
        triggered = rs->RecordCount() > 0;
    });
    if (!triggered) return;
    opened.dropBusiness();
    run([&] { rs->Close(); });
    run([&] {
        // A business database of this run that lies at the path is let go before its file moves.
        dao::DatabasePtr& data = held(kDataDbKey);
        if (data && sameFile(data->Name(), session.dataFilePath())) {
            data->Close();
            data.reset();
        }
        const QString path = session.dataFilePath();
        if (!QFileInfo::exists(path)) return;  // nothing to put aside (a fresh program folder)
        // A station that has the file open would go on writing into what becomes the backup (a
        // rename does not stop it here): the file moves only under the database's exclusive
        // lock, and a file in use is a file held by another program.
        const dao::DatabasePtr lock = lockForRecreation(path, s.dataPassword);
        const QString backup = recreationBackupPath(path);
        // The request may come with the shipped settings, laid beside a shop's own file (a
        // restore onto a new computer): a file that holds the program's tables goes aside only
        // when the user says so.
        if (lock && holdsBusinessTables(*lock) && !userReplacesBusinessFile(path, backup)) {
            lock->Close();
            keptOwnFile = true;
            return;
        }
        if (!fileRenamer(session)(path, backup)) runtime::raise(70);
        for (const char* suffix : kDatabaseCompanionSuffixes) {
            const QString companion = path + QLatin1String(suffix);
            if (QFileInfo::exists(companion)) fileRenamer(session)(companion, backup + QLatin1String(suffix));
        }
        if (lock) lock->Close();
        platform::MsgBox(QStringLiteral("原来的数据库文件已改名保存为 %1。").arg(QDir::toNativeSeparators(backup)),
                         platform::vbOKOnly | platform::vbInformation, platform::identity::productName());
    });
    if (keptOwnFile) {
        // The file stays the business database; the request is answered.
        run([&] { session.settingsDatabase()->Execute(kTriggerDelete, 64); });
        return;
    }
    run([&] {
        created = CreateDataDatabase(session.dataFilePath(), s.dataPassword);
        // A half-made file is no business database: it goes, so the open that follows fails
        // and falls back as for a missing file, and the next start tries again.
        if (!created) removeDatabaseFile(session.dataFilePath());
    });
    if (!created) return;
    run([&] { session.settingsDatabase()->Execute(kTriggerDelete, 64); });
    run([&] { held(kDataDbKey) = openShared(session.dataFilePath(), s.dataPassword); });
    run([&] { SeedDataDatabase(*session.businessDatabase(), *session.settingsDatabase(), session.state()); });
    run([&] {
        dao::DatabasePtr& data = held(kDataDbKey);
        if (data) data->Close();
        data.reset();
    });
}

// What the user is told of the files the run opened: a log beside one that was not its own and
// was moved aside, and a file that cannot be written, which stops the run here rather than at its
// first write, in the middle of a piece of work.
void tellOfOpenedFiles(const AppState& s) {
    QList<dao::DatabasePtr> opened;
    for (const QString& key : {kSettingsDbKey, kTempDbKey, kDataDbKey})
        if (const dao::DatabasePtr db = s.databases.value(key)) opened << db;
    for (const dao::DatabasePtr& db : opened) {
        const QString aside = db->LogSetAside();
        if (aside.isEmpty()) continue;
        platform::MsgBox(QStringLiteral("%1 旁边的日志不是这个文件自己的（来自别的数据库，或是这个文件从备份放回以后留下的更晚的改动），"
                                        "没有读入，已移到 %2。程序按文件本身运行。")
                             .arg(QDir::toNativeSeparators(db->Name()), QDir::toNativeSeparators(aside)),
                         platform::vbOKOnly | platform::vbExclamation, platform::identity::productName());
    }
    for (const dao::DatabasePtr& db : opened) {
        if (db->Updatable()) continue;
        const QString unwritable = db->UnwritableFile();
        const QString text =
            unwritable.isEmpty() || unwritable == db->Name()
                ? QStringLiteral("数据库文件 %1 不能写入（文件或它所在的文件夹是只读的），程序无法运行。"
                                 "请让它可以写入以后再启动程序。")
                      .arg(QDir::toNativeSeparators(db->Name()))
                : QStringLiteral("数据库文件 %1 要写入的 %2 不能写入（它是只读的），程序无法运行。"
                                 "请让它可以写入以后再启动程序。")
                      .arg(QDir::toNativeSeparators(db->Name()), QDir::toNativeSeparators(unwritable));
        platform::MsgBox(text, platform::vbOKOnly | platform::vbCritical, platform::identity::productName());
        platform::EndProgram(1);
    }
}

// The files whose log the closing or checkpoint could not empty are named to the user, each with
// what kept it: alone it is not a whole copy; with its log beside it, nothing is lost.
void tellOfFilesNotWhole(const QList<std::pair<QString, dao::Database::LogKept>>& files) {
    for (const auto& [file, cause] : files) {
        const QString name = QDir::toNativeSeparators(file);
        const QString log = name + QStringLiteral("-wal");
        QString text;
        switch (cause) {
        case dao::Database::LogKept::DiskFull:
            text = QStringLiteral("存放 %1 的磁盘已满，最近的改动没能写入这个文件，还在它旁边的 %2 中，没有丢失。"
                                  "请腾出磁盘空间；在那以前备份时请把这两个文件一起复制，放回时也一起放回。");
            break;
        case dao::Database::LogKept::DiskError:
            text = QStringLiteral("%1 不能读出或写入（磁盘或网络出错），最近的改动没能写入这个文件，还在它旁边的 %2 中，"
                                  "没有丢失。备份时请把这两个文件一起复制，放回时也一起放回。");
            break;
        default:
            text = QStringLiteral("另有程序正在读 %1，它此刻单独不是一份完整的副本：最近的改动还在它旁边的 %2 中。"
                                  "备份时请把这两个文件一起复制，放回时也一起放回。");
            break;
        }
        platform::MsgBox(text.arg(name, log), platform::vbOKOnly | platform::vbExclamation, platform::identity::productName());
    }
}

}  // namespace

bool DataSession::OpenDatabases() { return OpenDatabasesWhile(*this, {}); }

bool OpenDatabasesWhile(DataSession& data, const std::function<void()>& meanwhile) {
    AppState& s = data.state();
    auto held = [&s](const QString& key) -> dao::DatabasePtr& { return s.databases[key]; };
    OpeningRun run(s);
    SettingsAndBusinessAside settings(s);
    OpeningAside temp(programPath(s, kTempDbKey), s.tempPassword);
    // Whatever `meanwhile` throws leaves through the openings' ends, which wait for their threads.
    if (meanwhile) meanwhile();
    // Both are made before either's error is handled: an error may end the program, and no
    // opening is left running then.
    settings.wait();
    temp.wait();
    run.opening(programPath(s, kSettingsDbKey), [&] { held(kSettingsDbKey) = settings.takeSettings(); });
    run.opening(programPath(s, kTempDbKey), [&] { held(kTempDbKey) = temp.take(); });
    std::unique_ptr<dao::Recordset> rs;
    run([&] {
        rs = data.settingsDatabase()->OpenRecordset(kDataPathQuery);
    });
    run([&] {
        if (!rs) runtime::raise(91);
        s.dataPath = rs->Value(QStringLiteral("Shape")).toString();
    });
    run([&] {
        if (rs) rs->Close();
    });
    rs.reset();
    recreationOperations(data, run, settings);
    run([&] { held(kDataDbKey) = settings.takeBusiness(data.dataFilePath()); });
    tellOfOpenedFiles(s);
    data.shareDatabasesWithBoundSources();
    return true;
}

namespace {

const QString& keyOf(HeldDatabase database) {
    switch (database) {
    case HeldDatabase::Settings:
        return kSettingsDbKey;
    case HeldDatabase::Temp:
        return kTempDbKey;
    case HeldDatabase::Business:
        break;
    }
    return kDataDbKey;
}

dao::DatabasePtr openOrRaise(const AppState& state, HeldDatabase database) {
    dao::DatabasePtr db = state.databases.value(keyOf(database));
    if (!db) runtime::raise(91);
    return db;
}

}  // namespace

dao::DatabasePtr DataSession::settingsDatabase() const { return openOrRaise(state_, HeldDatabase::Settings); }
dao::DatabasePtr DataSession::tempDatabase() const { return openOrRaise(state_, HeldDatabase::Temp); }
dao::DatabasePtr DataSession::businessDatabase() const { return openOrRaise(state_, HeldDatabase::Business); }

bool DataSession::databaseIsOpen(HeldDatabase database) const {
    return state_.databases.value(keyOf(database)) != nullptr;
}

dao::DatabasePtr DataSession::requireDatabase(const QString& fileName) const {
    switch (kindOfName(state_, fileName)) {
    case NameKind::Settings:
        return settingsDatabase();
    case NameKind::Temp:
        return tempDatabase();
    case NameKind::Data:
        return businessDatabase();
    case NameKind::None:
        break;
    }
    callerFault("requireDatabase", fileName);
}

QString DataSession::businessConnectionString() const {
    return dao::adoConnectionString(dataFilePath(), state_.dataPassword);
}

QString DataSession::tempConnectionString() const {
    return dao::adoConnectionString(programPath(state_, kTempDbKey), state_.tempPassword);
}

QString DataSession::GetAdoConnectionString(const QString& fileName) const {
    switch (kindOfName(state_, fileName)) {
    case NameKind::Data:
        return businessConnectionString();
    case NameKind::Temp:
        return tempConnectionString();
    case NameKind::Settings:
    case NameKind::None:
        break;
    }
    callerFault("GetAdoConnectionString", fileName);
}

QString DataSession::dataFilePath() const { return resolvePath(state_, state_.dataPath); }

bool DataSession::isProgramDatabaseFile(const QString& path) const {
    QStringList held = {programPath(state_, kSettingsDbKey), programPath(state_, kTempDbKey),
                        programPath(state_, QStringLiteral("Only.mdb"))};
    if (state_.onlyDb) held << state_.onlyDb->Name();
    for (const QString& file : held) {
        if (sameFile(path, file)) return true;
    }
    return false;
}

namespace {

// The held databases in their order of closing.
QList<dao::DatabasePtr*> heldInClosingOrder(AppState& s) {
    QList<dao::DatabasePtr*> held;
    for (const QString& key : {kTempDbKey, kSettingsDbKey, kDataDbKey})
        if (s.databases.contains(key)) held << &s.databases[key];
    held << &s.onlyDb;
    return held;
}

}  // namespace

void DataSession::CloseDatabases() {
    AppState& s = state_;
    QList<std::pair<QString, dao::Database::LogKept>> notWhole;
    for (dao::DatabasePtr* db : heldInClosingOrder(s)) {
        if (*db && (*db)->IsOpen() && !(*db)->Close()) notWhole.append({(*db)->Name(), (*db)->LogKeptBecause()});
        db->reset();
    }
    for (const QString& key : {kTempDbKey, kSettingsDbKey, kDataDbKey}) s.databases.remove(key);
    tellOfFilesNotWhole(notWhole);
}

void DataSession::CheckpointDatabases() {
    QList<std::pair<QString, dao::Database::LogKept>> notWhole;
    for (dao::DatabasePtr* db : heldInClosingOrder(state_)) {
        if (*db && (*db)->IsOpen() && (*db)->TransactionDepth() == 0 && !(*db)->Checkpoint())
            notWhole.append({(*db)->Name(), (*db)->LogKeptBecause()});
    }
    tellOfFilesNotWhole(notWhole);
}


}  // namespace biz
