// Posted documents printed as their kind's print switch says, as a clerk sets it on the property
// bar: each kind shows its own switch whenever it becomes current (from the function panel or the
// task bar) and a kind met for the first time prints nothing; 预览 shows the posted 批发制单 with
// its title, header block, table and page label; 自动打印单据 prints it on the printer chosen (a PDF
// file) after the page range is confirmed; a field taken out in 报表设置 is missing from the next
// printout; 使用微打 sends the receipt laid out in 微打设置 to the receipt printer's port (a
// pseudo-terminal standing in for COM3), in GBK.

#include "tests/e2e/posting_scenario.h"
#include "tests/e2e/pty_port.h"

#include "platform/platform.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u("pdftotext"), {u("-enc"), u("UTF-8"), pdf, u("-")});
    if (!p.waitForFinished(30000)) return u("<pdftotext did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of a printed page: its left edge and top in points, as pdftotext -bbox reads them.
struct PdfWord {
    double x = 0;
    double y = 0;
    QString text;
};

QList<PdfWord> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(u("pdftotext"), {u("-bbox"), u("-enc"), u("UTF-8"), pdf, u("-")});
    QList<PdfWord> words;
    if (!p.waitForFinished(30000)) return words;
    static const QRegularExpression word(
        u(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(3);
        text.replace(u("&lt;"), u("<")).replace(u("&gt;"), u(">")).replace(u("&quot;"), u("\"")).replace(u("&amp;"), u("&"));
        words << PdfWord{m.captured(1).toDouble(), m.captured(2).toDouble(), text};
    }
    return words;
}

// The words standing on one line with the first word `text`, left to right.
QList<PdfWord> lineOfWord(const QList<PdfWord>& words, const QString& text) {
    QList<PdfWord> line;
    const auto at = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    if (at == words.end()) return line;
    for (const PdfWord& w : words)
        if (std::abs(w.y - at->y) < 1) line << w;
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
    return line;
}

// The caption whose left edge is nearest the word's.
const PdfWord* captionOver(const QList<PdfWord>& captions, const PdfWord& word) {
    const PdfWord* nearest = nullptr;
    for (const PdfWord& c : captions)
        if (!nearest || std::abs(c.x - word.x) < std::abs(nearest->x - word.x)) nearest = &c;
    return nearest;
}

class DocumentPrinting : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        startWithGoodsAndPlaces(30);
        if (HasFatalFailure()) return;
        app->writeBehindTheProgram(u("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G002','螺母',50)"));
        // The documents are made out on 29 February 2004.
        app->setClock(QDateTime(QDate(2004, 2, 29), QTime(9, 30, 0)));
    }
    // The print option chosen on the bar's tab 单据属性, then back to 单据明细.
    void choosePrintOption(const QString& option) {
        app->openBarTab(u("单据属性"));
        app->openOptionPanel(u("打印选项"));
        app->clickInOptionPanel(option);
        app->screenshot(u("print option ") + option);
        app->openBarTab(u("单据明细"));
    }
    // Two lines of a wholesale voucher, each typed into the bar and added with "加入".
    void addWholesaleLines() {
        addLines({{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.17")}, {u("售价"), u("15")}, {u("销售数量"), u("3")}},
                  {{u("货位"), u("一号库")}, {u("商品编号"), u("G002")}, {u("税率"), u("0.17")}, {u("售价"), u("1")}, {u("销售数量"), u("5")}}});
    }
    // "提交", and the header's tax invoice and trader typed.
    void submitWholesale() { submit({{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}); }
    void enterWholesale() {
        addWholesaleLines();
        if (!HasFatalFailure()) submitWholesale();
    }
};

}  // namespace

