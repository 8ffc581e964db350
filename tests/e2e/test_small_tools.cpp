// The small tools in the shipped program: the business database compacted while the program
// goes on working, a currency added with its rate and an amount converted, the workstation's
// data sources in the options window, a picture stored into a picture field, the keys typed into
// the send-keys tool's own box, and a station running the server console that releases a request
// kept past its limit.

#include "app/ui/pane_hook.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "tests/e2e/program_driver.h"
#include "tools/ui/picture_copy_window.h"
#include "tools/ui/send_keys_window.h"
#include "tools/ui/server_console_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

const QString kOdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");

class SmallTools : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        // The workstation's own data sources, in a private configuration of the driver manager.
        const QString dir = scratch() + QStringLiteral("odbc/");
        QDir().mkpath(dir);
        write(dir + QStringLiteral("odbcinst.ini"), QStringLiteral("[SQLite3]\nDriver=%1\n").arg(kOdbcDriver));
        write(dir + QStringLiteral("odbc.ini"),
              QStringLiteral("[门店库]\nDriver=SQLite3\nDatabase=/tmp/a.db\n\n[Archive]\nDriver=SQLite3\nDatabase=/tmp/b.db\n"));
        oldSys_ = qgetenv("ODBCSYSINI");
        oldIni_ = qgetenv("ODBCINI");
        qputenv("ODBCSYSINI", QFile::encodeName(dir));
        qputenv("ODBCINI", QFile::encodeName(dir + QStringLiteral("odbc.ini")));
    }
    void TearDown() override {
        qputenv("ODBCSYSINI", oldSys_);
        qputenv("ODBCINI", oldIni_);
        ScenarioTest::TearDown();
    }
    static void write(const QString& file, const QString& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QByteArray oldSys_, oldIni_;
};

TEST_F(SmallTools, CompactConvertListPictureAndKeys) {
    ASSERT_TRUE(app->startAsAdministrator());

    // The business database compacted; the program goes on with it.
    app->whenNextModalShows([&](QWidget& w) {
        w.findChild<QCheckBox*>(QStringLiteral("Check1_3"))->setChecked(true);
        app->screenshot(u("compaction"));
        app->pressButton(u("压缩"));
        app->pressButton(u("确定"));
    });
    app->chooseMenu({u("工具"), u("数据库修复、压缩")});
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("DataVOV_C.tem"))));
    EXPECT_GT(app->count(QStringLiteral("Select * From Zhu")), 0);

    // 美元 at 6.8, and 100 of it in 人民币.
    QString converted;
    app->whenNextModalShows([&](QWidget& w) {
        app->answerNextInput(u("美元"));
        app->pressButton(u("增加货币"));
        app->answerNextInput(u("6.8"));
        app->pressButton(u("修改汇率"));
        w.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->setText(QStringLiteral("100"));
        w.findChild<QComboBox*>(QStringLiteral("Combo1_0"))->setEditText(u("美元"));
        w.findChild<QComboBox*>(QStringLiteral("Combo1_1"))->setEditText(u("人民币"));
        app->pressButton(u("↓"));
        converted = w.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text();
        app->screenshot(u("currencies"));
        app->pressButton(u("关闭"));
    });
    app->chooseMenu({u("设置"), u("货币")});
    EXPECT_EQ(converted, QStringLiteral("680"));
    EXPECT_EQ(app->query(u("Select Shape From SysIniS Where Index = '货币' And Name = '美元'")),
              (QList<QStringList>{{QStringLiteral("6.8")}}));

    // The private data sources in the options window.
    QStringList sources;
    app->whenNextModalShows([&](QWidget& w) {
        auto* list = w.findChild<QComboBox*>();
        for (QComboBox* box : w.findChildren<QComboBox*>())
            if (box->count() > 0 && box->itemText(0) == u("（无）")) list = box;
        for (int i = 0; i < list->count(); ++i) sources << list->itemText(i);
        if (auto* tabs = w.findChild<QTabWidget*>()) tabs->setCurrentIndex(tabs->count() - 1);
        app->screenshot(u("options-odbc"));
        app->pressButton(u("取消"));
    });
    app->chooseMenu({u("设置"), u("参数设置")});
    if (QFileInfo::exists(kOdbcDriver)) {
        EXPECT_EQ(sources, (QStringList{u("（无）"), u("Archive"), u("门店库")}));
    }

    // A PNG stored into a picture field.
    const QString pictures = scratch() + QStringLiteral("pictures.mdb");
    {
        dao::DatabasePtr db = dao::DBEngine::CreateDatabase(pictures, QString::fromLatin1(dao::dbLangGeneral));
        db->Execute(QStringLiteral("Create Table [Staff Photos] (Name Text(20), [Big Photo] LongBinary)"));
        db->Execute(QStringLiteral("Insert Into [Staff Photos] (Name) Values ('Li')"));
        db->Close();
    }
    const QString png = scratch() + QStringLiteral("red.png");
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));
    {
        biz::tools::PictureCopyWindow tool;
        tool.show();
        tool.probe().databaseName->setText(pictures);
        tool.DBOpen();
        ASSERT_EQ(tool.probe().field->count(), 1);
        EXPECT_EQ(tool.probe().field->itemText(0), QStringLiteral("[Staff Photos].[Big Photo]"));
        tool.probe().field->setCurrentIndex(0);
        tool.probe().field->activated(0);
        tool.probe().pictureFile->setText(png);
        app->clickInto(tool.probe().newRecord);
        app->screenshotOf(&tool, QStringLiteral("picture"));
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(pictures);
        auto rs = db->OpenRecordset(QStringLiteral("Select [Big Photo] From [Staff Photos]"));
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(rs->Value(QStringLiteral("Big Photo")).toBinary(), f.readAll());
    }

    // The send-keys tool types into its own box once the focus is there.
    {
        biz::tools::SendKeysWindow keys(biz::TypeText);
        keys.show();
        keys.activateWindow();
        (void)QTest::qWaitForWindowActive(&keys);
        keys.probe().delay->setText(QStringLiteral("1"));
        app->clickInto(keys.probe().sendKeys);
        keys.probe().target->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !keys.probe().target->text().isEmpty(); }, 3000));
        EXPECT_EQ(keys.probe().target->text(), QStringLiteral("text to be entered by sendkeys"));
        app->screenshotOf(&keys, QStringLiteral("send-keys"));
        // Typed with the focus on its own button, nothing happens: a blank would press it again.
        keys.probe().delay->setText(QStringLiteral("0"));
        keys.probe().sendKeys->setFocus();
        keys.probe().target->clear();
        keys.run(biz::tools::SimOperation::Type);
        EXPECT_TRUE(keys.probe().target->text().isEmpty());
    }
}

