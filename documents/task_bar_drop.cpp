#include "documents/task_bar_drop.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "documents/doc_db.h"
#include "documents/number_pad.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

using runtime::Variant;

const QString kDropErrorTag = QStringLiteral("Menu.bjfadel   ");

void refuse(const QString& text) {
    platform::Beep();
    propertyBar().setMessage(text);
}

bool gridHasLines() { return lineGridState().recordCount() >= 1; }

// A field of the line grid's current line as text ("" for Null).
QString lineField(const char* field) {
    const Variant v = lineGridState().data().Recordset()->Value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.displayText();
}

// The record the bar shows (its first row); "" when none is shown.
QString shownRecord() { return propertyBar().values().valueAt(0); }

void step(const std::function<void()>& body) { runDatabaseStep(kDropErrorTag, body); }

DropResult dropOnPlace(const std::optional<DropTarget>& target) {
    DropResult result;
    if (!gridHasLines()) {
        refuse(QStringLiteral("当前货位没有商品信息！"));
        return result;
    }
    if (shownRecord().isEmpty()) {
        refuse(QStringLiteral("请选出 当前货位。"));
        return result;
    }
    PropertyValues& rows = propertyBar().values();
    if (target) {
        rows.setValueAt(1, target->text != shownRecord() ? target->text : QString());
        propertyBar().setMessage(QString());
        result.clearHighlight = true;
    }
    if (rows.valueAt(1).isEmpty()) {
        refuse(QStringLiteral("请选出 另一个货位。"));
        return result;
    }
    const QString code = lineField("T5");
    numberPad().arm(code);
    result.padGoodsCode = code;
    return result;
}

DropResult dropOnTrader(const std::optional<DropTarget>& target) {
    DropResult result;
    if (!gridHasLines()) {
        refuse(QStringLiteral("交易商内没有商品信息！"));
        return result;
    }
    if (shownRecord().isEmpty()) {
        refuse(QStringLiteral("请选出 当前交易商。"));
        return result;
    }
    if (!target) return result;
    const QString code = lineField("T5");
    step([&] {
        auto rs = docdb::business().OpenRecordset(QStringLiteral("Select * From ") +
                                                      dao::SqlName(QStringLiteral("Ke4Shang1_") + target->key) +
                                                      QStringLiteral(" Where  T5 = ") + dao::SqlQuote(code),
                                                  dao::dbOpenDynaset, dao::dbDenyWrite);
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), code);
            rs->SetValue(QStringLiteral("Visible"), 0);
            rs->Update();
        }
        rs->Close();
    });
    propertyBar().setMessage(QString());
    result.clearHighlight = true;
    if (target->text == shownRecord()) refuse(QStringLiteral("请选出 其它交易商。"));
    return result;
}

DropResult dropOnDepartment(const std::optional<DropTarget>& target) {
    DropResult result;
    if (!gridHasLines()) {
        refuse(QStringLiteral("当部门没有职员信息！"));
        return result;
    }
    if (shownRecord().isEmpty()) {
        refuse(QStringLiteral("请选出 当前部门。"));
        return result;
    }
    if (target) {
        propertyBar().setMessage(QString());
        result.clearHighlight = true;
    }
    if (!target || target->text == shownRecord()) {
        refuse(QStringLiteral("请选出 另一个部门。"));
        return result;
    }
    const QString number = lineField("T20");
    const QString name = lineField("T37");
    const QString description = lineField("T40");
    step([&] {
        // A member is listed once: the staff number decides.
        auto rs = docdb::business().OpenRecordset(QStringLiteral("Select * From ") +
                                                      dao::SqlName(QStringLiteral("Bu4Men2_") + target->key) +
                                                      QStringLiteral(" Where T20 = ") + dao::SqlQuote(number),
                                                  dao::dbOpenDynaset, dao::dbDenyWrite);
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T37"), name);
            rs->SetValue(QStringLiteral("T20"), number);
            rs->SetValue(QStringLiteral("T40"), description);
            rs->Update();
        }
        rs->Close();
    });
    step([] { lineGridState().data().Refresh(); });
    return result;
}

}  // namespace

DropResult DropLineOnTaskBar(const std::optional<DropTarget>& target) {
    switch (currentKind().taskBarDrop) {
    case TaskBarDrop::StockTransfer:
        return dropOnPlace(target);
    case TaskBarDrop::TraderGoods:
        return dropOnTrader(target);
    case TaskBarDrop::DepartmentMember:
        return dropOnDepartment(target);
    case TaskBarDrop::None:
        break;
    }
    return {};
}

}  // namespace biz
