#pragma once
// Compacting and repairing the program's database files: SysNC.mdb, Only.mdb, Temp.mdb, the
// business database and one further file the user names. A run closes every database the program
// holds, works on the ticked files in a fixed order, and opens them again whatever happened (a
// scope object guarantees the reopening). A compacted copy replaces its source only once it is
// complete, and the source is held exclusively from before the copy is made until the copy has
// taken its place, so that no station commits into the file that is replaced. The copy takes the
// source's name by one rename, the original kept under a second name until then
// (dao::DBEngine::ReplaceDatabaseFile): at no moment does the folder lack the whole file.

#include "dao/dao.h"
#include "data/app_state.h"

#include <QString>
#include <functional>

namespace biz {
class DataSession;
}

namespace biz::tools {

enum class CompactionKind { Repair, Compact };

// What a run works on: the four own files by their boxes (0 SysNC.mdb, 1 Only.mdb, 2 Temp.mdb,
// 3 the business database) and the other file's path as typed (ignored when blank).
struct CompactionChoice {
    bool ticked[4] = {false, false, false, false};
    QString otherFile;
};

// The file operations of a swap, replaceable so that a test can make one of them fail.
using FileMoves = dao::FileSteps;

// The temporary copies, in the program folder.
QString compactionCopyName(int file);  // 0..3 own files, 4 the other file

// Holds the program's databases closed for its lifetime: the constructor closes Temp.mdb,
// SysNC.mdb, the business database and Only.mdb; the destructor opens them again
// (OpenDatabases, then Only.mdb exclusively) and, when Only.mdb cannot be opened, reports it and
// ends the program. While it lives databasesClosed() is true and the program's timers skip.
class ClosedDatabases {
public:
    explicit ClosedDatabases(DataSession& data);
    ~ClosedDatabases() noexcept(false);
    ClosedDatabases(const ClosedDatabases&) = delete;
    ClosedDatabases& operator=(const ClosedDatabases&) = delete;

private:
    DataSession& data_;
};
bool databasesClosed(const AppState& state);

// One run, as the two buttons start it. Shows its failures (3001: the password asked once; 3343;
// any other number alone) and returns whether every step succeeded.
bool runCompaction(DataSession& data, CompactionKind kind, const CompactionChoice& choice,
                   const FileMoves& moves = FileMoves::real());

}  // namespace biz::tools
