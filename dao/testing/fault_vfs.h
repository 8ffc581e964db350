#pragma once
// A file layer for tests of what the engine does when the disk misbehaves. While a FaultVfs
// exists, every connection opened afterwards reaches its files through it. It can fail one chosen
// file operation (counted from when it was armed), and it can cut the power: every write that was
// not yet synced to the disk is undone, and nothing written after the cut reaches the files.
// Deterministic and in-process: a test sweeps the fault over every position of an operation.

#include <QString>

#include <memory>

namespace dao::testing {

class FaultVfs {
public:
    // Kinds of file operation, combinable as a mask.
    enum Operation {
        Open = 1,
        Read = 2,
        Write = 4,
        Sync = 8,
        Truncate = 16,
        Size = 32,
        Lock = 64,      // file locks and the WAL index's locks
        Delete = 128,
        Access = 256,
        SharedMemory = 512,  // mapping the WAL index
        AnyOperation = 1023,
    };
    enum class Fault {
        IoError,   // the operation's I/O error (read, write, fsync, ... error)
        DiskFull,  // writes and truncations: the disk is full; other operations: an I/O error
        Busy,      // locks: another process holds the file; other operations: an I/O error
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // The `n`-th operation of the kinds in `mask` from now on (1 = the next one) fails, and so do
    // the `times` - 1 operations of those kinds after it (times 0: every one after it, until
    // disarm).
    void failOperation(int n, int mask = AnyOperation, Fault fault = Fault::IoError, int times = 1);
    // No failure pending.
    void disarm();
    // True once the armed failure has happened.
    bool failed() const;
    // Operations of the kinds in `mask` seen since installed.
    int count(int mask = AnyOperation) const;

    // Every write since the last sync of its file is undone; from now on writes, syncs,
    // truncations and deletions are dropped (reported done), as by a machine that lost power.
    void cutPower();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace dao::testing
