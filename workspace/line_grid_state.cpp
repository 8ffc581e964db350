/*
 * Keeps the line grid's data control, permissions and texts in one QObject, so that logic changes
 * them here and a listener learns of it by signal. The permission and text setters emit only when
 * the value differs, so a slot that writes the same value back starts no loop. The busy mark is no
 * field but the data control's tool tip, and setting it emits nothing.
 */
#include "workspace/line_grid_state.h"

#include "data/unhandled_error.h"
#include "runtime/functions.h"

namespace biz {

namespace {

const QString kReadOnly = QStringLiteral("不可修改！");

// Both marks start at "0", so a task switch does not count as under way on a new control.
std::unique_ptr<dao::AdoData> newDataControl() {
    auto data = std::make_unique<dao::AdoData>();
    data->SetTag(QStringLiteral("0"));
    data->SetToolTipText(QStringLiteral("0"));
    return data;
}

}  // namespace

LineGridState::LineGridState() : data_(newDataControl()) {}

LineGridState::~LineGridState() = default;

dao::AdoData& LineGridState::data() { return *data_; }

void LineGridState::reopen(const QString& connection, const QString& recordSource) {
    data_->SetConnectionString(connection);
    data_->SetRecordSource(recordSource);
    data_->Refresh();
}

// The count stays 0 when reading the recordset fails, and a negative one, such as ADO's -1 for
// unknown, becomes 0.
long LineGridState::recordCount() const {
    long count = 0;
    ignoringErrors([&] { count = data_->Recordset()->RecordCount(); });
    return count > 0 ? count : 0;
}

bool LineGridState::busy() const { return runtime::Val(runtime::Variant(data_->ToolTipText())) == 1; }

void LineGridState::setBusy(bool busy) { data_->SetToolTipText(busy ? QStringLiteral("1") : QStringLiteral("0")); }

void LineGridState::setAllowAddNew(bool on) {
    if (allowAddNew_ == on) return;
    allowAddNew_ = on;
    Q_EMIT permissionsChanged();
}

void LineGridState::setAllowDelete(bool on) {
    if (allowDelete_ == on) return;
    allowDelete_ = on;
    Q_EMIT permissionsChanged();
}

void LineGridState::setAllowUpdate(bool on) {
    if (allowUpdate_ == on) return;
    allowUpdate_ = on;
    Q_EMIT permissionsChanged();
}

// Adding and deleting keep their settings here; lockSubmittedLines withdraws them too.
void LineGridState::lock() {
    setAllowUpdate(false);
    setMessage(kReadOnly);
}

void LineGridState::lockSubmittedLines() {
    setAllowUpdate(false);
    setAllowAddNew(false);
    setAllowDelete(false);
    setMessage(kReadOnly);
}

// An index other than 0 or 1 reads as empty and is ignored on writing, which keeps counter_ within
// its two entries.
QString LineGridState::counterText(int index) const { return index == 0 || index == 1 ? counter_[index] : QString(); }

void LineGridState::setCounterText(int index, const QString& text) {
    if ((index != 0 && index != 1) || counter_[index] == text) return;
    counter_[index] = text;
    Q_EMIT textsChanged();
}

void LineGridState::setMessage(const QString& text) {
    if (message_ == text) return;
    message_ = text;
    Q_EMIT textsChanged();
}

void LineGridState::setRefreshCaption(const QString& text) {
    if (refreshCaption_ == text) return;
    refreshCaption_ = text;
    Q_EMIT textsChanged();
}

void LineGridState::updateCounter() {
    setCounterText(0, recordCountText(recordCount()));
    ignoringErrors([&] {
        // Written first without a number, so a failing bookmark read leaves "第  条记录" and not the
        // previous record's line.
        setCounterText(1, currentLineText(QString()));
        setCounterText(1, currentLineText(runtime::CStr(data_->Recordset()->Bookmark())));
    });
}

void LineGridState::reset() {
    // This destroys the old control: a reference taken earlier from data() must not be used
    // afterwards.
    data_ = newDataControl();
    allowAddNew_ = false;
    allowDelete_ = false;
    allowUpdate_ = true;
    counter_[0].clear();
    counter_[1].clear();
    message_.clear();
    refreshCaption_ = QStringLiteral("刷新");
    // Emitted unconditionally and after all fields are set, so slots read the new state.
    Q_EMIT dataReplaced();
    Q_EMIT permissionsChanged();
    Q_EMIT textsChanged();
}

bool lineGridShown(const LineGridView& view) { return view.isShown(); }

QString recordCountText(long count) {
    return QStringLiteral(" 记录数目:") + QString::number(count > 0 ? count : 0);
}

QString currentLineText(const QString& bookmark) { return QStringLiteral("第 ") + bookmark + QStringLiteral(" 条记录"); }

}  // namespace biz
