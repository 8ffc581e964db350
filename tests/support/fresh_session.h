#pragma once
// Every test case runs in a session of its own: built before the fixture, destroyed after it,
// so that no state of one case reaches the next.

#include "app/session.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class FreshSessionPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { session_ = std::make_unique<biz::Session>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { session_.reset(); }

private:
    std::unique_ptr<biz::Session> session_;
};

// Adds the listener to the test program (after InitGoogleTest).
inline void buildFreshSessionPerTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSessionPerTest);
}

}  // namespace testsupport
