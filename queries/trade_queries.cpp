#include "queries/query_catalogue.h"

namespace biz {

void describeTradeQueries(QueryEntry&) {}

}  // namespace biz
