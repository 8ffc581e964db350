#pragma once
// Printouts of documents and query results over open databases: the spool in the test's folder,
// text measured with fixed metrics (every character size × 567 / 40 twips wide), the display
// pane played by a test double, and the pages read back by replaying the spool.

#include "tests/printing/spool_fixture.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/property_rows.h"

#include "data/field_dictionary.h"
#include "printing/print_document.h"
#include "printing/print_layout.h"
#include "printing/print_preparation.h"
#include "printing/spool_readers.h"
#include "runtime/variant.h"

#include <QHash>

namespace printingtest {

// What the display pane shows, as a test sets it.
class FakeResultPane : public biz::QueryResultView {
public:
    bool summary = false;
    QString summaryLines;
    bool master = false;
    bool detail = false;
    QString masterSql;
    QString detailSql;
    QHash<QString, runtime::Variant> record;  // the master grid's selected record; empty: none

    bool resultShown() const override { return true; }
    bool summaryShown() const override { return summary; }
    QString summaryText() const override { return summaryLines; }
    bool masterGridShown() const override { return master; }
    bool detailGridShown() const override { return detail; }
    QString masterStatement() const override { return masterSql; }
    QString detailStatement() const override { return detailSql; }
    bool hasMasterRecord() const override { return !record.isEmpty(); }
    runtime::Variant masterValue(const QString& code) const override {
        if (!record.contains(code)) throw runtime::RuntimeError(3265, QStringLiteral("no such field"));
        return record.value(code);
    }
};

class PrintDocumentTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        biz::resetSpoolEngine(testsupport::session().printing());
        const QString folder = scratch() + QStringLiteral("spool/");
        ASSERT_TRUE(QDir().mkpath(folder));
        testsupport::session().printing().setSpoolFolder(folder);
        testsupport::session().printing().setTextMeasure(&measure_);
        testsupport::session().printing().useQueryResultView(&pane);
    }
    void TearDown() override {
        testsupport::session().printing().useQueryResultView(nullptr);
        testsupport::session().printing().setTextMeasure(nullptr);
        biz::resetSpoolEngine(testsupport::session().printing());
        testsupport::setBarLines({});
        DatabaseTest::TearDown();
    }

    // The texts of every page of the spool, without positions (header texts first, footer last).
    static QList<QStringList> pageTexts() {
        RecordingCanvas canvas;
        const int pages = biz::spoolPageCount(testsupport::session().printing().spoolState());
        if (pages > 0) biz::replaySpool(testsupport::session().printing(), canvas, 1, pages, nullptr);
        QList<QStringList> out;
        for (int p = 1; p <= canvas.pages.size(); ++p) out << canvas.textsOf(p);
        return out;
    }
    // Every drawing of one page (1-based), positions included.
    static QStringList drawings(int page) {
        RecordingCanvas canvas;
        biz::replaySpool(testsupport::session().printing(), canvas, page, page, nullptr);
        return canvas.pages.value(0);
    }

    // A posted wholesale voucher: the header row and `lines` lines.
    void postWholesale(const QString& key, int lines) {
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T24, T37) Values ('%1', '华联商厦', '王五')").arg(key));
        for (int i = 1; i <= lines; ++i)
            data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T10, T19) Values ('%1', 'SP%2', '东北大米', %3)")
                     .arg(key)
                     .arg(i, 4, 10, QLatin1Char('0'))
                     .arg(i * 2.5));
    }

    FakeResultPane pane;

private:
    FixedMeasure measure_;
};

}  // namespace printingtest

using printingtest::FakeResultPane;
using printingtest::PrintDocumentTest;
