#pragma once
// Every test case runs in a session of its own: built before the fixture, destroyed after it,
// so that no state of one case reaches the next.

#include "app/session.h"

#include <gtest/gtest.h>
#include <QtGlobal>
#include <memory>

namespace testsupport {

class FreshSessionPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        session_ = std::make_unique<biz::Session>();
        running() = session_.get();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        running() = nullptr;
        session_.reset();
    }

    // The session of the case that runs; nullptr between cases.
    static biz::Session*& running() {
        static biz::Session* session = nullptr;
        return session;
    }

private:
    std::unique_ptr<biz::Session> session_;
};

// Adds the listener to the test program (after InitGoogleTest).
inline void buildFreshSessionPerTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSessionPerTest);
}

// The session of the running test case, where a test sets its doubles: the newest alive, which
// is the fixture's own where the fixture builds one (a program folder's session goes before its
// folder), and in a helper process (another copy of the program) the helper's own.
inline biz::Session& session() { return runtime::requireNewestSessionWith<biz::Session>(); }

}  // namespace testsupport
