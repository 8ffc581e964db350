#pragma once
// What a data source's model holds in its bounded value cache: the benchmarks' memory figure and
// the tests that a long walk keeps the cache within its bound.

#include "dao/adodata.h"

#include <cstddef>

namespace dao::testing {

struct ModelCache {
    // Bytes held by the cached values, the text they hold included.
    static size_t bytes(const AdoTableModel& model);
    // Rows whose values are cached.
    static int rows(const AdoTableModel& model);
};

}  // namespace dao::testing
