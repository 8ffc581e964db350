// The generated program folder: the shipped databases open as the program opens them and hold
// the rows of the data files; the pages and pictures the function panel and panes name exist.

#include "dao/dao.h"
#include "data/program_settings.h"
#include "tests/resources/shipped_test_data.h"
#include "tests/support/program_fixture.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

using namespace shippedtest;

namespace {

// Opens the generated program folder through the same database, settings and file calls as the
// program and compares it with the data files it was made from. SetUp first lets the base fixture
// do its work and then requires the shipped folder; a failed assertion there keeps the test body
// from running. The tests reach the files through path() and open databases with the string from
// connect(), which is empty for a database without a password. They then compare tables, values,
// pictures, links and settings keys.
class ShippedFolder : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_FALSE(shippedDir().isEmpty()) << "the build has not made the shipped folder (target shipped_data)";
    }
    QString connect(const shipped::DatabaseSpec& db, const QString& password = biz::kDefaultDatabasePassword) const {
        return db.withPassword ? QStringLiteral(";pwd=") + password : QString();
    }
};

}  // namespace

TEST_F(ShippedFolder, EveryDatabaseOpensAndHoldsTheRowsOfItsDataFiles) {
    for (const shipped::DatabaseSpec& spec : shipped::databases()) {
        const QString file = path(QString::fromUtf8(spec.fileName));
        // Checked before opening, so that a missing file is reported as missing and not as a
        // failed open.
        ASSERT_TRUE(QFileInfo::exists(file)) << spec.fileName;
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
        // own and the handle is needed afterwards.
        dao::DatabasePtr db;
        ASSERT_NO_THROW(db = dao::DBEngine::OpenDatabase(file, false, false, connect(spec))) << spec.fileName;
        for (const QString& name : shipped::tableNames(dataFolder(spec.folder))) {
            const shipped::Table& data = table(spec.folder, name);
            // Item() and Field() below are called only for names that exist; a missing table or
            // field ends the test with its name in the message.
            ASSERT_TRUE(db->TableDefs().Exists(name)) << spec.fileName << " lacks " << name.toStdString();
            const dao::TableDef def = db->TableDefs().Item(name);
            for (const shipped::FieldSpec& f : data.fields) {
                ASSERT_TRUE(def.HasField(f.name)) << name.toStdString() << "." << f.name.toStdString();
                EXPECT_EQ(def.Field(f.name).Type, dao::dataTypeFromName(f.type)) << name.toStdString() << "." << f.name.toStdString();
            }
            auto rs = db->OpenRecordset(QStringLiteral("Select Count(*) As n From ") + name, dao::dbOpenSnapshot);
            // Only the number of rows is compared, which shows rows that were dropped or doubled
            // on filling. Single values are read back in ValuesReadBackAsTheProgramLooksThemUp.
            EXPECT_EQ(rs->Value(QStringLiteral("n")).toLong(), data.rows.size()) << name.toStdString();
        }
        db->Close();
    }
}

TEST_F(ShippedFolder, APasswordDatabaseRefusesAWrongPassword) {
    for (const shipped::DatabaseSpec& spec : shipped::databases()) {
        if (!spec.withPassword) continue;
        // Tries an empty password, a different one and the right one with a blank added. The last
        // fails only if the password is compared exactly and not trimmed first.
        for (const QString& wrong : {QString(), QStringLiteral("青石"), biz::kDefaultDatabasePassword + QLatin1Char(' ')}) {
            try {
                dao::DBEngine::OpenDatabase(path(QString::fromUtf8(spec.fileName)), false, false, connect(spec, wrong));
                // Reached only when the open did not throw, which means that the wrong password
                // was accepted.
                ADD_FAILURE() << spec.fileName << " opened with '" << wrong.toStdString() << "'";
            } catch (const dao::DaoError& e) {
                // 3031 is the DAO error for an invalid password; a different number would mean
                // that the open failed for some other reason.
                EXPECT_EQ(e.number(), 3031) << spec.fileName;
            }
        }
    }
}

