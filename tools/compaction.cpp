#include "tools/compaction.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/variant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace biz::tools {

namespace {

// Path/file access error: a swap that could not be made.
constexpr int kFileAccessError = 75;
constexpr int kOtherFile = 4;

QString locale() { return QString::fromLatin1(dao::dbLangGeneral); }

// A file of the run: where it lies, its temporary copy and its password.
struct RunFile {
    int index = 0;
    QString source;
    QString copy;
    QString password;
    bool beside = false;  // the copy is copied back beside the source rather than renamed over it
};

RunFile runFile(const DataSession& data, int index, const QString& otherFile, const QString& typedPassword) {
    const AppState& s = data.state();
    RunFile f;
    f.index = index;
    f.copy = programPath(s, compactionCopyName(index));
    switch (index) {
    case 0: f.source = programPath(s, QStringLiteral("SysNC.mdb")), f.password = s.sysPassword; break;
    case 1: f.source = programPath(s, QStringLiteral("Only.mdb")); break;
    case 2: f.source = programPath(s, QStringLiteral("Temp.mdb")), f.password = s.tempPassword; break;
    case 3: f.source = data.dataFilePath(), f.password = s.dataPassword, f.beside = true; break;
    default: f.source = otherFile, f.password = typedPassword, f.beside = true; break;
    }
    return f;
}

void compact(const RunFile& f, const FileMoves& moves) {
    // A copy left by an earlier run that stopped is stale: the swap below never leaves the only
    // copy of the data under the temporary name.
    if (QFileInfo::exists(f.copy) && !moves.remove(f.copy)) runtime::raise(kFileAccessError);
    const bool lock = f.index == 1;
    const QString pwd = QStringLiteral(";pwd=") + f.password;
    // Held exclusively until the copy has its place: a station that opens the file meanwhile is
    // refused, rather than commit into the file that is replaced.
    dao::DatabasePtr held;
    try {
        held = dao::DBEngine::OpenDatabase(f.source, true, false, lock ? QString() : pwd);
    } catch (const dao::DaoError& e) {
        if (e.number() == 3031) dao::raiseDao(3001);  // a wrong password, as compaction says it
        throw;
    }
    dao::DBEngine::CompactDatabase(*held, f.copy, lock ? locale() : locale() + pwd, dao::dbEncrypt);

    // The new file, complete, next to the source, so that moving it in is a rename.
    QString incoming = f.copy;
    if (f.beside) {
        incoming = f.source + QStringLiteral(".compacted");
        moves.remove(incoming);
        if (!moves.copy(f.copy, incoming)) {
            moves.remove(incoming);
            moves.remove(f.copy);
            runtime::raise(kFileAccessError);
        }
    }
    try {
        if (!dao::DBEngine::ReplaceDatabaseFile(f.source, incoming, moves)) runtime::raise(kFileAccessError);
    } catch (...) {
        // The original stays as it was, and nothing of the copy is left.
        if (f.beside) moves.remove(incoming);
        moves.remove(f.copy);
        throw;
    }
    if (f.beside) moves.remove(f.copy);
    held->Close();
}

// The number of the error `step` raised (0 when none), its description into `description`.
int errorNumber(const std::function<void()>& step, QString* description) {
    try {
        step();
        return 0;
    } catch (const runtime::NumberedError& e) {
        *description = e.description();
        return e.number();
    }
}

void stopWith(const QString& text) { platform::MsgBox(text, platform::vbOKOnly); }

// The number, as the run has always told it, then what the error is and the file it met (unless
// the description names it already).
QString numberedErrorText(int number, const QString& description, const QString& file) {
    const QString text = taggedErrorText(QString(), {number, description});
    const QString named = QDir::toNativeSeparators(file);
    return text.contains(named) ? text : text + QStringLiteral("\r\n") + named;
}

}  // namespace

QString compactionCopyName(int file) {
    static const char* const names[] = {"SysNC_C.mdb", "Only_C.mdb", "Temp_C.mdb", "DataVOV_C.tem", "Other_C.tem"};
    return QString::fromLatin1(names[file]);
}

ClosedDatabases::ClosedDatabases(DataSession& data) : data_(data) {
    data_.state().databasesClosed = true;
    data_.CloseDatabases();
}

ClosedDatabases::~ClosedDatabases() noexcept(false) {
    AppState& s = data_.state();
    data_.OpenDatabases();
    try {
        s.onlyDb = dao::DBEngine::OpenDatabase(programPath(s, QStringLiteral("Only.mdb")), true, false,
                                               QStringLiteral(";pwd="));
    } catch (const dao::DaoError& e) {
        // Without the lock database a second copy of the program could start over this folder.
        s.databasesClosed = false;
        platform::MsgBox(QStringLiteral("无法重新打开 Only.mdb（错误 %1），程序将结束。").arg(e.number()), platform::vbCritical);
        platform::EndProgram();
    }
    s.databasesClosed = false;
}

bool databasesClosed(const AppState& state) { return state.databasesClosed; }

bool runCompaction(DataSession& data, CompactionKind kind, const CompactionChoice& choice, const FileMoves& moves) {
    platform::SetPointer(platform::Pointer::ArrowBusy);
    QString typedPassword;
    bool passwordAsked = false;
    bool ok = true;
    {
        ClosedDatabases closed(data);
        QList<int> files;
        for (int i = 0; i < 4; ++i)
            if (choice.ticked[i]) files << i;
        if (!choice.otherFile.trimmed().isEmpty()) files << kOtherFile;
        for (int index : files) {
            int number = 0;
            QString description, source;
            for (;;) {
                const RunFile f = runFile(data, index, choice.otherFile, typedPassword);
                source = f.source;
                number = errorNumber([&] {
                    if (kind == CompactionKind::Repair) dao::DBEngine::RepairDatabase(f.source);
                    else compact(f, moves);
                }, &description);
                if (number != 3001 || passwordAsked) break;
                passwordAsked = true;
                const QString answer = platform::InputBox(QStringLiteral("请输入密码："), QStringLiteral("密码"));
                if (answer.trimmed().isEmpty()) break;
                typedPassword = answer;
            }
            if (number == 0) continue;
            ok = false;
            if (number == 3001) stopWith(QStringLiteral("密码错误，终止"));
            else if (number == 3343) stopWith(QStringLiteral("不可识别的数据库格式"));
            else stopWith(numberedErrorText(number, description, source));
            break;
        }
    }
    platform::SetPointer(platform::Pointer::Default);
    return ok;
}

}  // namespace biz::tools
