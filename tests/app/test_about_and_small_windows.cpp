/*
 * Exercises the about box, the web browser, the tip of the day, the add-in dialog and the screen
 * capture window without a user at the keyboard. The tests call handlers such as Form_Load
 * directly or click the widgets that probe() exposes, then read back captions, texts and check
 * marks. Message boxes and file dialogs go through the ui() recorder, which must be given a file
 * answer before the click that asks for it. Pages and tip files are written into the test's
 * program folder first, and the tip dialog also depends on a stored start-up setting.
 */
#include "app/ui/about_box.h"
#include "app/ui/add_in_dialog.h"
#include "app/ui/browser_window.h"
#include "app/ui/screen_capture_window.h"
#include "app/ui/tip_dialog.h"
#include "platform/identity.h"
#include "platform/ui/screen_capture.h"
#include "platform/settings_store.h"
#include "tests/support/fresh_session.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

using SmallWindowsTest = ProgramFolderTest;

namespace {

// Replaces the file's whole content. ASSERT_TRUE needs a void function and leaves only this
// helper, so after a failed open the calling test runs on without the file. QFile creates no
// folders, so the target folder has to exist already.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// ---- about box

TEST_F(SmallWindowsTest, AboutBoxShowsTheProgramsIdentity) {
    biz::AboutBox box;
    EXPECT_EQ(box.windowTitle(), platform::identity::title() + QStringLiteral("关于"));
    EXPECT_EQ(box.probe().title->text(), platform::identity::title());
    EXPECT_EQ(box.probe().version->text(), QStringLiteral("版本 %1.%2.%3")
                                          .arg(platform::identity::versionMajor)
                                          .arg(platform::identity::versionMinor)
                                          .arg(platform::identity::versionRevision));
    EXPECT_EQ(box.probe().description->text(), platform::identity::legalNotice());
    EXPECT_TRUE(box.probe().notice->isReadOnly());
    EXPECT_FALSE(box.probe().notice->toPlainText().isEmpty());

    // The recorder must hold exactly this one message, so a second box raised by the same click
    // would fail the comparison.
    box.probe().sysInfo->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("此时系统信息不可用")});
    // Starts with a text in the out parameter to show that a failed lookup empties it instead of
    // leaving the old value behind.
    QString value = QStringLiteral("kept?");
    EXPECT_FALSE(biz::AboutBox::GetKeyValue(0, QStringLiteral("SOFTWARE"), QStringLiteral("PATH"), value));
    EXPECT_EQ(value, QString());
}

// ---- web browser

TEST_F(SmallWindowsTest, BrowserShowsLocalPagesAndNamesThemInItsCaption) {
    writeFile(path(QStringLiteral("Index.htm")), "<html><head><title>首页</title></head><body>你好</body></html>");
    writeFile(path(QStringLiteral("Dhtml/b.htm")), "<html><body>bee</body></html>");

    // Two choices of the menu item give two windows, each on the start address.
    QWidget owner;
    const biz::AppState& run = testsupport::session().data().state();
    // The page was written through path(), so the C: address has to lead to that same file for the
    // caption to read 首页.
    biz::BrowserWindow* first = biz::openBrowserWindow(run, &owner, QStringLiteral("file:///C:/Index.htm"));
    biz::BrowserWindow* second = biz::openBrowserWindow(run, &owner, QStringLiteral("file:///C:/Index.htm"));
    EXPECT_NE(first, second);
    for (biz::BrowserWindow* b : {first, second}) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->windowTitle(), QStringLiteral("首页"));
        EXPECT_EQ(b->probe().address->currentText(), QStringLiteral("file:///C:/Index.htm"));
        EXPECT_EQ(b->probe().address->count(), 1);
        EXPECT_TRUE(b->probe().page->toPlainText().contains(QStringLiteral("你好")));
    }

    // An address typed and Enter: the page's file name stands for a page without a title.
    first->probe().address->setEditText(QStringLiteral("Dhtml\\b.htm"));
    // Enter goes to the combo box's inner line edit, where typing in an editable combo arrives.
    // The address typed is relative and uses a backslash, so both have to be resolved before b.htm
    // can load.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(first->probe().address->lineEdit(), &enter);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("b.htm"));
    EXPECT_TRUE(first->probe().page->toPlainText().contains(QStringLiteral("bee")));
    // Running the timer's handler by hand replaces waiting for its timeout; after it the caption
    // must be the first page's again and the timer stopped.
    first->tbToolBar_ButtonClick(QStringLiteral("Back"));
    first->timTimer_Timer();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("首页"));
    EXPECT_FALSE(first->probe().busyTimer->isActive()) << "the busy watch stops once the page is there";

    // A page that is not there says so.
    first->Navigate(QStringLiteral("C:\\nowhere.htm"));
    EXPECT_TRUE(first->probe().page->toPlainText().contains(QStringLiteral("找不到该网页")));
    // This test does not write the navigation page itself, so the link is followed only where the
    // folder holds one. Emitting anchorClicked takes the place of a mouse click on the link.
    if (exists(QStringLiteral("Dhtml/Index.htm"))) {
        EXPECT_TRUE(first->probe().page->toPlainText().contains(QStringLiteral("打开导航页")));
        emit first->probe().page->anchorClicked(QUrl::fromLocalFile(path(QStringLiteral("Dhtml/Index.htm"))));
        EXPECT_EQ(first->windowTitle(), QStringLiteral("导航"));
    }

    // No starting address: no page, an empty address box.
    biz::BrowserWindow* empty = biz::openBrowserWindow(run, &owner, QString());
    EXPECT_TRUE(empty->probe().page->toPlainText().isEmpty());
    EXPECT_TRUE(empty->probe().address->currentText().isEmpty());
    EXPECT_FALSE(empty->probe().toolBar->findChild<QAction*>(QStringLiteral("Search"))->isEnabled());
}

