// The program session as a composition: each part holds the session's own lower parts, the
// process-wide handle finds the session made current last, a new session starts from nothing of
// another's, and the windows a part keeps end with it.

#include "app/session.h"
#include "platform/scripted_services.h"
#include "tests/support/fresh_session.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>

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
    // The account books and the masters are built on the documents, the tools on the queries.
    EXPECT_EQ(&s.accounts().documents(), &s.documents());
    EXPECT_EQ(&s.accounts().workspace(), &s.workspace());
    EXPECT_EQ(&s.masters().runtime(), &s.runtime());
    EXPECT_EQ(&s.masters().data(), &s.data());
    EXPECT_EQ(&s.masters().workspace(), &s.workspace());
    EXPECT_EQ(&s.masters().documents(), &s.documents());
    EXPECT_EQ(&s.tools().dao(), &s.dao());
    EXPECT_EQ(&s.tools().platform(), &s.platform());
    EXPECT_EQ(&s.tools().workspace(), &s.workspace());
    EXPECT_EQ(&s.tools().queries(), &s.queries());
}

// Each part holds references to the parts below it; none is another part by derivation.
template <class Part, class... Others>
constexpr bool derivesFromNone() {
    return (!(std::is_base_of_v<Others, Part> && !std::is_same_v<Others, Part>) && ...);
}
template <class... Parts>
constexpr bool noPartDerivesFromAnother() {
    return (derivesFromNone<Parts, Parts...>() && ...);
}
static_assert(noPartDerivesFromAnother<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession,
                                       biz::DataSession, biz::WorkspaceSession, biz::DocumentSession,
                                       biz::PrintingSession, biz::AccountsSession, biz::MastersSession,
                                       biz::QueriesSession,
                                       biz::ToolsSession, biz::AppSession>());

// The windows a part keeps beyond the call that opened them go with the session that kept them.
TEST(Session, TheWindowsAPartKeepsGoWithItsSession) {
    struct Slot {
        const char* what;
        std::function<QPointer<QObject>&(biz::Session&)> of;
    };
    const Slot windows[] = {
        {"the options window", [](biz::Session& s) -> QPointer<QObject>& { return s.tools().optionsWindow(); }},
        {"the server console", [](biz::Session& s) -> QPointer<QObject>& { return s.tools().serverConsoleWindow(); }},
        {"the supervision overview",
         [](biz::Session& s) -> QPointer<QObject>& { return s.masters().supervisionOverview(); }},
        {"the settlement dialog",
         [](biz::Session& s) -> QPointer<QObject>& { return s.accounts().settlementDialog(); }},
        {"the number pad", [](biz::Session& s) -> QPointer<QObject>& { return s.documents().numberPadWindow(); }},
    };
    for (const Slot& slot : windows) {
        SCOPED_TRACE(slot.what);
        QPointer<QObject> window;
        {
            biz::Session kept;
            biz::Session other;
            window = new QObject;
            slot.of(kept) = window.data();
            EXPECT_TRUE(slot.of(other).isNull());
        }
        EXPECT_TRUE(window.isNull());
    }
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
        {"the options window", [](biz::Session& s) { s.tools().optionsWindow() = new QObject; },
         [](biz::Session& s) { return !s.tools().optionsWindow().isNull(); }},
        {"the server console", [](biz::Session& s) { s.tools().serverConsoleWindow() = new QObject; },
         [](biz::Session& s) { return !s.tools().serverConsoleWindow().isNull(); }},
        {"the supervision overview", [](biz::Session& s) { s.masters().supervisionOverview() = new QObject; },
         [](biz::Session& s) { return !s.masters().supervisionOverview().isNull(); }},
        {"the settlement listing",
         [](biz::Session& s) { s.accounts().settlementListing().set({QStringLiteral("SELECT 1"), {}}); },
         [](biz::Session& s) { return s.accounts().settlementListing().statement().has_value(); }},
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
