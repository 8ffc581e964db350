// The holder of a session's collaborator: the stand-in until one is handed over, and again after
// the one handed over is taken back.
#include "runtime/held.h"
#include "runtime/runtime_session.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual QString greet() const = 0;
};

class SilentGreeter : public Greeter {
public:
    QString greet() const override { return {}; }
};

class NamedGreeter : public Greeter {
public:
    explicit NamedGreeter(QString name) : name_(std::move(name)) {}
    QString greet() const override { return QStringLiteral("hello ") + name_; }

private:
    QString name_;
};

}  // namespace

TEST(Held, AnswersWithTheStandInUntilOneIsHandedOverAndAfterItIsTakenBack) {
    runtime::Held<Greeter> greeter{std::in_place_type<SilentGreeter>};
    Greeter& standIn = greeter.get();
    EXPECT_TRUE(greeter.holdsStandIn());
    EXPECT_EQ(standIn.greet(), QString());

    NamedGreeter window(QStringLiteral("window"));
    greeter.set(&window);
    EXPECT_EQ(&greeter.get(), &window);
    EXPECT_FALSE(greeter.holdsStandIn());
    EXPECT_EQ(greeter.get().greet(), QStringLiteral("hello window"));

    greeter.set(nullptr);
    EXPECT_EQ(&greeter.get(), &standIn);  // the same stand-in, not a new one
    EXPECT_TRUE(greeter.holdsStandIn());
}

TEST(Held, BuildsTheStandInWithTheGivenArguments) {
    runtime::Held<Greeter> greeter{std::in_place_type<NamedGreeter>, QStringLiteral("nobody")};
    EXPECT_TRUE(greeter.holdsStandIn());
    EXPECT_EQ(greeter.get().greet(), QStringLiteral("hello nobody"));
}

namespace {

// Writes its name into `gone` when it goes, so the order of going can be read.
class Tracked : public NamedGreeter {
public:
    Tracked(QString name, QStringList& gone) : NamedGreeter(name), name_(std::move(name)), gone_(gone) {}
    ~Tracked() override { gone_ << name_; }

private:
    QString name_;
    QStringList& gone_;
};

class OtherTracked : public Tracked {
public:
    using Tracked::Tracked;
};

}  // namespace

TEST(RuntimeSessionOwn, EachSessionOwnsOneOfEachKindUntilItGoesNewestFirst) {
    QStringList gone;
    {
        runtime::RuntimeSession first;
        Tracked& adapter = first.own<Tracked>(QStringLiteral("first"), gone);
        // Asked again, the session answers with the one it built; the arguments go unused.
        EXPECT_EQ(&first.own<Tracked>(QStringLiteral("again"), gone), &adapter);
        EXPECT_EQ(adapter.greet(), QStringLiteral("hello first"));
        first.own<OtherTracked>(QStringLiteral("first other"), gone);
        {
            runtime::RuntimeSession second;
            Tracked& own = second.own<Tracked>(QStringLiteral("second"), gone);
            EXPECT_NE(&own, &adapter);
        }
        EXPECT_EQ(gone, QStringList{QStringLiteral("second")});
        EXPECT_EQ(&first.own<Tracked>(QStringLiteral("later"), gone), &adapter);
    }
    EXPECT_EQ(gone, (QStringList{QStringLiteral("second"), QStringLiteral("first other"), QStringLiteral("first")}));
}
