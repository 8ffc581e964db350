// The reader on the property bar pane: COM3 mapped by the program settings file to the slave of a
// pseudo-terminal pair, codes written into the master reaching the bar through the poll; and the
// keyboard mode's key source turning typed keys into a clock line of the attendance sheet, with
// none of the code's keys reaching the bar.

#include "app/ui/pane_hook.h"
#include "app/ui/program_routines.h"
#include "workspace/shell_routines.h"
#include "data/program_settings.h"
#include "documents/reader.h"
#include "runtime/datetime.h"
#include "workspace/work_table.h"
#include "tests/documents/property_bar_fixture.h"
#include "tests/support/fresh_session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <pty.h>
#include <unistd.h>

using namespace biz;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class ReaderPaneTest : public proptest::PropertyBarTest {
protected:
    int master = -1, slave = -1;

    void SetUp() override {
        PropertyBarTest::SetUp();
        if (HasFatalFailure()) return;
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        QFile ini(programSettingsFile(testsupport::session().data().state()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ports]\nCOM3=" + QByteArray(name) + "\n");
        ini.close();
        sys(u("Delete From SysInIs Where Index = '条码阅读仪设置'"));
        ASSERT_NE(testsupport::session().documents().reader(), nullptr);
        testsupport::session().documents().reader()->ReaderSettings(biz::ReaderSettingsMode::Read);  // as the main window's load does
        ASSERT_EQ(bar->optionPanels().probe().readerTexts[0]->text(), u("#"));
        ASSERT_NE(testsupport::session().documents().reader(), nullptr);
    }
    void TearDown() override {
        StopKeyboardHook(testsupport::session().documents());
        bar.reset();
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
        PropertyBarTest::TearDown();
    }
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(master, bytes.constData(), bytes.size()), bytes.size()); }
    // Polls until the buffer has been framed once (the bytes may take a moment through the pty).
    void pollUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            testsupport::session().documents().reader()->Timer1_Timer();
            if (!done()) usleep(10000);
        }
    }
    QString row(const char* code) { return rows().value(FieldCaption(testsupport::session().data(), QString::fromLatin1(code))); }
    // The task's working table, into which "加入" writes the bar as a line.
    void workTable(const char* codes) {
        CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), proptest::kTaskKey, QString::fromLatin1(codes).split(QLatin1Char(',')));
    }
    // The lines "加入" wrote, these columns joined by ",".
    QStringList lines(const char* columns) {
        QStringList list;
        for (const QStringList& line : queryRows(dataDb(), u("Select %1 From [%2]").arg(QString::fromLatin1(columns), proptest::kTaskKey)))
            list << line.join(u(","));
        return list;
    }
};

