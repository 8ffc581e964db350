// The program session as a composition: each part holds the session's own lower parts, the
// process-wide handle finds the session made current last, and a new session starts from nothing
// of another's.

#include "app/session.h"
#include "platform/scripted_services.h"
#include "tests/support/fresh_session.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(Session, EachPartHoldsTheSessionsOwnLowerParts) {
    biz::Session s;
    EXPECT_EQ(&s.dao().runtime(), &s.runtime());
    EXPECT_EQ(&s.platform().dao(), &s.dao());
    EXPECT_EQ(&s.data().platform(), &s.platform());
    EXPECT_EQ(&s.workspace().data(), &s.data());
    EXPECT_EQ(&s.documents().workspace(), &s.workspace());
    EXPECT_EQ(&s.printing().documents(), &s.documents());
    EXPECT_EQ(&s.queries().printing(), &s.printing());
    EXPECT_EQ(&s.app().queries(), &s.queries());
    EXPECT_EQ(&s.app().runtime(), &s.runtime());
}

TEST(Session, TheHandleFindsTheSessionMadeCurrentLastUntilItsScopeEnds) {
    biz::Session& caseSession = testsupport::session();
    biz::Session other;
    // Built, a session is not found: the case's session still is.
    EXPECT_EQ(&testsupport::session(), &caseSession);
    EXPECT_EQ(runtime::SessionHandle::part<biz::WorkspaceSession>(), &caseSession.workspace());
    {
        const auto current = other.makeCurrent();
        EXPECT_EQ(&testsupport::session(), &other);
        EXPECT_EQ(runtime::SessionHandle::part<dao::DaoSession>(), &other.dao());
        EXPECT_EQ(runtime::SessionHandle::part<biz::DocumentSession>(), &other.documents());
        EXPECT_EQ(runtime::SessionHandle::part<biz::AppSession>(), &other.app());
    }
    EXPECT_EQ(&testsupport::session(), &caseSession);
    EXPECT_EQ(runtime::SessionHandle::part<biz::DocumentSession>(), &caseSession.documents());
    // A session of the low layers alone has no part above them.
    runtime::RuntimeSession lone;
    const runtime::SessionHandle current(lone);
    EXPECT_EQ(runtime::SessionHandle::part<runtime::RuntimeSession>(), &lone);
    EXPECT_EQ(runtime::SessionHandle::part<dao::DaoSession>(), nullptr);
}

// What the session built before had set, the new one has not: each starts as the program does
// and is given what it needs through a reference to it.
TEST(Session, ANewSessionStartsWithNothingOfTheCurrentOne) {
    static platform::ScriptedServices standing;
    const QDateTime fixed(QDate(2004, 2, 29), QTime(9, 30));
    struct Case {
        const char* what;
        std::function<void(biz::Session&)> set;
        std::function<bool(biz::Session&)> isSet;
    };
    const Case cases[] = {
        {"the clock", [&](biz::Session& s) { s.runtime().setClock([fixed] { return fixed; }); },
         [&](biz::Session& s) { return s.runtime().now() == fixed; }},
        {"the password hashes' count", [](biz::Session& s) { s.runtime().setPasswordIterations(7); },
         [](biz::Session& s) { return s.runtime().passwordIterations() == 7; }},
        {"the busy timeout", [](biz::Session& s) { s.dao().setBusyTimeout(5); },
         [](biz::Session& s) { return s.dao().busyTimeoutMs() == 5; }},
        {"the standing dialogs", [](biz::Session& s) { s.platform().setStandingServices(&standing); },
         [](biz::Session& s) { return &s.platform().services() == &standing; }},
        {"the settings file", [](biz::Session& s) { s.platform().setSettingsFile(QStringLiteral("/tmp/a.ini")); },
         [](biz::Session& s) { return s.platform().settingsFile() == QStringLiteral("/tmp/a.ini"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        biz::Session before;
        const auto beforeCurrent = before.makeCurrent();
        c.set(before);
        ASSERT_TRUE(c.isSet(before));
        biz::Session after;
        EXPECT_FALSE(c.isSet(after));
        const auto afterCurrent = after.makeCurrent();
        EXPECT_FALSE(c.isSet(after));
    }
}

}  // namespace
