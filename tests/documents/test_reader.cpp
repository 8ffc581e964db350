// The barcode and card reader without a window: the framing of codes in the buffer, the key map,
// the settings in SysNC.mdb with the panel's events, the start and stop of a scripted port with
// its errors, the poll entering barcodes and the keyboard mode entering clock records. The bar's
// field check and its "加入" are scripted, so each case shows what the reader hands over.

#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "documents/reader.h"
#include "platform/reader_port.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/variant.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/property_rows.h"
#include "workspace/property_bar.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace biz;
using testsupport::barLines;
using testsupport::setBarLines;

namespace {

// The captions and messages here are Chinese text in UTF-8, so literals go through fromUtf8;
// reading them as Latin-1 would turn each byte into a character of its own and no caption would
// match.
QString u(const char* text) { return QString::fromUtf8(text); }
// The property bar keeps its values under captions, while the tests think in field codes, so each
// row lookup goes through this translation by the data dictionary.
QString cap(const char* code) { return FieldCaption(testsupport::session().data(), QString::fromLatin1(code)); }

// ------------------------------------------------------------------ framing and keys

struct FrameCase {
    const char* name;
    QString buffer, prefix, suffix;
    bool complete;
    // Compared only when complete is true, as are rest and the framed text; the rows for
    // incomplete buffers leave both empty.
    QString code;
    QString rest;  // the buffer after the code is taken
};

TEST(ReaderFraming, CutsOneCodeAndLeavesTheRest) {
    const QString h = QStringLiteral("#");
    // A suffix may begin only after the whole prefix. In ABC with AB and BC the only BC starts at
    // index 1 and shares the B, so no code is there. In ABCxBC that one is passed over, the BC at
    // index 4 closes the code, and indexes 2 and 3 give Cx.
    const QList<FrameCase> cases = {
        {"code and CR", "#123#\r", h, h, true, "123", ""},
        {"text before the prefix goes with the code", "xy#123#\r", h, h, true, "123", ""},
        {"two codes: the first", "#111#\r#222#\r", h, h, true, "111", "#222#\r"},
        {"split: first half", "#12", h, h, false, "", ""},
        {"CR LF goes whole", "#123#\r\n", h, h, true, "123", ""},
        {"LF alone", "#123#\n#9", h, h, true, "123", "#9"},
        {"no line end: the next prefix stays", "#111##222#", h, h, true, "111", "#222#"},
        {"code at the buffer end", "#123#", h, h, true, "123", ""},
        {"no prefix", "123\r", h, h, false, "", ""},
        {"empty buffer", "", h, h, false, "", ""},
        {"another character after the suffix stays", "#5#x", h, h, true, "5", "x"},
        {"two-character prefix and suffix", "ab<<12>>\r", "<<", ">>", true, "12", ""},
        {"two-character suffix not yet whole", "<<12>", "<<", ">>", false, "", ""},
        {"suffix overlapping the prefix is no suffix", "ABC", "AB", "BC", false, "", ""},
        {"a later suffix after an overlapping one", "ABCxBC", "AB", "BC", true, "Cx", ""},
        {"blank prefix and suffix", "x 42 \r", " ", " ", true, "42", ""},
    };
    for (const FrameCase& c : cases) {
        const ReaderFrame f = frameReaderCode(c.buffer, c.prefix, c.suffix);
        EXPECT_EQ(f.complete, c.complete) << c.name;
        if (!c.complete) continue;
        EXPECT_EQ(f.code, c.code) << c.name;
        // The consumed count runs from the start of the buffer, not from the prefix: xy#123#\r
        // gives 8, which covers the leading text, both marks and the CR. Dropping fewer characters
        // would leave remains to be read as the next code.
        EXPECT_EQ(c.buffer.mid(f.consumed), c.rest) << c.name;
        // The framed text holds the marks and the code alone; neither xy before the prefix nor the
        // line end belongs to it.
        EXPECT_EQ(f.framed, c.prefix + c.code + c.suffix) << c.name;
    }
}

TEST(ReaderKeys, KeyMapAndItsInverse) {
    // The numbers are key codes, not character codes. They agree for digits and capitals, but 186
    // stands for a semicolon and 188 for an apostrophe, so the value can't simply be cast to a
    // character.
    const QList<std::pair<int, QChar>> map = {
        {33, u'!'}, {35, u'#'}, {48, u'0'}, {57, u'9'}, {65, u'A'}, {90, u'Z'}, {186, u';'}, {187, u'='},
        {188, u'\''}, {189, u'-'}, {190, u'`'}, {191, u'/'}, {192, u'~'}, {219, u'['}, {220, u'\\'}, {221, u']'},
    };
    for (const auto& [code, ch] : map) EXPECT_EQ(readerKeyCharacter(code), ch) << code;
    // 97 would be a small a as a character, yet as a key code it gives nothing. The same goes for
    // 13 and 32, so Enter and the space bar yield a null character that callers must be ready for.
    for (int ignored : {0, 13, 32, 91, 97, 185, 193, 218, 222, 255}) EXPECT_TRUE(readerKeyCharacter(ignored).isNull()) << ignored;

    // The way back is not exact: a small a gives 65, and 65 gives a capital A. Characters without
    // a key, such as the blank or a Chinese character, give 0.
    const QList<std::pair<QChar, int>> typed = {
        {u'#', 35}, {u'1', 49}, {u'a', 65}, {u'Z', 90}, {u'[', 219}, {u'\\', 220}, {u']', 221},
        {u'~', 192}, {u'`', 190}, {u' ', 0}, {u'{', 0}, {QChar(0x4E2D), 0},
    };
    for (const auto& [ch, code] : typed) EXPECT_EQ(readerKeyCodeForCharacter(ch), code) << QString(ch).toStdString();
}

TEST(ReaderEntries, OneRowPerKindThatTakesCodes) {
    for (TaskKindId kind : {TaskKindId::CounterRetail, TaskKindId::WholesaleDocument, TaskKindId::PurchaseDocument,
                            TaskKindId::ProductIntake, TaskKindId::OpeningStock, TaskKindId::GoodsMaintenance,
                            TaskKindId::QuotationPlans}) {
        const ReaderEntry* e = findReaderEntry(kind);
        // An assertion rather than an expectation, because the next lines dereference the entry
        // and a kind without one yields a null pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->byPoll);
        EXPECT_EQ(e->codeField, QStringLiteral("T16"));
    }
    ASSERT_NE(findReaderEntry(TaskKindId::AttendanceSheet), nullptr);
    // Attendance takes its codes from key presses, unlike the goods kinds above, which take theirs
    // from the poll; the poll tests rely on this split.
    EXPECT_TRUE(findReaderEntry(TaskKindId::AttendanceSheet)->byKeys);
    // These kinds have no entry, which is why later tests use them to show that starting the
    // device or polling leaves the bar alone.
    EXPECT_FALSE(isReaderKind(TaskKindId::WholesaleReturn));
    EXPECT_FALSE(isReaderKind(TaskKindId::Query));
    EXPECT_FALSE(isReaderKind(TaskKindId::None));
}

// ------------------------------------------------------------------ the reader on scripted parts

class FakePanel : public ReaderPanel {
public:
    // The setters merely store and raise no event, so a test that changes a box must call the
    // matching handler, such as Text3_Change, itself. The # marks are what the poll and key tests
    // frame their codes with.
    QString port_, prefix_ = QStringLiteral("#"), suffix_ = QStringLiteral("#"), shown_;
    bool started_ = false, incomplete_ = false, polling_ = false;

