// The scripted platform and the program-folder fixture that every test folder builds on.

#include "tests/support/fresh_session.h"
#include "tests/support/program_fixture.h"

#include "data/app_state.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace platform;

namespace {

// Exercises the scripted services that stand in for the user. A test queues answers on ui(), calls
// free functions such as MsgBox, InputBox or PrintSetup, and then reads back what ui() recorded.
// Answers are taken in call order; once a queue is empty, a fallback or the WhenUnscripted policy
// decides. Ending the program arrives as a ProgramEnded exception, so a test can go on and inspect
// the state afterwards. The remaining tests cover the helpers for message box styles and file
// filters, the program folder and the tree copy.
class ScriptedPlatformTest : public ProgramFolderTest {};

TEST_F(ScriptedPlatformTest, MessageBoxTakesTheScriptedAnswerAndIsRecorded) {
    // First in, first out: vbNo goes to the first box and vbCancel to the second, whatever default
    // button the style names.
    ui().answers({vbNo, vbCancel});
    EXPECT_EQ(MsgBox(QStringLiteral("确认删除吗？"), vbYesNoCancel + vbQuestion + vbDefaultButton2,
                     QStringLiteral("单据维护")),
              vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("确认退出系统吗？"), vbOKCancel), vbCancel);

    ASSERT_EQ(ui().messages().size(), 2);
    const ShownMessage first = ui().messages().first();
    EXPECT_EQ(first.text, QStringLiteral("确认删除吗？"));
    EXPECT_EQ(first.title, QStringLiteral("单据维护"));
    EXPECT_EQ(first.buttons, vbYesNoCancel + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(first.answer, vbNo);
    // No title: the program's title, as the original boxes had.
    EXPECT_EQ(ui().lastMessage().title, identity::title());
    EXPECT_EQ(ui().lastMessage().answer, vbCancel);
    // Zero left shows that each box used up exactly one answer.
    EXPECT_EQ(ui().pendingAnswers(), 0);
}

TEST_F(ScriptedPlatformTest, UnscriptedMessageBoxAnswersByPolicy) {
    struct Case { ScriptedServices::WhenUnscripted mode; int style; int expected; };
    // The same style separates the two modes: vbYesNo + vbDefaultButton2 gives vbYes under
    // FirstButton and vbNo under DefaultButton. In the last case a third button is asked of a set
    // of two, so the first one, vbRetry, answers.
    const Case cases[] = {
        {ScriptedServices::WhenUnscripted::FirstButton, vbOKOnly, vbOK},
        {ScriptedServices::WhenUnscripted::FirstButton, vbYesNo + vbDefaultButton2, vbYes},
        {ScriptedServices::WhenUnscripted::FirstButton, vbAbortRetryIgnore, vbAbort},
        {ScriptedServices::WhenUnscripted::DefaultButton, vbYesNo + vbDefaultButton2, vbNo},
        {ScriptedServices::WhenUnscripted::DefaultButton, vbYesNoCancel + vbDefaultButton3, vbCancel},
        {ScriptedServices::WhenUnscripted::DefaultButton, vbRetryCancel + vbDefaultButton3, vbRetry},
    };
    for (const Case& c : cases) {
        ui().setWhenUnscripted(c.mode);
        EXPECT_EQ(MsgBox(QStringLiteral("x"), c.style), c.expected) << "style " << c.style;
    }
    // The box is recorded before the refusal is thrown, so lastMessage still names the one that
    // had no script.
    ui().setWhenUnscripted(ScriptedServices::WhenUnscripted::Refuse);
    EXPECT_THROW(MsgBox(QStringLiteral("没有脚本")), ScriptError);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("没有脚本"));
}

TEST_F(ScriptedPlatformTest, AnswerThatTheButtonsCannotGiveIsAScriptError) {
    // An OK/Cancel box offers vbOK and vbCancel, so a queued vbYes is a mistake in the script and
    // must not reach the calling code as an answer.
    ui().answer(vbYes);
    EXPECT_THROW(MsgBox(QStringLiteral("确定?"), vbOKCancel), ScriptError);
}

