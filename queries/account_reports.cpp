#include "queries/query_catalogue.h"

namespace biz {

void describeAccountReports(QueryEntry&) {}

}  // namespace biz