TEST_F(DocumentPrinting, EachKindShowsItsOwnSwitchAndAPostedVoucherIsPreviewed) {
    app->pressFunction(u("批发"));
    const QString voucher = currentNumber();
    // First start of the kind: its row is made with 不打印单据, and every option panel is offered.
    EXPECT_EQ(app->printOption(), u("不打印单据"));
    EXPECT_EQ(app->optionPanels(), (QStringList{u("条码、磁卡阅读仪设置"), u("打印选项"), u("引入")}));
    choosePrintOption(u("预览"));

    // Another kind shows its own switch (the voucher, which has lines, kept in the task bar);
    // back through the task bar, the voucher shows 预览 again.
    ASSERT_NO_FATAL_FAILURE(addWholesaleLines());
    app->answerNextMessage(platform::vbNo);
    app->pressNavigationLink(u("柜台零售"));
    EXPECT_EQ(app->printOption(), u("不打印单据"));
    app->openFromTaskBar(voucher);
    ASSERT_TRUE(app->title().contains(voucher)) << app->title().toStdString();
    EXPECT_EQ(app->printOption(), u("预览"));

    ASSERT_NO_FATAL_FAILURE(submitWholesale());
    app->pressBarButton(u("确定"));
    ASSERT_TRUE(app->previewShown());
    app->screenshot(u("preview"));
    const QStringList page = app->previewPageTexts(1);
    const QString text = page.join(u("\n"));
    EXPECT_TRUE(page.contains(u("页码 -  1"))) << text.toStdString();
    EXPECT_TRUE(page.contains(u("批发单据 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("：") + voucher)) << text.toStdString();
    EXPECT_TRUE(text.contains(u("：K01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("商品编号"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("螺丝钉"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("螺母"))) << text.toStdString();
    app->pressPreviewKey(Qt::Key_Escape);
    EXPECT_FALSE(app->previewShown());
    EXPECT_EQ(app->messages(), QStringList{u("删除批发制单（") + voucher + u("）单据吗？")});
}

TEST_F(DocumentPrinting, AutomaticPrintingGoesToThePrinterAndAReportSettingShowsInTheNextPrintout) {
    const QString shots = app->screenshotFolder();
    const QString pdf = (shots.isEmpty() ? folder() : shots + u("/")) + u("voucher.pdf");
    QFile::remove(pdf);
    QDir().mkpath(QFileInfo(pdf).path());
    app->answerNextPrintSetupToPdf(pdf);
    app->chooseMenu({u("文件"), u("打印设置")});

    app->pressFunction(u("批发"));
    const QString first = currentNumber();
    choosePrintOption(u("自动打印单据"));
    ASSERT_NO_FATAL_FAILURE(enterWholesale());
    app->answerNextMessage(platform::vbYes);
    app->pressBarButton(u("确定"));
    EXPECT_EQ(app->lastMessage(), u("从页 \t1\n到页 \t1?"));
    EXPECT_FALSE(app->previewShown());
    // The saved file's text is what the page shows: found and copied as printed.
    const QString printed = pdfText(pdf);
    for (const QString& text : {first, u("G001"), u("K01"), u("页码 - 1"), u("批发单据"), u("开单日期：2004-2-29"),
                                u("商品名称"), u("计量单位"), u("销售数量"), u("螺丝钉"), u("螺母"), u("金额")})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n" << printed.toStdString();
    // Each value of a line stands under its column's caption.
    const QList<PdfWord> words = pdfWords(pdf);
    const QList<PdfWord> captions = lineOfWord(words, u("商品名称"));
    ASSERT_GE(captions.size(), 8) << printed.toStdString();
    const struct { const char* value; const char* caption; } columns[] = {
        {"G001", "商品编号"}, {"螺丝钉", "商品名称"}, {"个", "计量单位"}, {"3.0000", "销售数量"}, {"15.0000", "售价"},
    };
    for (const char* key : {"G001", "G002"}) {
        SCOPED_TRACE(key);
        const QList<PdfWord> row = lineOfWord(words, u(key));
        ASSERT_GE(row.size(), 5) << printed.toStdString();
        for (const PdfWord& value : row) {
            const PdfWord* caption = captionOver(captions, value);
            ASSERT_NE(caption, nullptr);
            EXPECT_NEAR(value.x, caption->x, 0.5) << value.text.toStdString() << " under " << caption->text.toStdString();
        }
        if (QString::fromUtf8(key) != u("G001")) continue;
        for (const auto& c : columns) {
            const auto value = std::find_if(row.begin(), row.end(), [&](const PdfWord& w) { return w.text == u(c.value); });
            ASSERT_NE(value, row.end()) << c.value;
            EXPECT_EQ(captionOver(captions, *value)->text, u(c.caption)) << c.value;
        }
    }
    if (!shots.isEmpty())
        QProcess::execute(u("pdftoppm"), {u("-png"), u("-r"), u("80"), pdf, shots + u("/printed")});

    // 商品编号 taken out of the printed lines of 批发制单.
    app->whenNextModalShows([&](QWidget&) {
        app->pressButton(u("报表明细字段"));
        app->chooseInList(u("报表明细字段"), u("批发制单"));
        app->clickListEntry(u("商品编号"));
        app->pressButton(u("<"));
        app->screenshot(u("report settings"));
        app->pressButton(u("确定"));
    });
    app->chooseMenu({u("设置"), u("报表设置")});

    const QString second = currentNumber();
    ASSERT_NE(second, first);
    choosePrintOption(u("预览"));
    ASSERT_NO_FATAL_FAILURE(enterWholesale());
    app->forgetMessages();
    app->pressBarButton(u("确定"));
    ASSERT_TRUE(app->previewShown());
    app->screenshot(u("preview without goods codes"));
    const QString text = app->previewPageTexts(1).join(u("\n"));
    EXPECT_TRUE(text.contains(u("螺丝钉"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u("G001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(u("商品编号"))) << text.toStdString();
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(DocumentPrinting, TheReceiptPrinterGetsTheReceiptLaidOutInTheReceiptSettings) {
    PtyPort printer;
    ASSERT_TRUE(printer.open());
    app->mapPort(u("COM3"), printer.device());

    // The receipt of 批发制单: a header text, goods code and name, on COM3.
    app->whenNextModalShows([&](QWidget&) {
        app->whenNextModalShows([&](QWidget&) {
            app->chooseInList(u("模块"), u("批发制单"));
            app->answerNextInput(u("欢迎光临"));
            app->pressButton(u("添加"));
            app->chooseInList(u("第一列"), u("商品编号"));
            app->chooseInList(u("第二列"), u("商品名称"));
            app->chooseInList(u("端口"), u("COM3"));
            app->screenshot(u("receipt settings"));
            app->pressKeyInDialog(Qt::Key_Escape);
        });
        app->pressButton(u("微打设置"));
        app->pressButton(u("取消"));
    });
    app->chooseMenu({u("设置"), u("报表设置")});

    app->pressFunction(u("批发"));
    choosePrintOption(u("使用微打"));
    ASSERT_NO_FATAL_FAILURE(enterWholesale());
    app->pressBarButton(u("确定"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    const QByteArray bytes = printer.readAll();
    QStringDecoder gbk("GBK");
    const QString receipt = gbk.decode(bytes);
    const QStringList lines = receipt.split(u("\r\n"));
    EXPECT_TRUE(lines.contains(u("欢迎光临"))) << receipt.toStdString();
    const auto lineWith = [&](const QString& a, const QString& b) {
        for (const QString& line : lines)
            if (line.startsWith(a) && line.contains(b)) return true;
        return false;
    };
    EXPECT_TRUE(lineWith(u("商品编号"), u("商品名称"))) << receipt.toStdString();
    EXPECT_TRUE(lineWith(u("G001"), u("螺丝钉"))) << receipt.toStdString();
    EXPECT_TRUE(lineWith(u("G002"), u("螺母"))) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains(QChar::ReplacementCharacter)) << receipt.toStdString();
}