TEST_F(ScriptedPlatformTest, EndProgramIsObservedWithItsCode) {
    // No answer is queued for this box, so it is answered by the policy in force from the start,
    // and control goes on to EndProgram.
    auto failingStep = [] {
        MsgBox(QStringLiteral("打开Only.mdb时发生异常错误，导致退出应用程序。"));
        EndProgram(3);
    };
    try {
        failingStep();
        // Reached only if EndProgram comes back, which callers rely on it not doing.
        FAIL() << "EndProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code(), 3);
    }
    EXPECT_TRUE(ui().ended());
    EXPECT_EQ(ui().endCodes(), QList<int>{3});
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("打开Only.mdb时发生异常错误，导致退出应用程序。"));
}

TEST_F(ScriptedPlatformTest, EndHandlersRunLastFirstOnceAndSurviveAFailingOne) {
    QStringList ran;
    addEndHandler([&] { ran << "lock"; });
    // The name is added before the throw, so the list shows that this handler started, and "lock"
    // after it shows that the failure did not stop the rest.
    addEndHandler([&] { ran << "databases"; throw std::runtime_error("close failed"); });
    addEndHandler([&] { ran << "log"; });
    // Has the scripted end run the registered handlers, which the order check below depends on.
    ui().setRunEndHandlers(true);
    EXPECT_THROW(EndProgram(), ProgramEnded);
    EXPECT_EQ(ran, (QStringList{"log", "databases", "lock"}));
    // Ending again finds nothing left to run.
    EXPECT_THROW(EndProgram(), ProgramEnded);
    EXPECT_EQ(ran.size(), 3);
}

TEST_F(ScriptedPlatformTest, EndHandlerThatEndsTheProgramAgainDoesNotLoop) {
    int runs = 0;
    // The handler is already taken off the list when it runs, so the nested EndProgram finds
    // nothing to call again.
    addEndHandler([&] { ++runs; EndProgram(1); });
    ui().setRunEndHandlers(true);
    EXPECT_THROW(EndProgram(2), ProgramEnded);
    EXPECT_EQ(runs, 1);
    // The outer code 2 comes first because it is recorded before the handlers run; the nested end
    // then adds 1.
    EXPECT_EQ(ui().endCodes(), (QList<int>{2, 1}));
}

TEST_F(ScriptedPlatformTest, InputBoxesAndFileDialogsTakeAnswersInOrder) {
    // Two answers are queued for three boxes, so the last call shows the fallback.
    ui().answerInput(QStringLiteral("十二"));
    ui().cancelInput();
    bool ok = false;
    EXPECT_EQ(InputBox(QStringLiteral("数量"), QString(), QStringLiteral("1"), &ok), QStringLiteral("十二"));
    EXPECT_TRUE(ok);
    // A cancel returns an empty string and not the default "1"; ok is what reports the cancel.
    EXPECT_EQ(InputBox(QStringLiteral("数量"), QString(), QStringLiteral("1"), &ok), QString());
    EXPECT_FALSE(ok);
    // Unscripted: OK with the default text.
    EXPECT_EQ(InputBox(QStringLiteral("数量"), QStringLiteral("移库"), QStringLiteral("1"), &ok), QStringLiteral("1"));
    EXPECT_TRUE(ok);
    ASSERT_EQ(ui().inputs().size(), 3);
    // An empty title was passed, and the record holds the program's title that replaced it.
    EXPECT_EQ(ui().inputs()[0].title, identity::title());
    EXPECT_EQ(ui().inputs()[2].title, QStringLiteral("移库"));

    ui().answerFile(QStringLiteral("/tmp/a.bmp"));
    // File dialogs fall back differently from input boxes: with nothing queued they count as
    // cancelled, so the second OpenFileName below also returns an empty name.
    ui().cancelFile();
    EXPECT_EQ(SaveFileName(QStringLiteral("存储文件"), QString(), QStringLiteral("位图(*.bmp)")),
              QStringLiteral("/tmp/a.bmp"));
    EXPECT_EQ(OpenFileName(QStringLiteral("打开")), QString());
    EXPECT_EQ(OpenFileName(QStringLiteral("打开")), QString());  // unscripted: cancelled
    ASSERT_EQ(ui().fileDialogs().size(), 3);
    EXPECT_TRUE(ui().fileDialogs()[0].save);
    EXPECT_EQ(ui().fileDialogs()[0].filter, QStringLiteral("位图(*.bmp)"));
    EXPECT_FALSE(ui().fileDialogs()[1].save);
}

