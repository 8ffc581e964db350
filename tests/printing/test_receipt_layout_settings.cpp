// The receipt layout as its settings edit it: a kind set up for the first time, captions stored as
// codes, a header text with a comma coming back as two, emptied lists clearing the stored ones,
// and list moves.

#include "tests/printing/print_document_fixture.h"

#include "printing/receipt.h"
#include "printing/receipt_layout_settings.h"

using biz::ReceiptLayoutSettings;

class ReceiptLayoutSettingsTest : public PrintDocumentTest {
protected:
    QStringList row(const QString& name) {
        const QList<QStringList> rows = queryRows(
            sysDb(), QStringLiteral("Select Shape, Shape1, Shape2 From SysInIs Where Index = '微打设置' And Name = '%1'").arg(name));
        return rows.isEmpty() ? QStringList{QStringLiteral("<none>")} : rows.first();
    }
    static QString caption(const char* code) { return biz::FieldCaption(testsupport::session().data(), code); }
    const QString kind = QStringLiteral("批发制单");
};

TEST_F(ReceiptLayoutSettingsTest, AKindSetUpForTheFirstTimeAndItsLayoutStoredByCodes) {
    sys(QStringLiteral("Delete From SysInIs Where Index = '微打设置'"));
    EXPECT_TRUE(ReceiptLayoutSettings::kinds(testsupport::session().data()).contains(kind));
    EXPECT_EQ(ReceiptLayoutSettings::ports().size(), 19);

    ReceiptLayoutSettings s(testsupport::session().data());
    s.save();  // nothing loaded: nothing written, not even the port
    EXPECT_EQ(row(QStringLiteral("打印端口")), QStringList{QStringLiteral("<none>")});

    s.load(biz::taskKind(biz::TaskKindId::WholesaleDocument));
    EXPECT_EQ(row(kind), (QStringList{"<Null>", "<Null>", "<Null>"}));
    EXPECT_EQ(s.port, QStringLiteral("LPT1"));
    EXPECT_TRUE(s.columnChoices().contains(caption("T5")));
    EXPECT_TRUE(s.footerChoices().contains(caption("T111")));

    s.headerTexts = {QStringLiteral("华联超市, 一店"), QStringLiteral("  欢迎光临")};
    s.columns[0] = caption("T5");
    s.columns[2] = caption("T10");
    s.footer = {caption("T111"), QStringLiteral("无此字段")};
    s.port = QStringLiteral("COM2");
    s.save();
    EXPECT_EQ(row(kind), (QStringList{QStringLiteral("华联超市, 一店,  欢迎光临"), QStringLiteral("T5,,T10"), QStringLiteral("T111,")}));
    EXPECT_EQ(row(QStringLiteral("打印端口")).value(0), QStringLiteral("COM2"));

    // Loaded again: the comma made two texts, the empty middle box moved up, the unknown caption gone.
    s.load(biz::taskKind(biz::TaskKindId::WholesaleDocument));
    EXPECT_EQ(s.headerTexts, (QStringList{QStringLiteral("华联超市"), QStringLiteral(" 一店"), QStringLiteral("  欢迎光临")}));
    EXPECT_EQ(s.columns[1], caption("T10"));
    EXPECT_EQ(s.footer, QStringList{caption("T111")});

    // Emptied lists clear what was stored.
    s.headerTexts.clear();
    s.footer.clear();
    s.save();
    const biz::ReceiptLayout layout =
        biz::receiptLayoutOf(testsupport::session().data(), row(kind).value(0), row(kind).value(1), row(kind).value(2));
    EXPECT_TRUE(layout.headerTexts.isEmpty());
    EXPECT_TRUE(layout.footerCodes.isEmpty());
    EXPECT_EQ(layout.columns[0], QStringLiteral("T5"));
}

TEST_F(ReceiptLayoutSettingsTest, ListEntriesMoveWithinTheirList) {
    ReceiptLayoutSettings s(testsupport::session().data());
    s.headerTexts = {"a", "b", "c"};
    EXPECT_FALSE(s.moveUp(0, 0));
    EXPECT_FALSE(s.moveDown(0, 2));
    EXPECT_TRUE(s.moveDown(0, 0));
    EXPECT_EQ(s.headerTexts, (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(s.moveTo(0, 0, 99));
    EXPECT_EQ(s.headerTexts, (QStringList{"a", "c", "b"}));
    EXPECT_FALSE(s.moveUp(1, 0));  // the footer list is empty
}
