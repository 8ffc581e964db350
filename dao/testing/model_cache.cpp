/*
 * Sums over the blocks of a model's value cache without changing it, once for memory and once for
 * rows.
 */
#include "dao/testing/model_cache.h"

namespace dao::testing {

size_t ModelCache::bytes(const AdoTableModel& model) {
    size_t bytes = 0;
    for (const auto& [k, b] : model.cache_) {
        // Capacity rather than size, since reserved but unused storage is held too.
        bytes += sizeof(AdoTableModel::Block) + b.values.capacity() * sizeof(Variant);
        for (const Variant& v : b.values) {
            if (v.isString()) bytes += size_t(v.rawString().capacity()) * sizeof(QChar);
        }
    }
    return bytes;
}

int ModelCache::rows(const AdoTableModel& model) {
    int n = 0;
    for (const auto& [k, b] : model.cache_) n += b.rows;
    return n;
}

}  // namespace dao::testing