TEST_F(ShippedFolder, ValuesReadBackAsTheProgramLooksThemUp) {
    dao::DatabasePtr db =
        dao::DBEngine::OpenDatabase(path("SysNC.mdb"), false, false, QStringLiteral(";pwd=") + biz::kDefaultDatabasePassword);
    auto rs = db->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = '系统参数' and Name = '资料数据库位置' "));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("Shape").toString(), QStringLiteral(".\\DataVOV.mdb"));

    rs = db->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = '查询中显示的字段' and Name = '零售交接班查询'"));
    ASSERT_FALSE(rs->Eof());
    // The single space has to survive the way into the database; a trimmed or null value would not
    // be equal.
    EXPECT_EQ(rs->Value("Shape2").toString(), QStringLiteral(" "));
    EXPECT_TRUE(rs->Value("Shape").toString().startsWith(QStringLiteral("T47,")));

    // The dictionary lookup ignores the case of the code, as the program's lookups do.
    rs = db->OpenRecordset(QStringLiteral("Select * From Shu3Xing4Lan2  Where Index = 't5'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("Name").toString(), QStringLiteral("商品编号"));

    // Distinct works on the pair of group and value. A group with two different values would
    // appear twice and raise the count above 6, so the number also shows that each group has one
    // value.
    rs = db->OpenRecordset(QStringLiteral("Select Distinct NameS,ValueI From ToolBox Where Visible = False"));
    int groups = 0, open = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++groups;
        open += rs->Value("ValueI").toLong() == 1;
    }
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(open, 1);

    // A comparison with '' does not find nulls in SQL, so the six rows of the general layout must
    // be stored with an empty text and not with a null.
    rs = db->OpenRecordset(QStringLiteral("Select * From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ''"));
    int shown = 0, rows = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++rows;
        shown += rs->Value("FormVisible").toBool();
    }
    EXPECT_EQ(rows, 6);
    EXPECT_GE(shown, 2);
    db->Close();

    // Only.mdb opens exclusively without a password, as start-up opens it.
    dao::DatabasePtr only = dao::DBEngine::OpenDatabase(path("Only.mdb"), true, false);
    rs = only->OpenRecordset(QStringLiteral("Select * From 系统表述 Where Index = '简介' And Name = '系统启动' "));
    ASSERT_FALSE(rs->Eof());
    EXPECT_FALSE(rs->Value("Caption").toString().trimmed().isEmpty());
    only->Close();
}

