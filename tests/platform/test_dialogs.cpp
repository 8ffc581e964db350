// The production services on real widgets (offscreen): message and input boxes answered by
// pressing their buttons and keys, the pointer, and screen capture.

#include "platform/platform.h"
#include "platform/ui/production_services.h"
#include "platform/ui/screen_capture.h"
#include "tests/support/input_events.h"
#include "tests/support/next_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace platform;
using testsupport::OnNextDialog;

namespace {

// The match is exact, mnemonic included: "否(&N)" is found, "否" is not. Null lets a handler skip
// the click.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}

// The styles are sums of a button set, an icon and further flags, and each row checks the parts
// together. In the fourth row vbYesNoCancel gives three buttons, vbExclamation the warning icon,
// and pressing "否(&N)" must return vbNo. The texts are compared as a list, so the order of the
// buttons counts too. The row with vbSystemModal shows that this flag changes neither buttons nor
// icon.
TEST(ProductionDialogs, MessageBoxButtonsGiveTheOriginalAnswers) {
    struct Case { int style; QStringList texts; QString press; int expected; QMessageBox::Icon icon; };
    const Case cases[] = {
        {vbOKOnly, {"确定"}, "确定", vbOK, QMessageBox::NoIcon},
        {vbOKCancel + vbQuestion, {"确定", "取消"}, "取消", vbCancel, QMessageBox::Question},
        {vbAbortRetryIgnore + vbCritical, {"终止(&A)", "重试(&R)", "忽略(&I)"}, "忽略(&I)", vbIgnore,
         QMessageBox::Critical},
        {vbYesNoCancel + vbExclamation, {"是(&Y)", "否(&N)", "取消"}, "否(&N)", vbNo, QMessageBox::Warning},
        {vbYesNo + vbInformation + vbSystemModal, {"是(&Y)", "否(&N)"}, "是(&Y)", vbYes,
         QMessageBox::Information},
        {vbRetryCancel, {"重试(&R)", "取消"}, "重试(&R)", vbRetry, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        QStringList shownTexts;
        QString shownTitle, shownText;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        // The handler must be in place before `MsgBox`, which does not return until the box is
        // answered. What it sees is copied to locals, because the box is not available to the
        // checks afterwards.
        OnNextDialog<QMessageBox> onBox([&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) shownTexts << b->text();
            shownTitle = box->windowTitle();
            shownText = box->text();
            shownIcon = box->icon();
            format = box->textFormat();
            if (QAbstractButton* b = buttonWithText(box, c.press)) b->click();
        });
        // The text carries markup on purpose: it must come back with its tags and in plain text
        // format, so that a message containing "<" is shown as written.
        const int answer = MsgBox(QStringLiteral("<b>单据</b>已经存在。"), c.style, QStringLiteral("提示"));
        SCOPED_TRACE(c.style);
        EXPECT_FALSE(onBox.forcedClose());
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(shownTexts, c.texts);
        EXPECT_EQ(shownTitle, QStringLiteral("提示"));
        EXPECT_EQ(shownText, QStringLiteral("<b>单据</b>已经存在。"));
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shownIcon, c.icon);
    }
}

// Enter follows the default button flag: with vbYesNo and vbDefaultButton2 the second button, No,
// is taken, and without a flag the first, as in the vbOKCancel row. Esc gives vbCancel where there
// is a Cancel button; a box with OK alone gives vbOK.
TEST(ProductionDialogs, EnterTakesTheDefaultButtonAndEscTheCancelOne) {
    struct Case { int style; int key; int expected; };
    const Case cases[] = {
        {vbYesNo + vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbYesNoCancel + vbDefaultButton3, Qt::Key_Return, vbCancel},
        {vbOKCancel, Qt::Key_Return, vbOK},
        {vbYesNoCancel, Qt::Key_Escape, vbCancel},
        {vbOKOnly, Qt::Key_Escape, vbOK},
    };
    for (const Case& c : cases) {
        OnNextDialog<QMessageBox> onBox([&](QMessageBox* box) { testsupport::sendKeyPress(box, c.key); });
        EXPECT_EQ(MsgBox(QStringLiteral("确认吗？"), c.style), c.expected) << c.style;
        EXPECT_FALSE(onBox.forcedClose());
    }
}

TEST(ProductionDialogs, EscDoesNotCloseABoxWithoutCancel) {
    for (int style : {int(vbYesNo), int(vbAbortRetryIgnore)}) {
        bool stillOpen = false;
        OnNextDialog<QMessageBox> onBox([&](QMessageBox* box) {
            // Both ways of dismissing the box are tried, the key and the window's close, before
            // its visibility is read. The click at the end is what ends the box and lets `MsgBox`
            // return.
            testsupport::sendKeyPress(box, Qt::Key_Escape);
            box->close();
            stillOpen = box->isVisible();
            box->buttons().last()->click();
        });
        const int answer = MsgBox(QStringLiteral("继续吗？"), style);
        EXPECT_TRUE(stillOpen) << style;
        // The last button must give the last answer, so `msgBoxAnswers` has to list its answers in
        // the order of the buttons. For vbYesNo that pair is "否(&N)" and vbNo.
        EXPECT_EQ(answer, msgBoxAnswers(style).last());
    }
}