TEST_F(ReaderPaneTest, CodesFromTheMappedPortFillTheBarcodeRow) {
    testsupport::session().workspace().setCurrentTask({TaskKindId::CounterRetail, testsupport::session().workspace().currentTaskKey()});
    this->rows({{"T16", ""}, {"T21", ""}, {"T51", ""}});
    workTable("T16,T21,T51,T14");
    ASSERT_EQ(testsupport::session().workspace().propertyBar().tabCaption(testsupport::session().workspace().propertyBar().currentTab()), kDetailTab);

    bar->optionPanels().probe().readerPort->setEditText(u("COM3"));
    EXPECT_FALSE(bar->optionPanels().probe().readerSwitch->isChecked());
    bar->optionPanels().probe().readerSwitch->setChecked(true);
    EXPECT_EQ(setting(kReaderSection, u("端口")), u("COM3"));
    EXPECT_EQ(setting(kReaderSection, u("启动设备")), u("1"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("设备已经启动"));
    EXPECT_TRUE(bar->optionPanels().probe().readerTimer->isActive());
    EXPECT_EQ(bar->optionPanels().probe().readerTimer->interval(), 100);

    write("#6901234567890#\r");
    pollUntil([&] { return !row("T16").isEmpty(); });
    EXPECT_EQ(row("T16"), u("6901234567890"));
    EXPECT_EQ(row("T51"), u("1"));
    EXPECT_EQ(bar->optionPanels().probe().readerTexts[2]->text(), u("#6901234567890#"));
    EXPECT_TRUE(lines("T16").isEmpty());  // the name is still empty: no line yet

    setValue(1, u("可乐"));
    write("#6902#\r\n");
    pollUntil([&] { return row("T16") == u("6902"); });
    EXPECT_EQ(lines("T16,T21,T51"), QStringList{u("6901234567890,可乐,1")});
    EXPECT_TRUE(testsupport::session().workspace().propertyBar().readerBuffer.isEmpty());

    // A port change unticks the box and stops the device.
    bar->optionPanels().probe().readerPort->setEditText(u("COM4"));
    EXPECT_FALSE(bar->optionPanels().probe().readerSwitch->isChecked());
    EXPECT_FALSE(bar->optionPanels().probe().readerTimer->isActive());
    EXPECT_EQ(setting(kReaderSection, u("启动设备")), u("0"));
}

TEST_F(ReaderPaneTest, AMissingDeviceIsAnInvalidPort) {
    testsupport::session().workspace().setCurrentTask({TaskKindId::CounterRetail, testsupport::session().workspace().currentTaskKey()});
    this->rows({{"T16", ""}});
    QFile ini(programSettingsFile(testsupport::session().data().state()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Ports]\nCOM3=" + folder() + "/no-such-tty\n").toUtf8());
    ini.close();
    bar->optionPanels().probe().readerPort->setEditText(u("COM3"));
    bar->optionPanels().probe().readerSwitch->setChecked(true);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("当前端口无效"));
    EXPECT_FALSE(bar->optionPanels().probe().readerSwitch->isChecked());
    EXPECT_FALSE(bar->optionPanels().probe().readerTimer->isActive());
    EXPECT_EQ(setting(kReaderSection, u("启动设备")), u("0"));
}

TEST_F(ReaderPaneTest, TypedCardCodeBecomesAClockLineWithoutTypingIntoTheBar) {
    testsupport::session().workspace().setCurrentTask({TaskKindId::AttendanceSheet, testsupport::session().workspace().currentTaskKey()});
    this->rows({{"T211", ""}, {"T212", ""}, {"T20", ""}, {"T210", ""}});
    workTable("T211,T212,T20,T210");
    bar->optionPanels().probe().readerPort->setEditText(u("Keyboard"));
    bar->optionPanels().probe().readerSwitch->setChecked(true);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("设备已经启动"));
    InstallDockedWindowProc(testsupport::session().documents(), bar.get(), nullptr);
    StartKeyboardHook(testsupport::session().documents());
    testsupport::session().workspace().setShellRoutines(&programShellRoutines(testsupport::session()));
    showBar();
    goTo(2);
    grid()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid());

    QTest::keyClicks(grid(), u("#123#"));
    // The clock line as the reader filled the bar and pressed "加入".
    const QStringList added = lines("T20,T211,T212,T210");
    ASSERT_EQ(added.size(), 1);
    const QStringList line = added[0].split(u(","));
    EXPECT_EQ(line[0], u("123"));
    EXPECT_EQ(line[1], runtime::Date().displayText());
    EXPECT_EQ(line[2], u("9:30:15"));
    EXPECT_FALSE(line[3].isEmpty());
    // No key of the code opened an editor or reached one.
    EXPECT_TRUE(bar->editCycle().probe().textEditor->isHidden());
    EXPECT_EQ(bar->editCycle().probe().edit->kind, 0);

    // Stopped, the hook leaves keys alone.
    StopKeyboardHook(testsupport::session().documents());
    testsupport::session().workspace().propertyBar().readerBuffer.clear();
    QTest::keyClicks(grid(), u("#9#"));
    EXPECT_TRUE(testsupport::session().workspace().propertyBar().readerBuffer.isEmpty());
    EXPECT_EQ(lines("T20").size(), 1);
}

}  // namespace
