// The print settings windows as the user works them, each a view over its model: the report
// settings' lists and buttons reach the printed-field rows (OK saves, cancel does not), the
// receipt settings' list buttons (tooltips 添加, 删除, 上移, 下移) and boxes reach the receipt
// layout rows when the dialog closes; and the text report window: one-level undo that a second
// undo reverts, the selection or the whole text printed through the real printer dialog, nothing
// when the dialog is cancelled.

#include "tests/printing/print_document_fixture.h"

#include "platform/platform.h"
#include "printing/ui/text_report_window.h"
#include "printing/ui/print_settings_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {

QStringList itemsOf(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Picks an entry as a user would. setCurrentIndex alone doesn't emit activated, which Qt keeps for
// user choices, so the signal is emitted by hand. A missing text gives index -1, and the assertion
// then leaves this helper before the signal goes out; the calling test runs on.
void choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    ASSERT_GE(box->currentIndex(), 0) << text.toStdString();
    emit box->activated(box->currentIndex());
}

// The user's answer to the next modal printer dialog.
void answerPrintDialog(bool accept) {
    // Has to be called before the code that opens the dialog, because that call blocks until the
    // dialog closes. The timer keeps firing inside the dialog's own event loop, looks every 20 ms
    // for an active printer dialog, and answers the first one it finds.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, accept] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Stopped before the answer is given, so one call answers one dialog. The timer has no
        // parent and deletes itself.
        timer->stop();
        timer->deleteLater();
        if (accept) dialog->accept();
        else dialog->reject();
    });
    timer->start();
}

// Reads all pages at once. If the tool can't run, the result is empty and a check for expected
// text fails.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintWindows : public PrintDocumentTest {
protected:
    QStringList row(const QString& section, const QString& name) {
        const QList<QStringList> rows =
            queryRows(sysDb(), QStringLiteral("Select Shape, Shape1, Shape2 From SysInIs Where Index = '%1' And Name = '%2'")
                                   .arg(section, name));
        return rows.isEmpty() ? QStringList{QStringLiteral("<none>")} : rows.first();
    }
    static QString caption(const char* code) {
        return biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(code));
    }
    const QString order = QStringLiteral("销售订单");
};

TEST_F(PrintWindows, TheReportSettingsSaveOnOkOnly) {
    const QString defaults = QStringLiteral("T5,T10,T17,T99,T53,T19,T303,T73");
    // An update, so it needs the row to exist already. With Shape1 and Shape2 null, the dialog
    // starts from the eight codes in Shape: all chosen, none left over.
    sys(QStringLiteral("Update SysInIs Set Shape = '%1', Shape1 = Null, Shape2 = Null Where Index = '打印的明细字段' And Name = '销售订单'")
            .arg(defaults));
    {
        biz::PrintOption dialog(testsupport::session().data());
        dialog.probe().parts[1]->click();
        EXPECT_FALSE(dialog.probe().names[0]->isEnabled());
        choose(dialog.probe().names[1], order);
        EXPECT_TRUE(itemsOf(dialog.probe().allFields).isEmpty());
        EXPECT_EQ(itemsOf(dialog.probe().selectedFields).value(0), caption("T5"));
        EXPECT_EQ(itemsOf(dialog.probe().selectedFields).size(), 8);
        // The second field to the left, the first one down: chosen T10 out, T5 after T17.
        dialog.probe().selectedFields->setCurrentRow(1);
        dialog.probe().removeOne->click();
        dialog.probe().selectedFields->setCurrentRow(0);
        dialog.probe().down->click();
        EXPECT_EQ(itemsOf(dialog.probe().allFields), QStringList{caption("T10")});
        dialog.probe().buttons[0]->click();
    }
    // Shape keeps the defaults, Shape1 takes the fields left out, and Shape2 the chosen ones in
    // their new order.
    EXPECT_EQ(row(QStringLiteral("打印的明细字段"), order),
              (QStringList{defaults, QStringLiteral("T10"), QStringLiteral("T17,T5,T99,T53,T19,T303,T73")}));
    {
        biz::PrintOption dialog(testsupport::session().data());
        dialog.probe().parts[1]->click();
        choose(dialog.probe().names[1], order);
        // Empties the chosen list in the window only; after cancel the row must still hold the
        // seven codes saved above.
        dialog.probe().removeAll->click();
        dialog.probe().buttons[1]->click();
    }
    EXPECT_EQ(row(QStringLiteral("打印的明细字段"), order).value(2), QStringLiteral("T17,T5,T99,T53,T19,T303,T73"));
}

