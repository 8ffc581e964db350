/*
 * Keeps a week of working hours in two linked forms, a bar to draw and a pair of times for each
 * day, and exchanges the times with one row of KaoQinShiShu. Box 2 * d is the start and box 2 * d
 * + 1 the end of day d. Edited boxes move the bars through boxRule, while mouse moves set the
 * boxes from the pointer. Bars and boxes stay in memory until save(); adding, renaming and
 * deleting write first and touch the name list only once that succeeded.
 */
#include "staff/attendance_schemes.h"

#include "data/databases.h"
#include "documents/attendance_schedule.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "staff/staff_manager.h"

#include <cmath>

namespace biz {

using runtime::Variant;

namespace {

const QString kTitle = QStringLiteral("考勤时数设置");

// A null, empty or unconvertible cell counts as a missing time, so one bad value does not end the
// loading of the other days.
std::optional<QTime> storedTime(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    try {
        return runtime::timeFromSerial(v.toDate());
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace

// The result includes kSchemeLeft, unlike the x that schemeTimeAt takes. 12:00 gives 870 + 12 *
// 3945 / 24 = 2842.5.
double schemeX(const QTime& time) {
    return kSchemeLeft + (time.hour() + time.minute() / 60.0) * kSchemeWidth / 24.0;
}

// Both parts are rounded down: x = 1000 gives t = 6.08, so hour 6 and minute 5. The right edge
// itself is excluded because it would give hour 24, which QTime does not accept.
std::optional<QTime> schemeTimeAt(double x) {
    if (!(x > 0 && x < kSchemeWidth)) return std::nullopt;
    const double t = 24.0 * x / kSchemeWidth;
    const int hour = int(std::floor(t));
    const int minute = int(std::floor((t - hour) * 60));
    return QTime(hour, minute, 0);
}

AttendanceSchemes::AttendanceSchemes(dao::Database& business, QObject* parent) : QObject(parent), business_(business) {
    boxes_.fill(QTime(12, 0));
    runDatabaseStep(kStaffErrorTag, [&] {
        names_.clear();
        auto rs = business_.OpenRecordset(QStringLiteral("Select * from KaoQinShiShu"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) names_ << rs->Value(QStringLiteral("NameS")).displayText();
    });
    // The changed() this emits comes before anyone can connect to the object, so a window has to
    // read the first state itself.
    if (!names_.isEmpty()) select(0);
}

void AttendanceSchemes::select(int row) {
    if (row < 0 || row >= names_.size()) return;
    selected_ = row;
    shownName_ = names_[row];
    reload();
}

void AttendanceSchemes::reload() {
    runDatabaseStep(kStaffErrorTag, [&] {
        auto rs = business_.OpenRecordset(QStringLiteral("Select * from KaoQinShiShu Where NameS = ?"), dao::dbOpenSnapshot,
                                          0, {Variant(shownName_)});
        if (rs->Eof()) return;
        for (int d = 0; d < 7; ++d) {
            const auto start = storedTime(rs->Value(scheduleStartField(d + 1)));
            const auto end = storedTime(rs->Value(scheduleEndField(d + 1)));
            // Set before the boxRule calls below, which choose their branch by it. A day from
            // 08:30 to 17:30 is shown with x1 = 2267.1875 and x2 = 3746.5625.
            bars_[d].shown = start && end && *start != *end;
            // A day without its times is a day without working time: both boxes alike.
            boxes_[2 * d] = start.value_or(QTime(0, 0));
            // An end without a start is dropped: only 18:00 stored loads as 00:00 twice, only
            // 08:00 stored as 08:00 twice.
            boxes_[2 * d + 1] = end && start ? *end : boxes_[2 * d];
            boxRule(2 * d);
            boxRule(2 * d + 1);
        }
    });
    emit changed();
}

void AttendanceSchemes::mouseDown(int day, double x) {
    SchemeBar& bar = bars_[day];
    if (bar.shown) {
        bar.shown = false;
    } else {
        bar.shown = true;
        // Both ends start under the pointer; x1 then stays as the fixed end of the drag and
        // mouseMove carries x2.
        bar.x1 = bar.x2 = kSchemeLeft + x;
    }
    emit changed();
}

void AttendanceSchemes::mouseMove(int day, double x, bool leftHeld) {
    SchemeBar& bar = bars_[day];
    if (leftHeld && x > 0 && x < kSchemeWidth) bar.x2 = kSchemeLeft + x;
    if (const auto time = schemeTimeAt(x)) {
        if (!bar.shown) {
            boxes_[2 * day] = boxes_[2 * day + 1] = *time;
        } else if (leftHeld) {
            // The pointer's side of x1 decides which time is dragged. With x1 at 2185 (08:00), x =
            // 2800 puts 17:02 in the end box and x = 1000 puts 06:05 in the start box. boxRule is
            // not used here, since for a start box it would move x1, the fixed end.
            boxes_[bar.x2 >= bar.x1 ? 2 * day + 1 : 2 * day] = *time;
        }
    }
    emit changed();
}

void AttendanceSchemes::setBox(int box, const QTime& time) {
    if (box < 0 || box >= 14 || !time.isValid()) return;
    boxes_[box] = time;
    boxRule(box);
    emit changed();
}

void AttendanceSchemes::keyInBox(int box) {
    if (box < 0 || box >= 14) return;
    // With the bar shown, a following setBox changes that one time; while it is hidden, the day's
    // other box would be overwritten too.
    bars_[box / 2].shown = true;
    emit changed();
}

void AttendanceSchemes::boxRule(int box) {
    SchemeBar& bar = bars_[box / 2];
    if (!bar.shown) {
        // A hidden day keeps its two times equal, so the partner box follows: box 5, the end of
        // day 2, is copied to box 4.
        boxes_[box % 2 == 0 ? box + 1 : box - 1] = boxes_[box];
    } else if (box % 2 == 0) {
        bar.x1 = schemeX(boxes_[box]);
    } else {
        bar.x2 = schemeX(boxes_[box]);
    }
}

bool AttendanceSchemes::add(const QString& typed) {
    const QString name = runtime::Trim(typed);
    if (name.isEmpty()) return false;
    bool added = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        added = false;
        // One recordset serves both the search and the new row, and dbDenyWrite keeps others from
        // adding the same name in between.
        auto rs = business_.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu Where NameS = ?"), dao::dbOpenDynaset,
                                          dao::dbDenyWrite, {Variant(name)});
        if (!rs->Eof()) {
            rs->Close();
            platform::MsgBox(QStringLiteral("这个名称已经存在，操作被取消。"), platform::vbOKOnly, kTitle);
            return;
        }
        rs->AddNew();
        // Only the name is stored, so the new scheme loads as seven days without working time
        // until its times are saved.
        rs->SetValue(QStringLiteral("NameS"), Variant(name));
        rs->Update();
        rs->Close();
        added = true;
    });
    if (added) {
        names_ << name;
        emit changed();
    }
    return added;
}

bool AttendanceSchemes::rename(const QString& typed) {
    const QString name = runtime::Trim(typed);
    if (name.isEmpty() || selected_ < 0) return false;
    const QString old = names_[selected_];
    bool renamed = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        renamed = false;
        // The check, the scheme and the staff who hold it change together.
        dao::Transaction transaction(business_);
        auto taken = business_.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu Where NameS = ?"),
                                             dao::dbOpenSnapshot, 0, {Variant(name)});
        // The scheme's own present name is found as well, so renaming to an unchanged name is
        // refused.
        if (!taken->Eof()) {
            taken->Close();
            platform::MsgBox(QStringLiteral("这个名称已经存在，操作被取消。"), platform::vbOKOnly, kTitle);
            return;
        }
        taken->Close();
        business_.Execute(QStringLiteral("Update KaoQinShiShu Set NameS = ? Where NameS = ?"), dao::dbFailOnError,
                          {Variant(name), Variant(old)});
        // Staff rows refer to a scheme by its name, and removeSelected counts its holders by that
        // text.
        business_.Execute(QStringLiteral("Update Zhi2Yuan2 Set KQ = ? Where KQ = ?"), dao::dbFailOnError,
                          {Variant(name), Variant(old)});
        transaction.commit();
        renamed = true;
    });
    if (renamed) {
        names_[selected_] = name;
        if (shownName_ == old) shownName_ = name;
        emit changed();
    }
    return renamed;
}