    QString port() const override { return port_; }
    void setPort(const QString& t) override { port_ = t; }
    QString prefix() const override { return prefix_; }
    void setPrefix(const QString& t) override { prefix_ = t; }
    QString suffix() const override { return suffix_; }
    void setSuffix(const QString& t) override { suffix_ = t; }
    QString shownCode() const override { return shown_; }
    void setShownCode(const QString& t) override { shown_ = t; }
    bool started() const override { return started_; }
    void setStarted(bool on) override { started_ = on; }
    void setShownCodeIncomplete(bool on) override { incomplete_ = on; }
    bool polling() const override { return polling_; }
    void setPolling(bool on) override { polling_ = on; }
};

class FakeBar : public ReaderBarActions {
public:
    // Matched against the value in the code row without its marks, so a test lists 999 and not
    // #999#.
    QStringList refused;      // codes the check refuses
    bool complete = false;    // what the completeness check answers
    QStringList adds;         // the bar's lines at each press of "加入"
    QStringList checked;      // the code row's value at each check
    QString codeCaption;
    int commits = 0;

    void commitEditor() override { ++commits; }
    CheckResult runFieldCheck(CheckVerdict, const QString& oldValue) override {
        // The value is read from the live bar at the moment of the check, which shows that the
        // reader puts the code in its row first. codeCaption must be set before a check, or the
        // lookup uses an empty caption.
        const QString value = testsupport::session().workspace().propertyBar().values().value(codeCaption);
        checked << value;
        // A refusal only hands the old value back with the verdict; this fake does not touch the
        // row, so restoring it is left to the reader.
        return {refused.contains(value) ? CheckVerdict::Refused : CheckVerdict::Accepted, oldValue, {}};
    }
    // Takes a snapshot of the rows as text and leaves them as they are. A later code overwrites
    // the row, so the copy is the only proof of which code the added line held.
    void pressAdd() override { adds << barLines().join(QLatin1Char('|')); }
    bool propertiesComplete() override { return complete; }
    void focusGrid() override {}
    void hideEditors() override {}
};

class FakePort : public platform::ReaderPort {
public:
    QString waiting;
    int number = -1;
    bool open_ = false;
    // Error numbers to throw from open and close; 0 lets the call succeed.
    int failOpen = 0, failClose = 0;
    QStringList calls;

