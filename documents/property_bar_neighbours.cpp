/*
 * Holds one unowned pointer, null until installed, which must outlive its last use.
 */
#include "documents/property_bar_neighbours.h"

namespace biz {

namespace {
PropertyBarNeighbours* g_neighbours = nullptr;
}

void installPropertyBarNeighbours(PropertyBarNeighbours* neighbours) { g_neighbours = neighbours; }

PropertyBarNeighbours* propertyBarNeighbours() { return g_neighbours; }

}  // namespace biz