bool AttendanceSchemes::removeSelected() {
    if (selected_ < 0) return false;
    const QString name = names_[selected_];
    // Asked before the transaction starts, so none is open while the user decides.
    if (platform::MsgBox(QStringLiteral("确定删除此项目吗？"), platform::vbYesNo, kTitle) != platform::vbYes) return false;
    bool removed = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        removed = false;
        dao::Transaction transaction(business_);
        auto holders = business_.OpenRecordset(QStringLiteral("Select Count(*) From Zhi2Yuan2 Where KQ = ?"),
                                               dao::dbOpenSnapshot, 0, {Variant(name)});
        const int held = holders->Fields(0).Value().toLong();
        holders->Close();
        // Staff would be left with a scheme that no longer exists.
        if (held > 0) {
            platform::MsgBox(QStringLiteral("有%1个职员使用这个考勤，不能删除。").arg(held), platform::vbOKOnly, kTitle);
            return;
        }
        business_.Execute(QStringLiteral("Delete From KaoQinShiShu Where NameS = ?"), dao::dbFailOnError, {Variant(name)});
        transaction.commit();
        removed = true;
    });
    if (removed) {
        names_.removeAt(selected_);
        // Without a selection rename, removeSelected and save do nothing until select() is called;
        // the bars and boxes still show the deleted scheme's times.
        selected_ = -1;
        emit changed();
    }
    return removed;
}

bool AttendanceSchemes::save() {
    if (selected_ < 0) return false;
    bool saved = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        auto rs = business_.OpenRecordset(QStringLiteral("Select * from KaoQinShiShu Where NameS = ?"), dao::dbOpenDynaset,
                                          dao::dbDenyWrite, {Variant(names_[selected_])});
        saved = !rs->Eof();
        if (!saved) return;
        rs->Edit();
        for (int d = 0; d < 7; ++d) {
            // A day saved with two equal times comes back with its bar hidden, because reload
            // shows a bar only for times that differ.
            rs->SetValue(scheduleStartField(d + 1), Variant::date(runtime::serialFromTime(boxes_[2 * d])));
            rs->SetValue(scheduleEndField(d + 1), Variant::date(runtime::serialFromTime(boxes_[2 * d + 1])));
        }
        rs->Update();
        rs->Close();
    });
    return saved;
}

}  // namespace biz
