#pragma once
// Benchmarks that commit values in a property bar with its field checks installed.

#include "bench/bench_support.h"
#include "documents/field_check_dispatch.h"
#include "documents/ui/property_bar_pane.h"
#include "platform/platform.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"

#include <functional>
#include <memory>

namespace benchsupport {

// Runs the benchmarks, then lets go of the bar, its checks and the program folder in the order
// they were taken, so the process ends without a window or database left behind. The bar is
// reached through `bar` only then: the fixture holding it makes widgets, which need the
// application that runBenchmarks creates.
inline int runBarBenchmarks(int argc, char** argv, const std::function<std::unique_ptr<biz::PropertyBarPane>&()>& bar,
                            PairedRatioReporter* reporter) {
    return runBenchmarks(
        argc, argv,
        [&bar] {
            bar().reset();
            closeProgramFolder();
        },
        reporter);
}

// Runs benchmarks that press the bar's commands on a line grid without windows, then lets go of the
// grid's and the bar's state and the program folder.
inline int runCommandBenchmarks(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { closeProgramFolder(); });
}

}  // namespace benchsupport
