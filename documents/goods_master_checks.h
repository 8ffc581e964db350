#pragma once
// The field check of the goods master: its own chain of the shared steps. Only listed goods may
// be chosen (the plain refill), the four prices follow each other through the rate with no line
// amounts, the goods item's own barcode counts as used, the stock limits and the cost price ask
// before a change that could spoil the stock statistics, and the smallest unit is compared as
// typed and stored trimmed, the goods record opened without keeping others from writing.

#include "documents/field_check_protocol.h"

namespace biz {

CheckChain goodsMasterChain();

}  // namespace biz