TEST_F(PrintWindows, TheReceiptSettingsKeepWhatTheyShowWhenClosed) {
    sys(QStringLiteral("Delete From SysInIs Where Index = '微打设置'"));
    {
        biz::PrintOption_1 dialog(testsupport::session().data());
        dialog.show();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(dialog.probe().add[i]->toolTip(), QStringLiteral("添加"));
            EXPECT_EQ(dialog.probe().remove[i]->toolTip(), QStringLiteral("删除"));
            EXPECT_EQ(dialog.probe().up[i]->toolTip(), QStringLiteral("上移"));
            EXPECT_EQ(dialog.probe().down[i]->toolTip(), QStringLiteral("下移"));
            EXPECT_FALSE(dialog.probe().remove[i]->isEnabled());
        }
        choose(dialog.probe().choices[3], order);
        // Choosing a kind without a row makes one at once with three nulls, before anything is
        // edited. The port's row was deleted as well, so the box shows LPT1.
        EXPECT_EQ(row(QStringLiteral("微打设置"), order), (QStringList{"<Null>", "<Null>", "<Null>"}));
        EXPECT_EQ(dialog.probe().port->currentText(), QStringLiteral("LPT1"));

        // The answer is queued before the click, since the button asks for the text while the
        // click is still being handled.
        ui().answerInput(QStringLiteral("欢迎光临"));
        dialog.probe().add[0]->click();
        ui().answerInput(QStringLiteral("华联超市,一店"));
        dialog.probe().add[0]->click();
        // No row is selected first: the entry just added is the current one, so it is the second
        // text that moves to the top.
        dialog.probe().up[0]->click();
        EXPECT_EQ(itemsOf(dialog.probe().lists[0]), (QStringList{QStringLiteral("华联超市,一店"), QStringLiteral("欢迎光临")}));
        // The first and third column boxes are filled and the second stays empty, which is stored
        // as the gap in T5,,T99.
        dialog.probe().choices[0]->setEditText(caption("T5"));
        dialog.probe().choices[2]->setEditText(caption("T99"));
        dialog.probe().choices[4]->setEditText(caption("T75"));
        // The second list takes its entry from the box beside it, so no input answer is queued
        // here.
        dialog.probe().add[1]->click();
        EXPECT_EQ(itemsOf(dialog.probe().lists[1]), QStringList{caption("T75")});
        dialog.probe().port->setCurrentText(QStringLiteral("COM2"));
        dialog.close();
    }
    EXPECT_EQ(row(QStringLiteral("微打设置"), order),
              (QStringList{QStringLiteral("华联超市,一店,欢迎光临"), QStringLiteral("T5,,T99"), QStringLiteral("T75")}));
    EXPECT_EQ(row(QStringLiteral("微打设置"), QStringLiteral("打印端口")).value(0), QStringLiteral("COM2"));
    {
        // The comma made two texts; every item deleted clears both lists.
        biz::PrintOption_1 dialog(testsupport::session().data());
        dialog.show();
        choose(dialog.probe().choices[3], order);
        EXPECT_EQ(itemsOf(dialog.probe().lists[0]),
                  (QStringList{QStringLiteral("华联超市"), QStringLiteral("一店"), QStringLiteral("欢迎光临")}));
        // The gap closes on loading: T99 was set in the third box and comes back in the second.
        EXPECT_EQ(dialog.probe().choices[1]->currentText(), caption("T99"));
        for (int list = 0; list < 2; ++list)
            while (dialog.probe().lists[list]->count() > 0) {
                // Each deletion asks for confirmation, so every pass needs its own Yes; without it
                // the count would not fall and the loop would not end.
                ui().answer(platform::vbYes);
                dialog.probe().lists[list]->setCurrentRow(0);
                dialog.probe().remove[list]->click();
            }
        dialog.reject();
    }
    // Leaving through reject saves too, unlike cancel in the report settings. An emptied list is
    // stored as one blank, and the columns are written back in their closed-up order, T5,T99 and
    // an empty third.
    EXPECT_EQ(row(QStringLiteral("微打设置"), order), (QStringList{" ", "T5,T99,", " "}));
}

TEST_F(PrintWindows, TheTextReportUndoesOneLevelAndPrintsTheSelectionOrAll) {
    biz::TextReportWindow window;
    window.probe().text->setPlainText(QStringLiteral("累计销售日报表\n东北大米 20袋"));
    window.show();
    window.probe().text->setFocus();
    window.probe().text->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.probe().text, QStringLiteral("x"));
    const QString typed = window.probe().text->toPlainText();
    window.probe().undoItem->trigger();
    EXPECT_EQ(window.probe().text->toPlainText(), QStringLiteral("累计销售日报表\n东北大米 20袋"));
    // The second undo takes back the first, so the typed x is in the text again. The printing
    // cases below rely on it: the selected line ends in 20袋x.
    window.probe().undoItem->trigger();
    EXPECT_EQ(window.probe().text->toPlainText(), typed);

    struct Case {
        const char* name;
        bool select;
        bool accept;
        const char* printed;  // nullptr: no file
        const char* notPrinted;
    } cases[] = {
        // Read back from the PDF file as printed: 日 is not the radical whose glyph it shares.
        {"selection", true, true, "20袋x", "累计销售"},
        {"all", false, true, "累计销售日报表", nullptr},
        {"cancelled", true, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, so the cancelled one can't find output left by an earlier
        // case.
        const QString pdf = folder() + QString::fromLatin1(c.name) + QStringLiteral(".pdf");
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        window.printer().setOutputFileName(pdf);
        // A new cursor stands at the start with nothing selected, which also clears the selection
        // of the case before. For a selection it goes to the second line and extends to that
        // line's end, leaving the title out.
        QTextCursor cursor(window.probe().text->document());
        if (c.select) {
            cursor.movePosition(QTextCursor::NextBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        window.probe().text->setTextCursor(cursor);
        answerPrintDialog(c.accept);
        EXPECT_EQ(window.print(), c.accept);
        if (!c.printed) {
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << text.toStdString();
        if (c.notPrinted) { EXPECT_FALSE(text.contains(QString::fromUtf8(c.notPrinted))) << text.toStdString(); }
    }
}

}  // namespace