    void setPortNumber(int n) override {
        // Each call is noted before it can throw, so a failed attempt shows in the list too, and
        // an empty list proves the port was not touched.
        calls << QStringLiteral("number %1").arg(n);
        // The fake takes 1 to 16; 0 and 17 raise 8002, and number then keeps its former value.
        if (n < 1 || n > 16) throw runtime::RuntimeError(8002, QStringLiteral("Invalid port number"));
        number = n;
    }
    int portNumber() const override { return number; }
    void open() override {
        calls << QStringLiteral("open");
        if (failOpen) throw runtime::RuntimeError(failOpen, QString());
        open_ = true;
    }
    void close() override {
        calls << QStringLiteral("close");
        // Thrown before open_ changes, so a failed close leaves the port in the state it had.
        if (failClose) throw runtime::RuntimeError(failClose, QString());
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    // Hands over the waiting text and empties it in one step. Without that, a second tick would
    // receive the same characters again and enter the code twice.
    QString readAll() override { return std::exchange(waiting, QString()); }
};

// ------------------------------------------------------------------ serial line

class ReaderSerialLineTest : public testsupport::ProgramFolderTest {};

TEST_F(ReaderSerialLineTest, TheSettingsFileNamesDeviceParityAndStopBits) {
    QFile ini(path(QStringLiteral("TradeDesk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The blanks around the 2 are deliberate: the stop bits must still be read as 2. The COM17
    // line names a device that must be ignored.
    ini.write("[Ports]\nCOM3=/dev/pts/7\nCOM3Parity=even\nCOM3StopBits= 2 \nCOM4StopBits=1.5\nCOM17=/dev/pts/9\n");
    // Closing writes out the buffered text; the settings are read from the file afterwards.
    ini.close();
    const struct {
        int number;
        const char* device;
        const char* parity;
        int stopBits;
    } cases[] = {
        {2, "/dev/ttyS1", "none", 1},   // nothing in the file: this machine's serial line
        {3, "/dev/pts/7", "even", 2},
        {4, "/dev/ttyS3", "none", 1},   // anything but 2 is one stop bit
        {17, "", "none", 1},            // no such port name: no device, whatever the file says
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Without a line in the file the device number is one below the port number: COM2 gives
        // ttyS1 and COM4 gives ttyS3.
        const platform::SerialLine line = readerSerialLine(testsupport::session().data().state(), c.number);
        EXPECT_EQ(line.device, QString::fromLatin1(c.device));
        EXPECT_EQ(line.parity, QString::fromLatin1(c.parity));
        EXPECT_EQ(line.stopBits, c.stopBits);
    }
}

class ReaderTest : public DatabaseTest {
protected:
    FakePanel panel;
    FakeBar bar;
    FakePort port;
    // Declared after the fakes it works on, so it is destroyed before them even if TearDown does
    // not run to its end.
    std::unique_ptr<Reader> reader;

    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it has to be asked for
        // here before the session is used.
        if (HasFatalFailure()) return;
        // Tab 0 is the entry tab, where codes go into the rows; tab 1 stands for a page on which
        // they must not.
        testsupport::session().workspace().propertyBar().setTabCaption(0, kDetailTab);
        testsupport::session().workspace().propertyBar().setTabCaption(1, u("单据属性"));
        reader = std::make_unique<Reader>(testsupport::session().workspace(), panel, bar, port);
        // Each test starts without a settings section, so the counts of rows and the defaults do
        // not depend on what the database held.
        sys(u("Delete From SysInIs Where Index = '条码阅读仪设置'"));
    }
    void TearDown() override {
        reader.reset();
        testsupport::session().workspace().setCurrentTask({TaskKindId::None, testsupport::session().workspace().currentTaskKey()});
        DatabaseTest::TearDown();
    }
    // Changes the kind alone and carries the current task key over.
    void kind(TaskKindId id) { testsupport::session().workspace().setCurrentTask({id, testsupport::session().workspace().currentTaskKey()}); }
    void onTab(int index) { testsupport::session().workspace().propertyBar().followCurrentTab(index); }
    // The buffer lives in the property bar and not in the reader, so tests can preset or clear it
    // between steps.
    QString buffer() const { return testsupport::session().workspace().propertyBar().readerBuffer; }
    int readerRows() { return count(sysDb(), u("Select * From SysInIs Where Index = '条码阅读仪设置'")); }
    // Reads the stored row, not the panel. Comparing the two shows whether a change was really
    // written or only displayed.
    QString stored(const char* name) { return setting(kReaderSection, u(name)); }

    // A till's bar: barcode, name, quantity.
    void tillBar(const QString& barcode = QString()) {
        // The kind matters as much as the rows: the poll enters codes only for kinds with a poll
        // entry, and starting the device does nothing for kinds without an entry.
        kind(TaskKindId::CounterRetail);
        setBarLines({{cap("T16"), barcode}, {cap("T21"), QString()}, {cap("T51"), QString()}});
        bar.codeCaption = cap("T16");
    }
    void poll(const QString& arriving = QString()) {
        // Text is appended as a port would collect it, then a single tick runs. Called without an
        // argument, the tick works on what earlier ones left in the buffer.
        port.waiting += arriving;
        reader->Timer1_Timer();
    }
};

TEST_F(ReaderTest, SettingsAreCreatedOnceAndFollowThePanel) {
    // Reading a missing section creates its four rows with defaults; the second read below finds
    // them and adds none.
    reader->ReaderSettings(biz::ReaderSettingsMode::Read);
    EXPECT_EQ(readerRows(), 4);
    EXPECT_EQ(stored("端口"), u("COM1"));
    EXPECT_EQ(stored("设定前缀符"), u("#"));
    EXPECT_EQ(stored("设定后缀符"), u("#"));
    EXPECT_EQ(stored("启动设备"), u("0"));
    reader->ReaderSettings(biz::ReaderSettingsMode::Read);
    EXPECT_EQ(readerRows(), 4);
    EXPECT_EQ(panel.port_, u("COM1"));
    EXPECT_FALSE(panel.started_);

    // A section that lacks a row gets none: the rest is still read.
    sys(u("Delete From SysInIs Where Index = '条码阅读仪设置' And Name = '设定后缀符'"));
    putSetting(kReaderSection, u("启动设备"), u("1"));
    putSetting(kReaderSection, u("设定前缀符"), u("<"));
    // A marker value: the suffix row is gone, so the box must keep what it shows and not fall back
    // to a default.
    panel.suffix_ = u("keep");
    reader->ReaderSettings(biz::ReaderSettingsMode::Read);
    EXPECT_EQ(readerRows(), 3);
    EXPECT_TRUE(panel.started_);
    EXPECT_EQ(panel.prefix_, u("<"));
    EXPECT_EQ(panel.suffix_, u("keep"));

    // While the panel is being loaded nothing is written.
    panel.port_ = u("COM7");
    // With the guard at 1 a write is dropped, so filling the boxes one by one during loading can't
    // store half-loaded settings. The stored port stays COM1 although the panel says COM7, until
    // the guard is 0.
    reader->setLoadGuard(u("1"));
    reader->ReaderSettings(biz::ReaderSettingsMode::Write);
    EXPECT_EQ(stored("端口"), u("COM1"));
    reader->setLoadGuard(u("0"));
    reader->ReaderSettings(biz::ReaderSettingsMode::Write);
    EXPECT_EQ(stored("端口"), u("COM7"));
    EXPECT_EQ(stored("启动设备"), u("1"));
}

TEST_F(ReaderTest, PanelEventsStoreBlanksAndAPortChangeStopsTheDevice) {
    tillBar();
    reader->ReaderSettings(biz::ReaderSettingsMode::Write);
    testsupport::session().workspace().propertyBar().readerBuffer = u("#12");
    panel.prefix_.clear();
    reader->Text3_Change(0);
    // An emptied box becomes a single blank in the panel and in the stored row, so both hold the
    // same value.
    EXPECT_EQ(panel.prefix_, u(" "));
    EXPECT_EQ(stored("设定前缀符"), u(" "));

    panel.port_ = u("COM3");
    panel.started_ = true;
    reader->Check1_Click();
    EXPECT_TRUE(port.open_);
    EXPECT_TRUE(panel.polling_);
    EXPECT_EQ(stored("启动设备"), u("1"));

    // Half a code from the old port must not be joined with text from the new one, so the change
    // of port has to empty the buffer.
    testsupport::session().workspace().propertyBar().readerBuffer = u("#12");
    panel.port_.clear();
    reader->Combo2_Change();
    EXPECT_EQ(panel.port_, u(" "));
    EXPECT_FALSE(panel.started_);
    EXPECT_EQ(stored("启动设备"), u("0"));
    EXPECT_EQ(stored("端口"), u(" "));
    EXPECT_TRUE(buffer().isEmpty());
    // The blank port is no serial port: the port is closed and the number refused.
    EXPECT_FALSE(panel.polling_);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("当前端口无效"));
}

TEST_F(ReaderTest, StartStopOpensAndClosesThePortOfTheStoredSettings) {
    reader->ReaderSettings(biz::ReaderSettingsMode::Write);
    putSetting(kReaderSection, u("端口"), u("COM3"));
    putSetting(kReaderSection, u("启动设备"), u("1"));

    // Not a reader kind, or no task: nothing changes.
    for (TaskKindId id : {TaskKindId::Query, TaskKindId::None}) {
        kind(id);
        // Set by hand, so that a call which wrongly stopped the timer would be noticed.
        panel.polling_ = true;
        reader->StartStopReader();
        EXPECT_TRUE(port.calls.isEmpty());
        EXPECT_TRUE(panel.polling_);
    }

    kind(TaskKindId::ProductIntake);
    reader->StartStopReader();
    EXPECT_EQ(port.number, 3);
    EXPECT_TRUE(port.open_);
    EXPECT_TRUE(panel.polling_);
    // The panel was never told about COM3; it shows it because starting reads the stored settings
    // first.
    EXPECT_EQ(panel.port_, u("COM3"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("设备已经启动"));

    putSetting(kReaderSection, u("启动设备"), u("0"));
    reader->StartStopReader();
    EXPECT_FALSE(port.open_);
    EXPECT_FALSE(panel.polling_);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("设备已经关闭"));

    // A box the user emptied holds the blank, and what is typed next follows it: the port is
    // still COM3.
    putSetting(kReaderSection, u("端口"), u(" COM3"));
    putSetting(kReaderSection, u("启动设备"), u("1"));
    reader->StartStopReader();
    EXPECT_EQ(port.number, 3);
    EXPECT_TRUE(port.open_);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("设备已经启动"));

    // Keyboard mode only reports; the serial side keeps its state.
    for (const char* keyboard : {"Keyboard", " Keyboard"}) {
        // The serial side is put into a running state and the call list emptied, so any use of the
        // port in keyboard mode would show.
        port.open_ = true;
        panel.polling_ = true;
        port.calls.clear();
        putSetting(kReaderSection, u("端口"), u(keyboard));
        putSetting(kReaderSection, u("启动设备"), u("1"));
        reader->StartStopReader();
        EXPECT_TRUE(port.calls.isEmpty()) << keyboard;
        EXPECT_TRUE(panel.polling_);
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u("设备已经启动"));
    }
}

TEST_F(ReaderTest, PortErrorsAsTheSettingsHandlingReportsThem) {
    reader->ReaderSettings(biz::ReaderSettingsMode::Write);
    kind(TaskKindId::CounterRetail);
    putSetting(kReaderSection, u("端口"), u("COM3"));

    struct ErrorCase {
        const char* port;
        int failOpen, failClose;
        QString message;
        // True when the error also takes the tick off the panel and stores 0. Only an unusable
        // port does that; an already open port or an unnamed error keeps the tick.
        bool unticked;
    };
    const QList<ErrorCase> cases = {
        {"keyboard", 0, 0, u("当前端口无效"), true},  // not "Keyboard": COM port number 0
        {"COM3", 68, 0, u("当前端口无效"), true},
        {"COM3", 8005, 0, u("端口已经打开"), false},
        {"COM3", 8015, 0, u("8015"), false},
        {"COM3", 0, 8012, u("设备已经启动"), false},  // not open: goes on, a later step speaks
    };
    for (const ErrorCase& c : cases) {
        putSetting(kReaderSection, u("端口"), u(c.port));
        putSetting(kReaderSection, u("启动设备"), u("1"));
        // Ticked again in each round, since an earlier case may have taken the tick off, and the
        // port is set to closed because the last case may have opened it.
        panel.started_ = true;
        port.failOpen = c.failOpen;
        port.failClose = c.failClose;
        port.open_ = false;
        reader->StartStopReader();
        EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), c.message) << c.port << c.failOpen;
        EXPECT_EQ(!panel.started_, c.unticked) << c.port << c.failOpen;
        if (c.unticked) { EXPECT_EQ(stored("启动设备"), u("0")) << c.port; }
    }
}