TEST_F(ScriptedPlatformTest, PrinterSetUpIsScriptedAndDecidesThePrinter) {
    // No printer installed on the scripted machine: nothing to print on.
    EXPECT_EQ(PagePrinter(), nullptr);
    const QString pdf = scratch() + QStringLiteral("page.pdf");
    // Three answers for the three PrintSetup calls below: the cancel leaves no printer, the PDF
    // answer creates one on Letter paper, and the plain accept keeps it.
    ui().cancelPrintSetup();
    ui().answerPrintSetupToPdf(pdf, QPageSize::Letter);
    ui().acceptPrintSetup();
    EXPECT_FALSE(PrintSetup());
    EXPECT_EQ(PagePrinter(), nullptr);
    EXPECT_TRUE(PrintSetup());
    ASSERT_NE(PagePrinter(), nullptr);
    EXPECT_EQ(PagePrinter()->pageLayout().pageSize().id(), QPageSize::Letter);
    // Accepted as it is, the printer keeps the file and the paper.
    EXPECT_TRUE(PrintSetup());
    EXPECT_EQ(PagePrinter()->pageLayout().pageSize().id(), QPageSize::Letter);
    ASSERT_EQ(ui().printSetups().size(), 3);
    EXPECT_FALSE(ui().printSetups()[0].accepted);
    EXPECT_EQ(ui().printSetups()[1].pdfFile, pdf);
    // The plain accept was given no file, so the path recorded here is carried over from the
    // set-up before it.
    EXPECT_EQ(ui().printSetups()[2].pdfFile, pdf);

    // What is drawn on it lands in the file.
    QPainter painter;
    ASSERT_TRUE(painter.begin(PagePrinter()));
    painter.drawText(100, 100, QStringLiteral("x"));
    // end() finishes the output, so the file size is checked after it.
    EXPECT_TRUE(painter.end());
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // The queue is empty by now, so the policy decides, and Refuse applies to the printer set-up
    // as well as to message boxes.
    ui().setWhenUnscripted(ScriptedServices::WhenUnscripted::Refuse);
    EXPECT_THROW(PrintSetup(), ScriptError);
}

TEST_F(ScriptedPlatformTest, BeepsPointerAndEventsAreRecorded) {
    Beep();
    Beep();
    SetPointer(Pointer::ArrowBusy);
    SetPointer(Pointer::Default);
    DoEvents();
    EXPECT_EQ(ui().beeps(), 2);
    EXPECT_EQ(ui().pointer(), Pointer::Default);
    // The history keeps each pointer in the order it was set, while pointer() gives the latest.
    EXPECT_EQ(ui().pointerHistory(), (QList<Pointer>{Pointer::ArrowBusy, Pointer::Default}));
    EXPECT_EQ(ui().doEventsCalls(), 1);
}

