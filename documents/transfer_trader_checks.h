#pragma once
// The field checks of two master-data tasks. The stock transfer (货位维护) moves goods from the
// place chosen in the task bar (the 货位 row) to a target place (T296): the target must be listed
// and another place, after which both goods rows offer the goods the source place holds; a goods
// item chosen then offers all goods again in its own row. The trader master (交易商维护) keeps
// trader names and codes unique and shows an accepted new name in the task bar at once.

#include "documents/field_check_protocol.h"

namespace biz {

CheckChain stockTransferChain();
// Compared with the caption as the bar holds it, every edit accepted unless a rule refuses it
// (ChainForm::untrimmedAccepting()).
CheckChain traderChain();

}  // namespace biz