// ---- tip of the day

class TipTest : public ProgramFolderTest {
protected:
    void setShown(const QString& value) {
        platform::SaveSetting(platform::identity::programFileName(), biz::kTipSection, biz::kTipStartupKey, value);
    }
    QString shownSetting() {
        return platform::GetSetting(platform::identity::programFileName(), biz::kTipSection, biz::kTipStartupKey,
                                    QStringLiteral("<none>"));
    }
};

// The dialog is shown before Form_Load runs, so the visibility check proves that loading closed it
// and not merely that it was never opened.
TEST_F(TipTest, SettingZeroClosesTheDialogAsItLoads) {
    setShown(QStringLiteral("0"));
    biz::TipDialog tip;
    tip.tipFolder = folder();
    tip.show();
    EXPECT_FALSE(tip.Form_Load());
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipTest, TipsComeFromTheFileOrTheDialogSaysHowToMakeOne) {
    struct Case {
        const char* name;
        // nullopt means no file at all, while an empty QByteArray gives a file of zero bytes; the
        // first shows the instructions, the second a blank tip.
        std::optional<QByteArray> file;
        QString shown;  // the tip text after load and after "下一个"
    } cases[] = {
        {"no file", std::nullopt, "TIPOFDAY.TXT 文件未找到？\n\n使用记事本，创建一个名为 TIPOFDAY.TXT 的文本文件，其中每行一个技巧。 然后，放在应用程序所在目录下。"},
        {"empty file", QByteArray(), ""},
        {"one line", QByteArray("双击任务条中的任务即可继续。\n"), "双击任务条中的任务即可继续。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote, otherwise "no file" could find a leftover.
        // Form_Load returns true below only while the stored start-up setting is not 0.
        QFile::remove(path(QStringLiteral("TIPOFDAY.TXT")));
        if (c.file) writeFile(path(QStringLiteral("TIPOFDAY.TXT")), *c.file);
        biz::TipDialog tip;
        tip.tipFolder = folder();
        EXPECT_TRUE(tip.Form_Load());
        EXPECT_TRUE(tip.probe().showAtStartup->isChecked());
        EXPECT_EQ(tip.probe().tipText->text(), c.shown);
        // With at most one tip to pick from, repeated clicks must leave the text as it is.
        for (int i = 0; i < 5; ++i) {
            tip.probe().nextTip->click();
            EXPECT_EQ(tip.probe().tipText->text(), c.shown);
        }
    }
}

// The blank middle line counts as a tip, but the final line break adds no fourth. currentTip()
// counts from 1, so tip 3 is tips().at(2); the ASSERT bounds stop the test before an index outside
// the list is used. If the three are equally likely, 200 draws practically cannot miss one.
TEST_F(TipTest, EveryLineIsATipAndEachIsPicked) {
    writeFile(path(QStringLiteral("TIPOFDAY.TXT")), "一\n\n三\n");
    biz::TipDialog tip;
    EXPECT_FALSE(tip.LoadTips(QString()));
    EXPECT_FALSE(tip.LoadTips(path(QStringLiteral("missing.txt"))));
    ASSERT_TRUE(tip.LoadTips(path(QStringLiteral("TIPOFDAY.TXT"))));
    EXPECT_EQ(tip.tips(), (QStringList{"一", "", "三"}));
    QSet<int> picked;
    for (int i = 0; i < 200; ++i) {
        tip.cmdNextTip_Click();
        ASSERT_GE(tip.currentTip(), 1);
        ASSERT_LE(tip.currentTip(), 3);
        picked.insert(tip.currentTip());
        EXPECT_EQ(tip.probe().tipText->text(), tip.tips().at(tip.currentTip() - 1));
    }
    EXPECT_EQ(picked.size(), 3);

    // Ticks the box first so that the clicks start from a known state: the first unticks it and
    // stores 0, the second ticks it and stores 1.
    tip.probe().showAtStartup->setChecked(true);
    tip.probe().showAtStartup->click();
    EXPECT_EQ(shownSetting(), QStringLiteral("0"));
    tip.probe().showAtStartup->click();
    EXPECT_EQ(shownSetting(), QStringLiteral("1"));
}

TEST_F(SmallWindowsTest, AddInSaysWhereItWorks) {
    biz::AddInDialog addIn;
    EXPECT_EQ(addIn.windowTitle(), QStringLiteral("MyAddin"));
    addIn.probe().cancel->click();
    EXPECT_TRUE(ui().messages().isEmpty());
    addIn.probe().ok->click();
    // OK was already pressed once without a host, which leaves the name blank. Messages
    // accumulate, so the final check covers both presses, and Cancel must have added none.
    QObject host;
    host.setObjectName(QStringLiteral("宿主"));
    addIn.host = &host;
    addIn.probe().ok->click();
    EXPECT_EQ(ui().messageTexts(), (QStringList{"外接程序工作在：", "外接程序工作在：宿主"}));
}

// ---- capture window

TEST_F(SmallWindowsTest, CaptureWindowModesAndSavingABitmap) {
    biz::ScreenCaptureWindow* capture = biz::screenCaptureWindow(testsupport::session());
    EXPECT_EQ(biz::screenCaptureWindow(testsupport::session()), capture) << "loaded once, then reused";
    EXPECT_FALSE(capture->isVisible());
    EXPECT_EQ(capture->windowTitle(), QStringLiteral("屏幕抓取程序"));
    EXPECT_TRUE(capture->probe().activeWindowItem->isChecked());
    EXPECT_FALSE(capture->probe().screenItem->isChecked());
    capture->probe().screenItem->trigger();
    EXPECT_TRUE(capture->probe().screenItem->isChecked());
    EXPECT_FALSE(capture->probe().activeWindowItem->isChecked());
    capture->probe().screenItem->trigger();  // ticking the ticked one keeps exactly one ticked
    EXPECT_TRUE(capture->probe().screenItem->isChecked());
    capture->probe().activeWindowItem->trigger();
    EXPECT_TRUE(capture->probe().activeWindowItem->isChecked());
    EXPECT_FALSE(capture->probe().screenItem->isChecked());

    // The picture of a window of the program, when the platform can read the screen.
    QWidget shown;
    shown.resize(120, 80);
    shown.show();
    shown.activateWindow();
    // Lets the show and activation events be handled before the capture, which runs with the
    // active window item ticked.
    QApplication::processEvents();
    QLabel target;
    capture->Capture(&target);
    // An empty pixmap is accepted where the screen cannot be read. Sizes are compared in
    // device-independent units: at a pixel ratio of 2, a picture of 240 x 160 pixels needs a label
    // of 120 x 80.
    if (!target.pixmap().isNull()) { EXPECT_EQ(target.size(), target.pixmap().deviceIndependentSize().toSize()); }

    // A picture of known size replaces whatever was captured, so saving is tested even where the
    // screen cannot be read.
    QPixmap picture(40, 30);
    picture.fill(Qt::red);
    capture->probe().picture->setPixmap(picture);
    ui().cancelFile();
    EXPECT_FALSE(capture->mSaveFile_Click());
    ui().answerFile(scratch() + QStringLiteral("shot.bmp"));
    EXPECT_TRUE(capture->mSaveFile_Click());
    EXPECT_EQ(ui().fileDialogs().last().title, QStringLiteral("存储文件"));
    QFile file(scratch() + QStringLiteral("shot.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // BMP files begin with the bytes BM, so this checks the format written and not just the file
    // name; reading the image back at 40 x 30 checks the content.
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    file.close();
    EXPECT_EQ(QImage(scratch() + QStringLiteral("shot.bmp")).size(), QSize(40, 30));

    capture->ICapICap_Click();
    EXPECT_TRUE(capture->isVisible());
    capture->showMinimized();
    // The window state change has to be processed before the window can react to it by hiding.
    QApplication::processEvents();
    EXPECT_FALSE(capture->isVisible()) << "a minimised capture window hides itself";
    // The session hands out the same window until it is unloaded, so this keeps its picture and
    // ticks from reaching a later caller.
    biz::unloadScreenCaptureWindow(testsupport::session());
}
