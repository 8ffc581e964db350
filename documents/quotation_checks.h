#pragma once
// The field checks of the quotation schemes. A scheme (Biao4Jia4Dan1: number T143, name T90) has
// lines in Biao4Jia4Dan1_All under its number; the task bar lists the schemes and the one
// selected there is the scheme being worked on.
//
// The scheme task's bar holds one quotation line: listed goods refill it, the prices with and
// without tax follow each other through the rate, and a scheme name already in use is refused
// after the user was asked whether that scheme's lines should be added to the selected one. The
// header edit keeps names unique, shows an accepted name in the task bar at once and writes the
// bar into the selected scheme's record after every accepted edit. Neither beeps.

#include "documents/field_check_protocol.h"

#include <QString>

namespace biz {

class DataSession;
class LineGridState;

CheckChain quotationSchemeChain();
CheckChain quotationEditChain();
// The header edit's form: after an accepted edit the bar goes into the selected scheme's record.
ChainForm quotationEditForm();

// Adds the lines of the scheme named `name` to the scheme numbered `targetKey`, in one
// transaction, and has the line grid (`grid`) read its rows again. Nothing when `targetKey` is empty or
// the name is the target's own (a scheme is not added to itself). Lines are copied with every
// column, their T143 set to the target.
void addQuotationLines(const DataSession& data, LineGridState& grid, const QString& name, const QString& targetKey);

}  // namespace biz
