#pragma once
// Every test case runs in a session of its own: built before the fixture, destroyed after it,
// so that no state of one case reaches the next. A session copies nothing from another: what
// every session of a test program starts with is said once (sessionDefaults), and applied to each
// case's session and to the sessions that fixtures and helpers build (prepare).

#include "app/session.h"

#include <gtest/gtest.h>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace testsupport {

// What each session of the test program is given when built (the standing dialogs, the count of
// the password hashes): the test program's main sets it.
inline std::function<void(biz::Session&)>& sessionDefaults() {
    static std::function<void(biz::Session&)> defaults;
    return defaults;
}

// Gives `session` the test program's defaults; returns it.
inline biz::Session& prepare(biz::Session& session) {
    if (sessionDefaults()) sessionDefaults()(session);
    return session;
}

class FreshSessionPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        session_ = std::make_unique<biz::Session>();
        current_ = prepare(*session_).makeCurrent();
        running() = session_.get();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        running() = nullptr;
        current_.reset();
        session_.reset();
    }

    // The session of the case that runs; nullptr between cases.
    static biz::Session*& running() {
        static biz::Session* session = nullptr;
        return session;
    }

private:
    std::unique_ptr<biz::Session> session_;
    std::unique_ptr<runtime::SessionHandle> current_;
};

// Adds the listener to the test program (after InitGoogleTest).
inline void buildFreshSessionPerTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSessionPerTest);
}

// The session of the running test case, where a test sets its doubles: the current one, which is
// the fixture's own where the fixture builds one and makes it current (a program folder's session
// goes before its folder), and in a helper process (another copy of the program) the helper's own.
inline biz::Session& session() { return runtime::SessionHandle::requirePart<biz::Session>(); }

}  // namespace testsupport
