#pragma once
// The field check of the account books (帐簿维护): entry numbers unique within a book (compared
// as text: "7" and "07" are two numbers), an amount only once the account is filled and only on
// the account's side, one side of an entry filled with its running balance recomputed, and a
// transfer only into another listed book. A refused amount leaves the other side as it was.

#include "documents/field_check_protocol.h"

namespace biz {

CheckChain accountBookChain();

}  // namespace biz
