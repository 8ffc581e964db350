#pragma once
// A process killed, or the power lost, at one write of the disk: from the n-th write (or sync,
// truncation or deletion) on nothing reaches the disk, and what was not synced is lost as well.
// The cut-short sweeps run an operation once per n until it gets through without meeting the cut.

#include "dao/dao.h"
#include "dao/testing/fault_vfs.h"
#include "runtime/variant.h"

#include <functional>

namespace testsupport {

// Runs `prepare` on a sound disk, then `operation` with the disk failing from its n-th write on,
// cuts the power and runs `close`, which must close every file opened over the failing disk before
// it goes. A database or runtime error the failing disk causes ends `operation`; any other outcome
// it must handle itself. True when `operation` finished before the n-th write came.
inline bool runCutAtWrite(int n, const std::function<void()>& prepare, const std::function<void()>& operation,
                          const std::function<void()>& close) {
    using dao::testing::FaultVfs;
    FaultVfs vfs;
    prepare();
    vfs.failOperation(n, FaultVfs::Write | FaultVfs::Sync | FaultVfs::Truncate | FaultVfs::Delete,
                      FaultVfs::Fault::IoError, 0);
    try {
        operation();
    } catch (const dao::DaoError&) {
    } catch (const runtime::RuntimeError&) {
    }
    const bool finished = !vfs.failed();
    vfs.cutPower();
    close();
    return finished;
}

}  // namespace testsupport
