#pragma once
// The implementations handed to the logic for subsystems this build does not have yet: each
// says so where the user asks for it.

namespace biz {

// Hands them over (the account books' rebalance). The main window's load runs it.
void installFunctionsNotBuilt();

}  // namespace biz
