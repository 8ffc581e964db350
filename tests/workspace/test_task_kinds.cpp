// The registry of task kinds: one descriptor per kind, found by its stored name, and the rule
// that no code outside the registry names a kind by a literal.

#include "workspace/task_kinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using biz::TaskKind;
using biz::TaskKindId;

TEST(TaskKindRegistry, EveryKindIsFoundByItsExactNameOnly) {
    QSet<QString> names;
    QSet<int> ids;
    for (const TaskKind& k : biz::taskKinds()) {
        SCOPED_TRACE(k.name.toStdString());
        ASSERT_NE(k.id, TaskKindId::None);
        EXPECT_FALSE(names.contains(k.name)) << "two kinds of one name";
        EXPECT_FALSE(ids.contains(int(k.id))) << "two descriptors of one kind";
        names.insert(k.name);
        ids.insert(int(k.id));
        ASSERT_EQ(biz::findTaskKind(k.name), &k);
        EXPECT_EQ(&biz::taskKind(k.id), &k);
        EXPECT_EQ(biz::kindName(k.id), k.name);
        EXPECT_TRUE(biz::isKind(k.name, k.id));
        // Names are compared exactly: blanks and a longer text are other kinds.
        EXPECT_EQ(biz::findTaskKind(k.name + QLatin1Char(' ')), nullptr);
    }
    for (const char* none : {"", "不存在", " 柜台零售", "柜台零售\t"}) {
        EXPECT_EQ(biz::findTaskKind(QString::fromUtf8(none)), nullptr) << none;
        EXPECT_EQ(biz::taskKindId(QString::fromUtf8(none)), TaskKindId::None) << none;
    }
    EXPECT_EQ(biz::kindName(TaskKindId::None), QString());
    EXPECT_FALSE(biz::isKind(QString(), TaskKindId::None));
    // The descriptor of no kind gives the general answers: the plain tabs, no check, no flags.
    const TaskKind& none = biz::taskKind(TaskKindId::None);
    EXPECT_EQ(none.tabCaptions, (QStringList{QStringLiteral("单据明细"), QStringLiteral("单据属性"), QStringLiteral("   ")}));
    EXPECT_TRUE(none.fieldCheck.isEmpty());
    EXPECT_FALSE(none.masterData || none.closedOnLeaving || none.taskBarRecords || none.keptOnLeaving);
}

TEST(TaskKindRegistry, KeyFormsAndFlagsHoldTogether) {
    for (const TaskKind& k : biz::taskKinds()) {
        SCOPED_TRACE(k.name.toStdString());
        switch (k.keyForm) {
        case biz::TaskKeyForm::Numbered:
            EXPECT_FALSE(k.prefix.isEmpty() || k.headerTable.isEmpty() || k.numberField.isEmpty());
            EXPECT_FALSE(k.masterData);
            break;
        case biz::TaskKeyForm::Fixed:
            EXPECT_FALSE(k.fixedKey.isEmpty());
            EXPECT_TRUE(k.prefix.isEmpty() && k.headerTable.isEmpty());
            break;
        default:
            EXPECT_TRUE(k.prefix.isEmpty() && k.fixedKey.isEmpty());
            break;
        }
        // A master-data task is closed when left and its records fill the task bar.
        if (k.masterData) { EXPECT_TRUE(k.closedOnLeaving && k.taskBarRecords && !k.recordMenu.name.isEmpty()); }
        EXPECT_EQ(k.tabCaptions.size(), 3);
        if (k.starter) {
            EXPECT_EQ(k.starter->kind, k.id);
            EXPECT_TRUE(k.isNumbered()) << "a started document reserves a number";
            EXPECT_FALSE(k.starter->propertyFields.isEmpty());
            EXPECT_LE(k.starter->shownCount, k.starter->propertyFields.size());
        }
    }
    // Every starter row belongs to exactly the descriptor that holds it.
    for (const biz::StarterKind& row : biz::starterKinds()) EXPECT_EQ(biz::findStarterKind(row.kind), &row);
    EXPECT_EQ(biz::findStarterKind(TaskKindId::AccountBooks), nullptr);
}

TEST(TaskKindRegistry, SettlementAndQueryStayWhenLeftAndKeepWhatTheyMustKeep) {
    const TaskKind& settlement = biz::taskKind(TaskKindId::Settlement);
    const TaskKind& query = biz::taskKind(TaskKindId::Query);
    EXPECT_TRUE(settlement.keptOnLeaving && query.keptOnLeaving);
    EXPECT_FALSE(settlement.hasWorkTable);
    EXPECT_TRUE(query.hasWorkTable);
    EXPECT_TRUE(query.keepsHeaderRow);
    EXPECT_FALSE(settlement.keepsHeaderRow);
    for (const TaskKind& k : biz::taskKinds())
        if (!k.is(TaskKindId::Settlement) && !k.is(TaskKindId::Query)) { EXPECT_FALSE(k.keptOnLeaving) << k.name.toStdString(); }
}

// The folders of the system's code that sit on the registry: none of their files may name a kind
// by a literal, so that a kind is always asked through its descriptor (a misspelt literal would
// compile and never match).
TEST(TaskKindRegistry, NoCodeOutsideTheRegistryNamesAKindByALiteral) {
    const QDir root(QString::fromUtf8(BIZ_SOURCE_DIR));
    const QString registry = root.absoluteFilePath(QStringLiteral("workspace/task_kinds.cpp"));
    QStringList literals;
    for (const TaskKind& k : biz::taskKinds()) literals << QLatin1Char('"') + k.name + QLatin1Char('"');
    const QStringList folders = {QStringLiteral("workspace"), QStringLiteral("documents"), QStringLiteral("printing"),
                                 QStringLiteral("accounts"),  QStringLiteral("staff"),     QStringLiteral("masters"),
                                 QStringLiteral("queries"),   QStringLiteral("tools"),     QStringLiteral("app")};
    int files = 0;
    for (const QString& folder : folders) {
        if (!root.exists(folder)) continue;
        QDirIterator it(root.absoluteFilePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == registry) continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            int lineNumber = 0;
            for (const QByteArray& raw : file.readAll().split('\n')) {
                ++lineNumber;
                const QString code = QString::fromUtf8(raw).section(QStringLiteral("//"), 0, 0);
                for (const QString& literal : literals)
                    EXPECT_FALSE(code.contains(literal))
                        << root.relativeFilePath(path).toStdString() << ":" << lineNumber << " names " << literal.toStdString();
            }
        }
    }
    EXPECT_GT(files, 20);
}
