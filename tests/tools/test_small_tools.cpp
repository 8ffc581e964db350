// The send-keys tool's delays and glide, and the picture tool's field list and storing.

#include "tests/support/program_fixture.h"
#include "tools/picture_copy.h"
#include "tools/send_keys.h"

#include <QFile>

using namespace biz::tools;

namespace {

// Checks the delay and glide calculations and the splitting of picture field entries as plain
// functions, then takes the picture records through a whole session on a small database built for
// the test. That session runs in order: a failed open, a good one, choosing a field, storing, a
// failed store, and adding a record. Each step relies on the field and record the earlier ones
// left current.
TEST(SendKeys, DelaysRoundHalvesToEvenAndStayWithinATimersReach) {
    // Text that is no number counts as 0. The lower bound applies after rounding, so -0.4 becomes
    // 0 and passes while -1 gives no delay; at the upper end 65 passes and 65.6 does not.
    const std::pair<QString, std::optional<int>> cases[] = {
        {QStringLiteral("2"), 2},   {QStringLiteral("2.5"), 2},  {QStringLiteral("3.5"), 4},
        {QStringLiteral("0.4"), 0}, {QStringLiteral("abc"), 0},  {QStringLiteral("65"), 65},
        {QStringLiteral("65.6"), std::nullopt}, {QStringLiteral("-1"), std::nullopt},
        {QStringLiteral("-0.4"), 0},
    };
    for (const auto& [text, delay] : cases) EXPECT_EQ(operationDelay(text), delay) << text.toStdString();
}

TEST(SendKeys, TheGlideStepsTwoPixelsAndEndsOnTheTarget) {
    struct Case {
        QPoint from, target;
        QList<QPoint> path;
    } cases[] = {
        {{0, 0}, {1, 1}, {{1, 1}}},  // already within two steps: straight to the target
        {{0, 0}, {6, 2}, {{2, 2}, {4, 2}, {6, 2}, {6, 2}}},  // the last pass always sends the target
        {{10, 10}, {5, 10}, {{8, 10}, {6, 10}, {5, 10}}},
        {{0, 0}, {1, 6}, {{2, 2}, {0, 4}, {2, 6}, {1, 6}}},  // the near axis swings about its target
    };
    for (const Case& c : cases) EXPECT_EQ(glidePath(c.from, c.target), c.path);
    // 150 steps of two reach x = 300, one pixel short, and the closing entry for the target itself
    // makes 151.
    const QList<QPoint> far = glidePath({0, 0}, {301, 0});
    EXPECT_EQ(far.size(), 151);
    EXPECT_EQ(far.last(), QPoint(301, 0));
}

TEST(PictureFields, EntriesAreSplitAtTheFirstDot) {
    const std::pair<QString, std::optional<std::pair<QString, QString>>> cases[] = {
        {QStringLiteral("[Staff Photos].[Big Photo]"), std::make_pair(QStringLiteral("Staff Photos"), QStringLiteral("Big Photo"))},
        {QStringLiteral("[Staff Photos].Photo"), std::make_pair(QStringLiteral("Staff Photos"), QStringLiteral("Photo"))},
        {QStringLiteral("Goods.Picture"), std::make_pair(QStringLiteral("Goods"), QStringLiteral("Picture"))},
        {QStringLiteral("NoDot"), std::nullopt},
    };
    for (const auto& [entry, split] : cases) EXPECT_EQ(splitPictureField(entry), split) << entry.toStdString();
}

class PictureRecordsTest : public ProgramFolderTest {
protected:
    QString makeDatabase() {
        const QString file = scratch() + QStringLiteral("pictures.mdb");
        dao::DatabasePtr db = dao::DBEngine::CreateDatabase(file, QString::fromLatin1(dao::dbLangGeneral));
        db->Execute(QStringLiteral("Create Table [Staff Photos] (Name Text(20), Photo LongBinary, [Big Photo] LongBinary)"));
        // Has no LongBinary column, so the field list must leave this table out.
        db->Execute(QStringLiteral("Create Table Plain (A Text(10))"));
        db->Execute(QStringLiteral("Insert Into [Staff Photos] (Name) Values ('Li')"));
        db->Close();
        return file;
    }
    // Each call overwrites the same p.png, so an earlier path then yields the new bytes. The file
    // is closed when f goes out of scope, which puts the bytes in place before the caller reads
    // them.
    QString pictureFile(const QByteArray& bytes) {
        const QString file = scratch() + QStringLiteral("p.png");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return file;
    }
};

TEST_F(PictureRecordsTest, ListsStoresAndReportsFailures) {
    PictureRecords records;
    EXPECT_FALSE(records.open(scratch() + QStringLiteral("missing.mdb")));
    EXPECT_EQ(ui().messages().size(), 1);

    ASSERT_TRUE(records.open(makeDatabase()));
    EXPECT_EQ(records.fields(), (QStringList{QStringLiteral("[Staff Photos].Photo"), QStringLiteral("[Staff Photos].[Big Photo]")}));
    ASSERT_TRUE(records.choose(QStringLiteral("[Staff Photos].[Big Photo]")));
    EXPECT_EQ(records.current(), 0);
    EXPECT_TRUE(records.picture().isEmpty());

    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\x01');
    EXPECT_TRUE(records.store(pictureFile(png)));
    EXPECT_EQ(records.picture(), png);

    // Drops earlier messages so that the count below belongs to the failed store alone.
    ui().clear();
    EXPECT_FALSE(records.store(scratch() + QStringLiteral("none.png")));
    EXPECT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(records.picture(), png);

    // Makes the next store add a record instead of replacing the current picture; the new record
    // then becomes current, and moving back to 0 shows the first picture unchanged.
    records.beginNew();
    EXPECT_TRUE(records.store(pictureFile("second")));
    EXPECT_EQ(records.recordCount(), 2);
    EXPECT_EQ(records.picture(), QByteArray("second"));
    records.move(0);
    EXPECT_EQ(records.picture(), png);
}

}  // namespace