TEST_F(ReaderTest, PollEntersOneCodePerPollAsABarcodeLine) {
    tillBar();
    poll(u("xy#111#\r#222#\r"));
    EXPECT_EQ(panel.shown_, u("#111#"));
    EXPECT_FALSE(panel.incomplete_);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("111"));
    // The bar held no quantity, so a scanned article counts as one piece.
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T51")), u("1"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u(" "));
    // One tick takes one code; the second stays whole in the buffer for the next tick.
    EXPECT_EQ(buffer(), u("#222#\r"));
    EXPECT_TRUE(bar.adds.isEmpty());  // the bar was not complete

    bar.complete = true;
    poll();
    // The line completed so far is added before the new code goes in.
    ASSERT_EQ(bar.adds.size(), 1);
    EXPECT_TRUE(bar.adds[0].contains(cap("T16") + u("=111")));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("222"));
    EXPECT_TRUE(buffer().isEmpty());
    // The open editor is committed once for each code entered, before its text could get lost
    // under the new values.
    EXPECT_EQ(bar.commits, 2);
}

TEST_F(ReaderTest, PollWaitsForASplitCodeAndTakesCrLfWhole) {
    tillBar();
    // Half a code shows the frame message but stays in the buffer, so the next read can complete
    // #12 with 3# to 123. Nothing is entered in the meantime.
    poll(u("#12"));
    EXPECT_TRUE(panel.incomplete_);
    EXPECT_EQ(panel.shown_, u("#12"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), kReaderFrameError);
    EXPECT_TRUE(testsupport::session().workspace().propertyBar().values().value(cap("T16")).isEmpty());
    poll(u("3#\r\n"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("123"));
    EXPECT_TRUE(buffer().isEmpty());

    // A CR LF whose LF arrives with the next read shows no false error either.
    poll(u("#456#\r"));
    poll(u("\n"));
    EXPECT_FALSE(panel.incomplete_);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), u(" "));
    EXPECT_TRUE(buffer().isEmpty());

    // Codes one after the other without line ends lose no prefix.
    poll(u("#7##8#"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("7"));
    poll();
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("8"));
    EXPECT_TRUE(buffer().isEmpty());
}

