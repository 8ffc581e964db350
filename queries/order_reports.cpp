#include "queries/query_catalogue.h"

namespace biz {

void describeOrderReports(QueryEntry&) {}

}  // namespace biz
