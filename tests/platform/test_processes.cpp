// What another running copy of the program sees: the single-instance lock, and the end of the
// program with the production services.

#include "tests/support/helper_process.h"

#include "platform/platform.h"
#include "platform/single_instance.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdio>

using namespace platform;

// Takes the lock named by args[0], reports "held" or "busy", and when held keeps it until its
// standard input closes.
TEST_HELPER(holdLock) {
    if (!acquireSingleInstance(args.value(0))) {
        std::puts("busy");
        std::fflush(stdout);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    QFile in;
    if (in.open(stdin, QIODevice::ReadOnly)) in.readAll();
    return 0;
}

// A running program whose window ends it from inside the window's own action, as the exit does:
// the window is unloaded (deleted later) and the program ended. The window's deletion and the end
// handlers append to the file args[0].
TEST_HELPER(endFromEventLoop) {
    const QString marker = args.value(0);
    auto note = [marker](const char* what) {
        QFile f(marker);
        if (f.open(QIODevice::Append)) f.write(QByteArray(what) + '\n');
    };
    addEndHandler([=] { note("lock"); });
    addEndHandler([=] { note("databases"); });
    auto* window = new QWidget;
    QObject::connect(window, &QObject::destroyed, [=] { note("window"); });
    auto* exit = new QAction(window);
    QObject::connect(exit, &QAction::triggered, window, [window] {
        window->deleteLater();
        EndProgram(4);
    });
    window->show();
    QTimer::singleShot(0, exit, &QAction::trigger);
    QCoreApplication::exec();
    return 99;  // never reached when EndProgram works
}

namespace {

QString uniqueLockName() {
    return QStringLiteral("tradedesk-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

QString firstLine(QProcess& p) {
    if (!p.canReadLine()) p.waitForReadyRead(30000);
    return QString::fromUtf8(p.readLine()).trimmed();
}

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds) {
    const QString name = uniqueLockName();

    auto first = testsupport::startHelper("holdLock", {name});
    ASSERT_EQ(firstLine(*first), QStringLiteral("held"));
    EXPECT_FALSE(acquireSingleInstance(name));

    // Another process gets the same answer.
    auto second = testsupport::startHelper("holdLock", {name});
    EXPECT_EQ(firstLine(*second), QStringLiteral("busy"));
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 1);

    first->closeWriteChannel();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);

    EXPECT_TRUE(acquireSingleInstance(name));
    EXPECT_TRUE(acquireSingleInstance(name));  // already ours
    auto third = testsupport::startHelper("holdLock", {name});
    EXPECT_EQ(firstLine(*third), QStringLiteral("busy"));
    third->waitForFinished(30000);

    releaseSingleInstance(name);
    EXPECT_FALSE(QFile::exists(singleInstanceLockPath(name)));
}

TEST(SingleInstance, LockOfACopyThatDiedIsTakenOver) {
    const QString name = uniqueLockName();
    auto crashed = testsupport::startHelper("holdLock", {name});
    ASSERT_EQ(firstLine(*crashed), QStringLiteral("held"));
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(singleInstanceLockPath(name)));  // left behind

    EXPECT_TRUE(acquireSingleInstance(name));
    releaseSingleInstance(name);
}

TEST(SingleInstance, NamesBecomeFileNamesInTheRuntimeFolder) {
    const QString path = singleInstanceLockPath(QStringLiteral("商业/管理 系统"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/商业_管理_系统.lock"))) << path.toStdString();
}

// The window unloaded on the way out is deleted before the end handlers close what it may still
// need; then the handlers run, last registered first.
TEST(ProductionEndProgram, DeletesUnloadedWindowsRunsTheEndHandlersLastFirstAndExitsWithTheCode) {
    QTemporaryDir temp;
    const QString marker = temp.filePath("ended.txt");
    auto child = testsupport::startHelper("endFromEventLoop", {marker});
    ASSERT_TRUE(child->waitForFinished(30000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit) << child->readAllStandardError().toStdString();
    EXPECT_EQ(child->exitCode(), 4);
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("window\ndatabases\nlock\n"));
}

}  // namespace
