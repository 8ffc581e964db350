// The printed-field choice of the report settings over the shipped rows: a fresh row shows its
// defaults as chosen and stores them, all fields moved back store the blank that means no choice,
// a code the dictionary lacks round-trips, a chosen NoS is dropped, and the query rows by grid.

#include "tests/printing/print_document_fixture.h"

#include "printing/report_field_settings.h"

using biz::ReportFieldSettings;

namespace {

QStringList texts(const QList<ReportFieldSettings::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.text;
    return out;
}

QStringList captions(const QString& codes) {
    QStringList out;
    for (const QString& code : codes.split(QLatin1Char(',')))
        out << biz::FieldCaption(testsupport::session().data(), code);
    return out;
}

}  // namespace

class ReportFieldSettingsTest : public PrintDocumentTest {
protected:
    QString shape(const char* column, const QString& section, const QString& name) {
        const QList<QStringList> rows =
            queryRows(sysDb(), QStringLiteral("Select %1 From SysInIs Where Index = '%2' And Name = '%3'")
                                   .arg(QString::fromLatin1(column), section, name));
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().value(0);
    }
    const QString lines = QStringLiteral("打印的明细字段");
    const QString order = QStringLiteral("销售订单");
};

TEST_F(ReportFieldSettingsTest, AFreshRowShowsItsDefaultsChosenAndStoresThem) {
    const QString defaults = QStringLiteral("T5,T10,T17,T99,T53,T19,T303,T73");
    sys(QStringLiteral("Update SysInIs Set Shape = '%1', Shape1 = Null, Shape2 = Null Where Index = '打印的明细字段' And Name = '销售订单'")
            .arg(defaults));
    ReportFieldSettings s(testsupport::session().data());
    s.load(ReportFieldSettings::Lines, order);
    EXPECT_TRUE(s.available().isEmpty());
    EXPECT_EQ(texts(s.chosen()), captions(defaults));
    s.save();
    EXPECT_EQ(shape("Shape1", lines, order), QStringLiteral(" "));
    EXPECT_EQ(shape("Shape2", lines, order), defaults);

    // All moved left: the blank that sends the printout back to the default list.
    s.load(ReportFieldSettings::Lines, order);
    s.moveAllLeft();
    s.save();
    EXPECT_EQ(shape("Shape1", lines, order), defaults);
    EXPECT_EQ(shape("Shape2", lines, order), QStringLiteral(" "));
    biz::PrintLineBuffer buffer;
    EXPECT_EQ(biz::PreparePrintLines(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::SalesOrder), QStringLiteral("XDD1"), buffer).lineSql,
              QStringLiteral("Select ") + defaults + QStringLiteral(" From XiaoShouDingDan_All Where T301 = 'XDD1'"));
}

TEST_F(ReportFieldSettingsTest, MovesKeepAnEntryHighlightedAndUnknownCodesRoundTrip) {
    // The dictionary captions NoS (序号); only a NoS it does not know is dropped from the chosen list.
    sys(QStringLiteral("Delete From Shu3Xing4Lan2 Where Index = 'NoS'"));
    sys(QStringLiteral("Update SysInIs Set Shape1 = 'T17,X9', Shape2 = 'NoS,T5, T10' Where Index = '打印的明细字段' And Name = '销售订单'"));
    ReportFieldSettings s(testsupport::session().data());
    s.load(ReportFieldSettings::Lines, order);
    const QString t17 = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T17"));
    EXPECT_EQ(texts(s.available()), (QStringList{t17, QStringLiteral("X9")}));
    EXPECT_EQ(texts(s.chosen()), captions(QStringLiteral("T5,T10")));  // the chosen NoS is dropped

    s.setAvailableCurrent(1);
    s.moveRight();  // X9 chosen, last
    EXPECT_EQ(s.availableCurrent(), 0);
    EXPECT_EQ(s.chosenCurrent(), 2);
    s.moveUp();
    s.moveUp();
    s.moveUp();  // at the top already: nothing
    EXPECT_EQ(s.chosen().first().text, QStringLiteral("X9"));
    s.setChosenCurrent(2);
    s.moveDown();  // the last: nothing
    s.save();
    EXPECT_EQ(shape("Shape1", lines, order), QStringLiteral("T17"));
    EXPECT_EQ(shape("Shape2", lines, order), QStringLiteral("X9,T5,T10"));

    // Discarded changes are not written.
    s.load(ReportFieldSettings::Lines, order);
    s.moveAllRight();
    s.discard();
    s.save();
    EXPECT_EQ(shape("Shape2", lines, order), QStringLiteral("X9,T5,T10"));
}

TEST_F(ReportFieldSettingsTest, QueriesAreListedAndLoadedByTheirGrids) {
    putSetting(QStringLiteral("查询中显示的字段"), QStringLiteral("双表查询"), QStringLiteral("T24"));
    putSetting(QStringLiteral("查询中显示的字段"), QStringLiteral("双表查询(1)"), QStringLiteral("T5,T10"));
    putSetting(QStringLiteral("查询中显示的字段"), QStringLiteral("单表查询"), QStringLiteral("T19"));
    EXPECT_TRUE(ReportFieldSettings::headerNames(testsupport::session().data()).contains(QStringLiteral("双表查询")));
    EXPECT_FALSE(ReportFieldSettings::headerNames(testsupport::session().data()).contains(QStringLiteral("单表查询")));
    EXPECT_TRUE(ReportFieldSettings::lineNames(testsupport::session().data()).contains(QStringLiteral("单表查询")));

    ReportFieldSettings s(testsupport::session().data());
    s.load(ReportFieldSettings::Header, QStringLiteral("双表查询"));
    EXPECT_EQ(texts(s.chosen()), captions(QStringLiteral("T24")));
    s.load(ReportFieldSettings::Lines, QStringLiteral("双表查询"));
    EXPECT_EQ(texts(s.chosen()), captions(QStringLiteral("T5,T10")));
    // A name without a row shows nothing and stores nothing.
    s.load(ReportFieldSettings::Lines, QStringLiteral("无此查询"));
    EXPECT_TRUE(s.available().isEmpty() && s.chosen().isEmpty());
    s.save();
    EXPECT_EQ(shape("Shape2", QStringLiteral("查询中显示的字段"), QStringLiteral("双表查询(1)")), QStringLiteral("T5,T10"));
}