TEST_F(ReaderTest, PollEntersOnlyForItsKindsOnTheEntryTab) {
    tillBar(u("old"));
    onTab(1);
    // On another tab the code is still taken and shown, but the row keeps its value.
    poll(u("#1#\r"));
    EXPECT_EQ(panel.shown_, u("#1#"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("old"));
    onTab(0);
    // The first kind has no reader entry and the second takes codes by keys only; in both cases
    // the poll empties the buffer without entering anything.
    for (TaskKindId id : {TaskKindId::WholesaleReturn, TaskKindId::AttendanceSheet}) {
        kind(id);
        poll(u("#2#\r"));
        EXPECT_EQ(panel.shown_, u("#2#"));
        EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("old"));
        EXPECT_TRUE(buffer().isEmpty());
    }
    EXPECT_TRUE(bar.checked.isEmpty());
}

TEST_F(ReaderTest, ARefusedCodeIsTakenBackAndAPurchaseKeepsItsQuantity) {
    tillBar(u("6900"));
    testsupport::session().workspace().propertyBar().values().setValue(cap("T51"), u("5"));
    bar.refused = {u("999")};
    poll(u("#999#\r"));
    EXPECT_EQ(bar.checked, QStringList{u("999")});
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("6900"));
    // The quantity comes back together with the barcode. A refused code that left 1 here would
    // change the line the user had typed.
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T51")), u("5"));
    // The refused code is used up as well, or each following tick would try it again.
    EXPECT_TRUE(buffer().isEmpty());

    // 购进制单 has no quantity row of its own: the quantity it shows stays.
    kind(TaskKindId::PurchaseDocument);
    setBarLines({{cap("T16"), QString()}, {cap("T52"), u("3")}});
    poll(u("#6901#\r"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T16")), u("6901"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(cap("T52")), u("3"));
}

TEST_F(ReaderTest, PollNeverRunsTwiceAtOnce) {
    tillBar();
    int inner = 0;
    struct Reentering : FakeBar {
        Reader* r = nullptr;
        int* inner = nullptr;
        void commitEditor() override {
            ++*inner;
            // The nested tick finds #2#\r still waiting. Were it allowed to run, it would commit a
            // second time and enter a code in the middle of the first one.
            r->Timer1_Timer();  // as if the timer fired while events were pumped
        }
    } reentering;
    reentering.r = nullptr;
    reentering.inner = &inner;
    reentering.codeCaption = cap("T16");
    Reader r(testsupport::session().workspace(), panel, reentering, port);
    // The bar and the reader need each other, so the pointer can be set only once the reader
    // exists, and before the first tick uses it.
    reentering.r = &r;
    port.waiting = u("#1#\r#2#\r");
    r.Timer1_Timer();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(buffer(), u("#2#\r"));
}

// ------------------------------------------------------------------ keyboard mode

class ReaderKeyTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        if (HasFatalFailure()) return;
        // The midpoint of 8:30 and 17:30 is 13:00; it decides whether a card clocks in or out. The
        // staff record below is tied to this shift by its name.
        data(u("Insert Into KaoQinShiShu (NameS,Start2,End2) Values('标准班',#8:30:00#,#17:30:00#)"));
        data(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('123','张三','标准班')"));
        // 14 December 2026 is a Monday: the midpoint is 13:00.
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 15, 0)); });
        kind(TaskKindId::AttendanceSheet);
        setBarLines({{cap("T211"), QString()}, {cap("T212"), QString()}, {cap("T20"), u("old")}, {cap("T210"), QString()}});
        bar.codeCaption = cap("T20");
    }
    void keys(const QList<int>& codes) {
        // The second argument has to be non-zero for the key to count; the last test passes 0 and
        // the buffer does not grow.
        for (int c : codes) reader->OnReaderKey(c, 1);
    }
    QString row(const char* code) { return testsupport::session().workspace().propertyBar().values().value(cap(code)); }
};

