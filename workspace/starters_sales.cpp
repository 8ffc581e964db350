#include "workspace/starters_sales.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "documents/doc_defaults.h"
#include "documents/form1.h"
#include "documents/form5.h"
#include "data/field_dictionary.h"
#include "platform/flexgrid.h"
#include "runtime/clock.h"
#include "runtime/functions.h"
#include "workspace/starter_table.h"
#include "workspace/starters.h"
#include "workspace/starters_documents.h"

namespace biz {

namespace {

void start(const char* kind) {
    const StarterKind* k = findStarterKind(QString::fromUtf8(kind));
    if (k) RunDocumentStarter(*k);
}

}  // namespace

void StartCounterRetail() { start("柜台零售"); }
void StartWholesaleDocument() { start("批发制单"); }
void StartWholesaleReturn() { start("批发退回"); }
void StartWholesalePriceAdjust() { start("批发退补价"); }
void StartSalesOrder() { start("销售订单"); }
void StartReceivablesEntry() { start("应收应付登记"); }
void StartAttendanceSheet() { start("考勤单"); }
void StartComplaint() { start("投诉单"); }
void StartConsultation() { start("咨询单"); }
void StartSupervisionRecord() { start("监理纪录"); }

void registerSalesStarters() {
    const struct {
        const char* kind;
        void (*starter)();
    } starters[] = {
        {"柜台零售", &StartCounterRetail},   {"批发制单", &StartWholesaleDocument},
        {"批发退回", &StartWholesaleReturn}, {"批发退补价", &StartWholesalePriceAdjust},
        {"销售订单", &StartSalesOrder},      {"应收应付登记", &StartReceivablesEntry},
        {"考勤单", &StartAttendanceSheet},   {"投诉单", &StartComplaint},
        {"咨询单", &StartConsultation},      {"监理纪录", &StartSupervisionRecord},
    };
    for (const auto& s : starters) registerTaskStarter(QString::fromUtf8(s.kind), s.starter);
}

void BindLineGridPlaceholder() {
    Form5* pane = form5();
    if (!pane || !pane->isVisible()) return;
    pane->BindLineGrid(GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")), QStringLiteral("Select * From temp "));
}

QStringList settingsLineFields(const QString& name, const QString& numberField, bool& found) {
    found = false;
    dao::DatabasePtr db = GetDatabase(QStringLiteral("SysNC.mdb"));
    if (!db) runtime::raise(91);
    auto rs = db->OpenRecordset(QStringLiteral("Select * From SysInIs Where Name =") + dao::SqlQuote(name),
                                dao::dbOpenSnapshot);
    if (rs->Eof()) return {};
    const QString shape = rs->Value(QStringLiteral("Shape")).displayText();
    if (runtime::Trim(shape).isEmpty()) return {};
    found = true;
    QStringList fields = shape.split(QLatin1Char(','));
    fields << numberField;
    return fields;
}

void PlaceRecordCursor(const StarterKind& kind) {
    if (!propertyBarVisible()) return;
    Form1* bar = form1();
    platform::FlexGrid* grid = bar->MSFlexGrid1();
    qint32 row = 1;
    if (!kind.recordCursorCode.isEmpty()) {
        QString caption = FieldCaption(kind.recordCursorCode);
        QString value;
        qint32 col = 0;
        row = 0;
        bar->Sub_3(caption, value, col, row);
    }
    if (row >= grid->Rows()) return;
    grid->SetRow(row);
    grid->SetCol(1);
}

QString attendanceDateText(const QDateTime& at) { return at.date().toString(QStringLiteral("MM-dd-yyyy")); }

QString attendanceTimeText(const QDateTime& at) { return at.time().toString(QStringLiteral("HH:mm:ss")); }

void FillRecordDefaults(const StarterKind& kind) {
    switch (kind.recordDefaults) {
    case RecordDefaults::None:
        return;
    case RecordDefaults::DateAndTime: {
        Form1* bar = form1();
        if (!bar) return;
        const QDateTime now = runtime::currentDateTime();
        bar->Sub_4(runtime::Variant(FieldCaption(QStringLiteral("T211"))), runtime::Variant(attendanceDateText(now)));
        bar->Sub_4(runtime::Variant(FieldCaption(QStringLiteral("T212"))), runtime::Variant(attendanceTimeText(now)));
        return;
    }
    case RecordDefaults::DocumentDefaults:
        FillDocumentDefaults();
        return;
    }
}

}  // namespace biz
