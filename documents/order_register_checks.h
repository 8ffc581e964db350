#pragma once
// The field checks of the settlement (结算), the receivables and payables register (应收应付登记)
// and the sales order (销售订单).
//
// The settlement's search rows and the register let goods and trader be typed freely: a value the
// list does not offer stays and empties its partner row (code against name); a listed goods item
// fills its partner from the goods master, a listed trader refills the bar from the trader master.

#include "documents/field_check_protocol.h"

namespace biz {

// 结算: the search conditions, then the settlement of one document: the amount settled now is
// not 0 and is capped at the amount still open (which marks the document settled), the settled
// flag sets the whole open amount or 0, and the discount and the amount received convert into
// each other. No rule beeps.
CheckChain settlementChain();

// 应收应付登记: free goods, department, staff and trader; a listed goods item also sets the
// amount to 0. Refused: a tax invoice kind outside its list, an amount of 0.
CheckChain receivablesChain();

// 销售订单: goods and trader from their masters, the staff list from the department, the unit
// price converted from the unit it stood in to the chosen one, the amount with tax from price,
// quantity and rate (and the quantity back from an amount), and a contract number that no other
// sales order carries.
CheckChain salesOrderChain();

}  // namespace biz