TEST_F(ReaderKeyTest, ACardCodeBecomesAClockLine) {
    // Keys 35, 49 and 50 are #, 1 and 2, so the buffer holds a begun code and the panel marks it
    // as incomplete.
    keys({35, 49, 50});
    EXPECT_EQ(panel.shown_, u("#12"));
    EXPECT_TRUE(panel.incomplete_);
    EXPECT_TRUE(reader->lastKeyInCode());
    keys({51, 35});
    EXPECT_TRUE(reader->lastKeyInCode());
    // In keyboard mode the finished code is shown without its marks, whereas the poll shows them.
    EXPECT_EQ(panel.shown_, u("123"));
    EXPECT_FALSE(panel.incomplete_);
    EXPECT_EQ(row("T211"), runtime::Date().displayText());
    EXPECT_EQ(row("T212"), u("9:15:00"));
    EXPECT_EQ(row("T20"), u("123"));
    EXPECT_EQ(row("T210"), u("上班"));
    // The line is added at once, although the completeness check of the fake answers no. The poll
    // instead adds a completed line only when the next code arrives.
    ASSERT_EQ(bar.adds.size(), 1);
    EXPECT_TRUE(bar.adds[0].contains(cap("T20") + u("=123")));
    EXPECT_TRUE(buffer().isEmpty());

    // After the midpoint the same card clocks out.
    testsupport::session().runtime().setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(17, 40, 0)); });
    keys({35, 49, 50, 51, 35});
    // 17:40 lies after 13:00, so the same card now gives the other direction.
    EXPECT_EQ(row("T210"), u("下班"));
    EXPECT_EQ(bar.adds.size(), 2);
}