TEST_F(ShippedFolder, PagesAndPicturesOfTheProgramFolder) {
    const shipped::Table& toolbox = sysnc("ToolBox");
    // Collects the numbers that have a button; the links of the start page are compared with this
    // set further down.
    QSet<int> functions;
    for (int r = 0; r < toolbox.rows.size(); ++r) {
        functions.insert(toolbox.text(r, "NoS").toInt());
        const QString icon = toolbox.text(r, "BoxIcoPath");
        if (icon.trimmed().isEmpty()) continue;
        // The table stores the path with a backslash, while the file lookup uses forward slashes.
        // The text is copied first because replace() changes it in place.
        const QString file = path(QString(icon).replace(QLatin1Char('\\'), QLatin1Char('/')));
        QImage img(file);
        EXPECT_FALSE(img.isNull()) << "cannot read " << file.toStdString();
        EXPECT_EQ(img.size(), QSize(32, 32)) << file.toStdString();
    }
    for (const char* pane : {"SHUXING", "RENWUTIAO", "GONGJULAN", "KEXIAN", "DANJUMINGXI", "FENLEISHU"}) {
        // Each pane has a plain title bar and one ending in "-X", twelve pictures in all. They
        // share one size, so one can take the place of the other without moving anything.
        for (const char* suffix : {"", "-X"}) {
            const QString file = path(QStringLiteral("Dhtml/%1%2.bmp").arg(QString::fromUtf8(pane), QString::fromUtf8(suffix)));
            QImage img(file);
            ASSERT_FALSE(img.isNull()) << file.toStdString();
            EXPECT_EQ(img.size(), QSize(275, 23));
        }
    }
    // The plain and the active title bar differ in colour.
    EXPECT_NE(QImage(path("Dhtml/SHUXING.bmp")).pixel(2, 12), QImage(path("Dhtml/SHUXING-X.bmp")).pixel(2, 12));

    QFile page(path("Dhtml/Index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The raw strings use the delimiter "re" because the patterns themselves contain the
    // characters )" that would end a plain raw string.
    static const QRegularExpression link(QStringLiteral(R"re(href="function:(\d+)")re"));
    static const QRegularExpression image(QStringLiteral(R"re(src="([^"]+)")re"));
    int links = 0;
    // The call to next() inside the check moves the iterator on, so it must run exactly once in
    // each pass.
    for (auto m = link.globalMatch(html); m.hasNext(); ++links)
        EXPECT_TRUE(functions.contains(m.next().captured(1).toInt())) << "link to a function without a button";
    // If the form of the links changed, the pattern would find nothing and the loop would pass
    // unnoticed; the minimum count prevents that.
    EXPECT_GT(links, 10);
    for (auto m = image.globalMatch(html); m.hasNext();) {
        const QString src = m.next().captured(1);
        // Picture names are relative to the page, which lies in Dhtml, so the folder is put in
        // front.
        EXPECT_TRUE(exists(QStringLiteral("Dhtml/") + src)) << src.toStdString();
    }
}

TEST_F(ShippedFolder, TheSettingsFileListsEveryKeyCommentedOutAtItsDefault) {
    ASSERT_TRUE(exists(QStringLiteral("TradeDesk.ini")));
    EXPECT_EQ(biz::programSettingsFile(testsupport::session().data().state()), path(QStringLiteral("TradeDesk.ini")));
    // As shipped, the file sets nothing: every value is the built-in one.
    {
        QSettings ini(biz::programSettingsFile(testsupport::session().data().state()), QSettings::IniFormat);
        EXPECT_EQ(ini.status(), QSettings::NoError);
        EXPECT_TRUE(ini.allKeys().isEmpty()) << ini.allKeys().join(QLatin1Char(' ')).toStdString();
    }
    // The fallback is a marker that is no real default. Getting it back proves that the file does
    // not set the key; with the true default as fallback, a key set to that same value would go
    // unnoticed.
    for (const biz::ProgramSettingKey& k : biz::programSettingKeys())
        EXPECT_EQ(biz::programSetting(testsupport::session().data().state(), k.key, QStringLiteral("<default>")), QStringLiteral("<default>"));

    // With the comment marks of the key lines taken away, the file gives exactly the defaults the
    // program uses, for every key it reads and for no other.
    QFile shipped(biz::programSettingsFile(testsupport::session().data().state()));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    shipped.close();
    // Takes only a semicolon at the start of a line with a name and "=" right behind it: ";Key=5"
    // becomes "Key=5", while "; some words" stays a comment. The multiline option lets ^ match at
    // each line and not only at the start of the text.
    static const QRegularExpression keyLine(QStringLiteral("^;(\\w+=)"), QRegularExpression::MultilineOption);
    text.replace(keyLine, QStringLiteral("\\1"));
    // The changed text goes into a second file, so the shipped one stays as it is. It is closed
    // before QSettings reads it by name.
    const QString opened = path(QStringLiteral("opened.ini"));
    QFile out(opened);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QSettings ini(opened, QSettings::IniFormat);
    QStringList expectedKeys;
    for (const biz::ProgramSettingKey& k : biz::programSettingKeys()) {
        expectedKeys << k.key;
        EXPECT_EQ(ini.value(k.key).toString(), k.defaultValue) << k.key.toStdString();
    }
    // Both lists are sorted because the file and the key table may differ in order. Comparing them
    // whole finds a key missing from the file as well as one the program does not know.
    QStringList keys = ini.allKeys();
    keys.sort();
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);
}