TEST_F(SmallTools, AConsoleStationReleasesARequestAfterItsLimit) {
    ASSERT_TRUE(app->startAsAdministrator());
    app->whenNextModalShows([&](QWidget& w) {
        for (QCheckBox* box : w.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("OrvantaServerMain Is Run")) box->setChecked(true);
        app->pressButton(u("确定"));
    });
    app->chooseMenu({u("设置"), u("参数设置")});
    app->killProgram();

    const QDateTime start(QDate(2026, 3, 10), QTime(9, 0, 0));
    app->setClock(start);
    ASSERT_TRUE(app->startServerConsole(app->administrator(), app->administratorPassword()));
    QWidget* console = app->serverConsole();
    QTest::qWait(3000);  // the banner's frames
    app->screenshotOf(console, QStringLiteral("console"));

    // The limit to one minute, through the console's settings window.
    for (QAction* a : console->findChild<QMenuBar*>()->findChildren<QAction*>())
        if (a->text() == u("Server配置(&S)...")) a->trigger();
    auto* settings = console->findChild<biz::tools::ServerSettingsWindow*>();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->isVisible());
    settings->probe().minutes->setText(QStringLiteral("1"));
    app->screenshotOf(settings, QStringLiteral("server-settings"));
    app->clickInto(settings->probe().buttons[0]);
    EXPECT_EQ(app->query(u("Select Shape From SysIniS Where Index = 'Server参数' And Name = '独占权最高时间界限'")),
              (QList<QStringList>{{QStringLiteral("1")}}));

    // Stands in for a station that asks for exclusive use (no part of this program writes a holder).
    app->writeBehindTheProgram(u("Delete From SysIniS Where Index = '数据库参数' And Name = '客户端独占请求'"));
    app->writeBehindTheProgram(u("Insert Into SysIniS (Index, Name, Shape, [Date], [Time]) Values ('数据库参数', '客户端独占请求', ?, ?, ?)"),
                               {u("站点 7"), runtime::Variant::date(runtime::serialFromDate(start.date())),
                                runtime::Variant::date(runtime::serialFromTime(start.time()))});
    auto holder = [&] {
        return app->query(u("Select Shape From SysIniS Where Index = '数据库参数' And Name = '客户端独占请求'"));
    };
    QTest::qWait(400);  // seen and noted
    EXPECT_EQ(holder(), (QList<QStringList>{{u("站点 7")}}));
    app->setClock(start.addSecs(59));
    QTest::qWait(400);
    EXPECT_EQ(holder(), (QList<QStringList>{{u("站点 7")}}));
    app->setClock(start.addSecs(60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder() == QList<QStringList>{{QStringLiteral(" ")}}; }, 3000));
    app->screenshotOf(console, QStringLiteral("console-released"));
}

}  // namespace