TEST(ProductionDialogs, InputBoxReturnsTheTextOrNothingWhenCancelled) {
    {
        QString label, title;
        OnNextDialog<QInputDialog> onInput([&](QInputDialog* d) {
            label = d->labelText();
            title = d->windowTitle();
            d->setTextValue(QStringLiteral("十二"));
            d->accept();
        });
        // `ok` starts as the opposite of what is expected, here and in the cancelled half below,
        // so a call that never wrote it would fail.
        bool ok = false;
        EXPECT_EQ(InputBox(QStringLiteral("请输入数量"), QStringLiteral("移库"), "1", &ok), QStringLiteral("十二"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(label, QStringLiteral("请输入数量"));
        EXPECT_EQ(title, QStringLiteral("移库"));
    }
    {
        QString shownDefault;
        OnNextDialog<QInputDialog> onInput([&](QInputDialog* d) {
            shownDefault = d->textValue();
            d->reject();
        });
        bool ok = true;
        // Cancelling gives an empty text and not the default "1", although the box was showing it.
        // `QString` compares null and empty as equal, so `ok` is what tells a cancel from an
        // accepted empty text.
        EXPECT_EQ(InputBox(QStringLiteral("请输入数量"), QString(), "1", &ok), QString());
        EXPECT_FALSE(ok);
        EXPECT_EQ(shownDefault, QStringLiteral("1"));
    }
}

// The printer set-up: the platform's print dialog in its set-up form on the program's one
// printer (no range of pages, no copies; its button takes the choice and prints nothing).
TEST(ProductionDialogs, PrinterSetUpIsTheSetUpFormOfThePrintDialog) {
    QTemporaryDir temp;
    const QString pdf = temp.filePath(QStringLiteral("setup.pdf"));
    const struct {
        // The order matters: the accepted round comes last, and its choice is the one looked at
        // after the loop.
        const char* what;
        bool accept;
    } cases[] = {{"cancelled", false}, {"accepted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString title, okText;
        // Both start true, so the checks for false hold only if the handler has read the options
        // from the dialog.
        bool range = true, copies = true;
        OnNextDialog<QPrintDialog> onDialog([&](QPrintDialog* dialog) {
            title = dialog->windowTitle();
            range = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            copies = dialog->testOption(QAbstractPrintDialog::PrintCollateCopies);
            // If the button box or its OK button is not found, `okText` stays empty and the
            // comparison below fails without a null pointer being used.
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) okText = ok->text();
            if (!c.accept) {
                dialog->reject();
                return;
            }
            // The file as the user types it into the dialog's output file box.
            if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(pdf);
            dialog->accept();
        });
        EXPECT_EQ(PrintSetup(), c.accept);
        EXPECT_TRUE(onDialog.acted());
        EXPECT_EQ(title, QStringLiteral("打印设置"));
        EXPECT_EQ(okText, QStringLiteral("确定"));
        EXPECT_FALSE(range);
        EXPECT_FALSE(copies);
    }
    // What was chosen is the printer the program prints on.
    QPagedPaintDevice* printer = PagePrinter();
    ASSERT_NE(printer, nullptr);
    // `PagePrinter` returns the general paint device type, and the output file name belongs to
    // `QPrinter`, hence the cast. It relies on the program's printer being a `QPrinter`.
    EXPECT_EQ(static_cast<QPrinter*>(printer)->outputFileName(), pdf);
}

TEST(ProductionDialogs, PointerIsSetAndRestored) {
    struct Case { Pointer p; Qt::CursorShape shape; };
    for (const Case& c : {Case{Pointer::Busy, Qt::WaitCursor}, Case{Pointer::ArrowBusy, Qt::BusyCursor},
                          Case{Pointer::IBeam, Qt::IBeamCursor}}) {
        SetPointer(c.p);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), c.shape);
    }
    // Three pointers were set one after the other without a restore between them. A single Default
    // must leave no override cursor at all, so settings may not pile up on Qt's cursor stack.
    SetPointer(Pointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScreenCapture, WindowPictureIsSavedAsABitmap) {
    QWidget window;
    // The window has no contents, so its palette fill alone decides the colour that the saved
    // picture is checked for.
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::red);
    window.setPalette(pal);
    window.resize(120, 80);
    window.show();
    // Lets the window be shown and painted before its picture is taken.
    QApplication::processEvents();

    const QPixmap picture = captureWindow(&window);
    ASSERT_FALSE(picture.isNull());
    QTemporaryDir temp;
    const QString file = temp.filePath("snap.bmp");
    ASSERT_TRUE(saveBitmap(picture, file));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "BM" is the signature that opens a bitmap file, so this checks the format written and not
    // just the file's extension.
    EXPECT_EQ(f.read(2), QByteArray("BM"));
    f.close();
    const QImage back(file);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), picture.size());
    // The middle pixel lies away from the edges, and a bitmap keeps colours without loss, so the
    // red can be compared exactly.
    EXPECT_EQ(back.pixelColor(back.width() / 2, back.height() / 2), QColor(Qt::red));

    EXPECT_FALSE(captureScreen().isNull());
    // A folder that does not exist is not created, and an empty picture is not written: both are
    // reported by false.
    EXPECT_FALSE(saveBitmap(picture, temp.filePath("no/such/folder/x.bmp")));
    EXPECT_FALSE(saveBitmap(QPixmap(), temp.filePath("empty.bmp")));
}

}  // namespace