TEST(MsgBoxStyle, ButtonSetsDefaultsAndEscape) {
    // answers are in button order, and defaultAnswer is picked from them by position: vbOKCancel +
    // vbDefaultButton2 takes the second of OK and Cancel, so vbCancel. escape is 0 where the set
    // has neither a Cancel nor a lone OK. The icon and modality flags must not change any of the
    // three.
    struct Case { int style; QList<int> answers; int defaultAnswer; int escape; };
    const Case cases[] = {
        {vbOKOnly + vbCritical, {vbOK}, vbOK, vbOK},
        {vbOKCancel + vbDefaultButton2, {vbOK, vbCancel}, vbCancel, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, 0},
        {vbYesNoCancel + vbExclamation + vbSystemModal, {vbYes, vbNo, vbCancel}, vbYes, vbCancel},
        {vbYesNo + vbDefaultButton2 + vbInformation, {vbYes, vbNo}, vbNo, 0},
        {vbRetryCancel, {vbRetry, vbCancel}, vbRetry, vbCancel},
        // A default button beyond the set falls back to the first.
        {vbOKOnly + vbDefaultButton3, {vbOK}, vbOK, vbOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msgBoxAnswers(c.style), c.answers) << c.style;
        EXPECT_EQ(msgBoxDefaultAnswer(c.style), c.defaultAnswer) << c.style;
        EXPECT_EQ(msgBoxEscapeAnswer(c.style), c.escape) << c.style;
    }
}

TEST(FileFilter, OriginalFiltersBecomeQtFilters) {
    // piped alternates label and pattern, separated by bars. Pairs are joined by ";;" and the
    // semicolons inside a pattern become spaces, so "*.mdb;*.mda" turns into "(*.mdb *.mda)". A
    // label that already ends in its pattern, such as "位图(*.bmp)", does not get it twice.
    struct Case { const char* piped; const char* qt; };
    const Case cases[] = {
        {"位图(*.bmp)|*.bmp", "位图(*.bmp)"},
        {"数据库|*.mdb;*.mda|所有文件|*.*", "数据库 (*.mdb *.mda);;所有文件 (*.*)"},
        {"Excel(*.xls)|*.xls|文本(*.txt)|*.txt", "Excel(*.xls);;文本(*.txt)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.piped)), QString::fromUtf8(c.qt)) << c.piped;
}

TEST_F(ScriptedPlatformTest, FixtureGivesAFreshProgramFolderAndIsolatedSettings) {
    EXPECT_EQ(testsupport::session().data().state().programFolder, folder());
    // Names are appended straight to the folder, so it has to end with a slash.
    EXPECT_TRUE(folder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    // A path written with backslashes and a leading dot resolves to a slash path inside the
    // folder.
    EXPECT_EQ(path(QStringLiteral(".\\Dhtml\\Index.htm")), folder() + QStringLiteral("Dhtml/Index.htm"));
    // The free functions go through services(), so it must be the same object that the tests
    // script through ui().
    EXPECT_EQ(&services(), static_cast<Services*>(&ui()));
    EXPECT_EQ(settingsFile(), settingsPath());
    EXPECT_FALSE(settingsPath().startsWith(folder()));

    const QString shipped = shippedDir();
    // Without a shipped folder there is nothing to compare, and the check is skipped.
    if (!shipped.isEmpty()) {
        for (const QString& name : QDir(shipped).entryList(QDir::Files))
            EXPECT_TRUE(exists(name)) << name.toStdString();
    }
}

TEST(ProgramFolderCopy, CopiesNestedFoldersAndMakesCopiesWritable) {
    QTemporaryDir temp;
    // The target folder is not made here, so copyTree has to create it along with the nested ones.
    const QString from = temp.filePath("from"), to = temp.filePath("to");
    ASSERT_TRUE(QDir().mkpath(from + "/Dhtml/images"));
    for (const QString& name : {QStringLiteral("/SysNC.mdb"), QStringLiteral("/Dhtml/Index.htm"),
                                QStringLiteral("/Dhtml/images/a.gif")}) {
        QFile f(from + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // Leaves the source read-only. A plain file copy carries permissions over, so copyTree has
        // to add write permission itself for the copy to be writable.
        QFile::setPermissions(from + name, QFileDevice::ReadOwner);
    }
    EXPECT_TRUE(testsupport::copyTree(from, to));
    EXPECT_TRUE(QFileInfo(to + "/Dhtml/images/a.gif").isWritable());
    EXPECT_TRUE(QFileInfo::exists(to + "/Dhtml/Index.htm"));
    EXPECT_TRUE(QFileInfo::exists(to + "/SysNC.mdb"));
}

}  // namespace
