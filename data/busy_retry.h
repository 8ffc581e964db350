#pragma once
// Trying a step again while another station holds the database for a moment.

#include <functional>

namespace biz {

// Runs `step`, and again after the busy message (kBusyMessage) for as long as it fails with a
// busy error; any other error passes to the caller.
void retryWhileBusy(const std::function<void()>& step);

}  // namespace biz