TEST_F(ReaderKeyTest, ARefusedCardIsTakenBackWithoutALine) {
    bar.refused = {u("9")};
    keys({35, 57, 35});
    EXPECT_EQ(row("T20"), u("old"));
    // The direction row stays empty, so a refused card leaves no half-filled clock line behind.
    EXPECT_TRUE(row("T210").isEmpty());
    EXPECT_TRUE(bar.adds.isEmpty());
    EXPECT_TRUE(buffer().isEmpty());
}

TEST_F(ReaderKeyTest, BufferRulesByTabAndKind) {
    // On the entry tab a key that leaves no prefix empties the buffer and is no part of a code.
    keys({65, 66});
    EXPECT_TRUE(buffer().isEmpty());
    EXPECT_FALSE(reader->lastKeyInCode());
    keys({65, 35, 49});
    // The A before the prefix is dropped and only #1 remains.
    EXPECT_EQ(buffer(), u("#1"));

    // Another tab: text before the prefix is dropped, a complete code only stamps date and time.
    testsupport::session().workspace().propertyBar().readerBuffer.clear();
    onTab(1);
    keys({65, 35, 52, 35});
    EXPECT_FALSE(row("T212").isEmpty());
    EXPECT_EQ(row("T20"), u("old"));
    EXPECT_TRUE(bar.adds.isEmpty());
    EXPECT_TRUE(buffer().isEmpty());
    keys({66});
    // Without a prefix the B stays here, whereas on the entry tab the same key would have emptied
    // the buffer.
    EXPECT_EQ(buffer(), u("B"));

    // Outside the attendance sheet keys only lengthen the buffer; ignored codes add nothing.
    tillBar();
    testsupport::session().workspace().propertyBar().readerBuffer.clear();
    // The first three keys form a whole code, yet it is not entered, because a till takes codes
    // from the poll. 193 and 222 have no character and add nothing.
    keys({35, 49, 35, 188, 190, 192, 193, 222});
    reader->OnReaderKey(49, 0);
    EXPECT_EQ(buffer(), u("#1#'`~"));
    EXPECT_EQ(row("T16"), QString());
    EXPECT_FALSE(reader->lastKeyInCode());
}

}  // namespace
