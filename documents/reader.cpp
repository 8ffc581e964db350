/*
 * Takes codes from a reader device, polled from a serial port or arriving as keys, and enters them
 * into the property bar. Stored settings hold port, prefix, suffix and start flag; the panel is
 * written there first, and StartStopReader then reads them back to open or close the port. Both
 * input paths append to the bar's shared readerBuffer, cut out one framed code and, by the entry
 * of the current task kind, hand it to enterCode or clockCode. Changing the port or the start box
 * clears that buffer, so half a code does not join the next one.
 */
#include "documents/reader.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/port_settings.h"
#include "data/program_settings.h"
#include "data/field_dictionary.h"
#include "documents/attendance_schedule.h"
#include "platform/platform.h"
#include "platform/reader_port.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QScopedValueRollback>

namespace biz {

namespace {

const QString kPortKey = QStringLiteral("端口");
const QString kPrefixKey = QStringLiteral("设定前缀符");
const QString kSuffixKey = QStringLiteral("设定后缀符");
const QString kStartKey = QStringLiteral("启动设备");
const QString kKeyboard = QStringLiteral("Keyboard");

struct SettingRow {
    QString name, defaultValue;
};
// The order is part of the contract: ReaderSettings pairs the panel's values with these rows by
// index when it writes.
const QList<SettingRow>& settingRows() {
    static const QList<SettingRow> rows = {{kPortKey, QStringLiteral("COM1")},
                                           {kPrefixKey, QStringLiteral("#")},
                                           {kSuffixKey, QStringLiteral("#")},
                                           {kStartKey, QStringLiteral("0")}};
    return rows;
}

std::unique_ptr<dao::Recordset> openSettings(const DataSession& data) {
    // Without an open settings database the callers get null and leave panel and port as they are.
    if (!data.databaseIsOpen(HeldDatabase::Settings)) return nullptr;
    dao::DatabasePtr sys = data.settingsDatabase();
    auto rs = sys->OpenRecordset(QStringLiteral("Select * From SysInIs Where Index = ?"), dao::dbOpenDynaset, 0, {kReaderSection});
    // Both ends at once mean that the section has no record at all. A section lacking only some of
    // its rows is not filled up here.
    if (rs->Eof() && rs->Bof()) {
        for (const SettingRow& row : settingRows()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Index"), kReaderSection);
            rs->SetValue(QStringLiteral("Name"), row.name);
            rs->SetValue(QStringLiteral("Shape"), row.defaultValue);
            rs->Update();
        }
        rs->Requery();
    }
    return rs;
}

// The Shape of one setting; false when the section lacks its row.
bool findSetting(dao::Recordset& rs, const QString& name, QString& shape) {
    // A Find's criteria take no "?", so the name is written into them.
    rs.FindFirst(QStringLiteral("Name = ") + dao::SqlQuote(name));
    // A miss leaves shape untouched, so callers either test the result or start from an empty
    // string.
    if (rs.NoMatch()) return false;
    shape = rs.Value(QStringLiteral("Shape")).displayText();
    return true;
}

bool onDetailTab(const PropertyBar& bar) {
    return bar.tabCaption(bar.currentTab()) == kDetailTab;
}

bool barHasRow(const PropertyValues& rows, const QString& rowCaption) {
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.captionAt(r) == rowCaption) return true;
    return false;
}

// Sub_3: the last row with the caption; its value and its index (-1 when none).
int findRow(PropertyValues& rows, const QString& rowCaption, QString& value) {
    QString c = rowCaption;
    QString v;
    // The row starts at -1 because a search without a match changes nothing; that -1 then marks
    // the caption as missing.
    qint32 col = 0, row = -1;
    rows.find(c, v, col, row);
    value = row >= 0 ? v : QString();
    return row;
}

void makeCurrent(PropertyValues& rows, int row) {
    if (row >= 0) rows.setCurrentRow(row);
}

}  // namespace

// ------------------------------------------------------------------ framing

ReaderFrame frameReaderCode(const QString& buffer, const QString& prefix, const QString& suffix) {
    // With # as both marks, the buffer x#690# followed by CR LF gives prefixAt 1, suffixAt 5, code
    // 690, framed #690# and consumed 8. The leading x counts as consumed too, since consumed is
    // measured from the start of the buffer.
    ReaderFrame f;
    f.prefixAt = buffer.indexOf(prefix);
    if (f.prefixAt < 0) return f;
    const int codeAt = f.prefixAt + int(prefix.size());
    // The search starts behind the prefix, so one character can serve as both marks; from prefixAt
    // it would find the prefix itself.
    f.suffixAt = buffer.indexOf(suffix, codeAt);
    if (f.suffixAt < 0) return f;
    f.complete = true;
    f.code = buffer.mid(codeAt, f.suffixAt - codeAt);
    const int end = f.suffixAt + int(suffix.size());
    f.framed = buffer.mid(f.prefixAt, end - f.prefixAt);
    f.consumed = end;
    // A line end behind the suffix goes with the code, or it would stay at the head of the buffer.
    // If only the CR has arrived, one character is taken and Timer1_Timer drops the LF later.
    if (buffer.mid(end, 2) == QStringLiteral("\r\n")) f.consumed += 2;
    else if (end < buffer.size() && (buffer.at(end) == u'\r' || buffer.at(end) == u'\n')) f.consumed += 1;
    return f;
}

QChar readerKeyCharacter(int keyCode) {
    // Digit and letter keys carry the code of their character, so letters come out in upper case:
    // key 65 gives A.
    if (keyCode >= 33 && keyCode <= 90) return QChar(keyCode);
    switch (keyCode) {
    case 186: return u';';
    case 187: return u'=';
    case 188: return u'\'';
    case 189: return u'-';
    case 190: return u'`';
    case 191: return u'/';
    case 192: return u'~';
    case 219: return u'[';
    case 220: return u'\\';
    case 221: return u']';
    default: return QChar();
    }
}

// Gives a code that readerKeyCharacter turns back into the same character, with small letters
// folded to capitals. A semicolon (59) lies in the direct range and gives 59, not 186; both read
// back as a semicolon. 0 means that no key code is known.
int readerKeyCodeForCharacter(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= u'a' && c <= u'z') return c - u'a' + u'A';
    if (c >= 33 && c <= 90) return c;
    switch (c) {
    case u'[': return 219;
    case u'\\': return 220;
    case u']': return 221;
    case u'~': return 192;
    case u'`': return 190;
    default: return 0;
    }
}

// ------------------------------------------------------------------ entries

const QList<ReaderEntry>& readerEntries() {
    // Built once and constant afterwards, so the pointers findReaderEntry hands out stay valid.
    static const QList<ReaderEntry> entries = [] {
        QList<ReaderEntry> list;
        for (TaskKindId kind : {TaskKindId::CounterRetail, TaskKindId::WholesaleDocument,
                                TaskKindId::PurchaseDocument, TaskKindId::ProductIntake,
                                TaskKindId::OpeningStock, TaskKindId::GoodsMaintenance,
                                TaskKindId::QuotationPlans}) {
            ReaderEntry e;
            e.kind = kind;
            e.codeField = field::barcode;
            e.byPoll = true;
            e.addFirst = true;
            e.afterField = field::salesQuantity;
            e.afterValue = QStringLiteral("1");
            list << e;
        }
        // This kind has byKeys and not byPoll, so its codes come through OnReaderKey and go to
        // clockCode; the kinds above come through Timer1_Timer and enterCode.
        ReaderEntry clock;
        clock.kind = TaskKindId::AttendanceSheet;
        clock.codeField = field::staffNumber;
        clock.byKeys = true;
        clock.stampsDateTime = true;
        clock.afterField = field::clockKind;
        clock.addAfter = true;
        list << clock;
        return list;
    }();
    return entries;
}

const ReaderEntry* findReaderEntry(TaskKindId kind) {
    for (const ReaderEntry& e : readerEntries())
        if (e.kind == kind) return &e;
    return nullptr;
}

bool isReaderKind(TaskKindId kind) { return findReaderEntry(kind) != nullptr; }

// ------------------------------------------------------------------ the reader

Reader::Reader(WorkspaceSession& workspace, ReaderPanel& panel, ReaderBarActions& bar, platform::ReaderPort& port)
    : workspace_(workspace), state_(workspace.propertyBar()), panel_(panel), bar_(bar), port_(port) {}

void Reader::ReaderSettings(ReaderSettingsMode mode) {
    // An empty guard reads as 0 and lets the call pass. During a Read it is 1, so a Write set off
    // by the panel's setters returns here instead of storing a half-filled panel.
    if (runtime::Val(loadGuard_) != 0) return;
    auto rs = openSettings(workspace_.data());
    if (!rs) return;
    if (mode == ReaderSettingsMode::Read) {
        // While the panel is filled, what its changes call back here does nothing.
        const QScopedValueRollback<QString> reading(loadGuard_, QStringLiteral("1"));
        QString shape;
        if (findSetting(*rs, kPortKey, shape)) panel_.setPort(shape);
        if (findSetting(*rs, kPrefixKey, shape)) panel_.setPrefix(shape);
        if (findSetting(*rs, kSuffixKey, shape)) panel_.setSuffix(shape);
        if (findSetting(*rs, kStartKey, shape)) panel_.setStarted(runtime::Val(shape) != 0);
    } else {
        const QStringList values = {panel_.port(), panel_.prefix(), panel_.suffix(),
                                    panel_.started() ? QStringLiteral("1") : QStringLiteral("0")};
        for (int i = 0; i < settingRows().size(); ++i) {
            rs->FindFirst(QStringLiteral("Name = ") + dao::SqlQuote(settingRows().at(i).name));  // criteria take no "?"
            // A missing row is skipped, not added, and the remaining settings are still stored.
            if (rs->NoMatch()) continue;
            rs->Edit();
            rs->SetValue(QStringLiteral("Shape"), values.at(i));
            rs->Update();
        }
    }
}

bool Reader::keyboardModeActive() const {
    // Asks the panel, not the stored settings, so a change counts before it is written.
    return panel_.port().trimmed() == kKeyboard && panel_.started() && isReaderKind(workspace_.currentKind().id);
}

// What a port error does; `stop` when the rest of StartStopReader is left out.
void Reader::applyPortError(int number, bool& stop) {
    PropertyBar& bar = state_;
    switch (number) {
    case 68:
    case 8002:
        platform::Beep();
        // The device is stopped: a port that cannot be opened has nothing to poll.
        panel_.setPolling(false);
        // The untick comes before Check1_Click, so the nested run stores start 0 and takes the
        // closing path. Should it meet the same error, started() is already false and the nesting
        // ends.
        if (panel_.started()) {
            panel_.setStarted(false);
            Check1_Click();
        }
        // Needed when the box was already unticked, for then Check1_Click above has not stored the
        // panel.
        ReaderSettings(ReaderSettingsMode::Write);
        // Said after the untick, whose re-apply reports the stopped device: the reason stays.
        bar.setMessage(QStringLiteral("当前端口无效"));
        stop = true;
        return;
    // Leaves stop unset: StartStopReader begins with a close, and a port that was not open must
    // not keep the later steps from running.
    case 8012:
        bar.setMessage(QStringLiteral("设备没打开"));
        return;
    case 8005:
        bar.setMessage(QStringLiteral("端口已经打开"));
        stop = true;
        return;
    default:
        bar.setMessage(QString::number(number));
        stop = true;
        return;
    }
}

void Reader::StartStopReader() {
    if (!isReaderKind(workspace_.currentKind().id)) return;
    // Works from the stored settings, so a caller that changed the panel must write them before
    // calling.
    auto rs = openSettings(workspace_.data());
    if (!rs) return;
    QString port, start;
    findSetting(*rs, kPortKey, port);
    findSetting(*rs, kStartKey, start);
    // The blank that stands for an emptied port box stays in front of what the user types next
    // (" COM3"): the port is the name without it.
    const QString name = port.trimmed();
    PropertyBar& bar = state_;
    const QString stateText = start == QStringLiteral("0") ? QStringLiteral("设备已经关闭") : QStringLiteral("设备已经启动");

    if (name == kKeyboard) {
        bar.setMessage(stateText);
        return;
    }
    panel_.setPort(port);
    // COM12 gives three blanks and 12, which Val reads as 12. A name of three characters or fewer
    // leaves only blanks and gives 0.
    const int number = int(runtime::Val(QString(3, u' ') + name.mid(3)));
    bool stop = false;
    // Runs one port step unless an earlier one set stop. Only runtime errors are turned into
    // messages; other exceptions pass to the caller.
    const auto attempt = [&](const std::function<void()>& step) {
        if (stop) return;
        try {
            step();
        } catch (const runtime::RuntimeError& e) {
            applyPortError(e.number(), stop);
        }
    };
    // Closing comes first, so the new number is set on a closed port.
    attempt([&] { port_.close(); });
    attempt([&] { port_.setPortNumber(number); });
    if (stop) return;
    if (start == QStringLiteral("0")) {
        attempt([&] {
            if (port_.isOpen()) port_.close();
        });
        if (stop) return;
        bar.setMessage(stateText);
        panel_.setPolling(false);
    } else {
        attempt([&] { port_.open(); });
        // Returning here keeps the error message from being overwritten and polling from starting
        // on a port that did not open.
        if (stop) return;
        bar.setMessage(stateText);
        panel_.setPolling(true);
    }
}

void Reader::Check1_Click() {
    state_.readerBuffer.clear();
    // Must come before StartStopReader, which would otherwise act on the old start flag.
    ReaderSettings(ReaderSettingsMode::Write);
    StartStopReader();
}

void Reader::Combo2_Change() {
    state_.readerBuffer.clear();
    if (panel_.port().isEmpty()) panel_.setPort(QStringLiteral(" "));
    // A port change stops a started device; the user has to tick the box again to start it on the
    // new port.
    if (panel_.started()) {
        panel_.setStarted(false);
        Check1_Click();
    }
    ReaderSettings(ReaderSettingsMode::Write);
}

void Reader::Text3_Change(int index) {
    switch (index) {
    case 0:
        if (panel_.prefix().isEmpty()) panel_.setPrefix(QStringLiteral(" "));
        break;
    case 1:
        // An empty suffix would be found right behind the prefix and frame an empty code, so a
        // blank takes its place.
        if (panel_.suffix().isEmpty()) panel_.setSuffix(QStringLiteral(" "));
        break;
    case 2:
        if (panel_.shownCode().isEmpty()) panel_.setShownCode(QStringLiteral(" "));
        break;
    default:
        return;
    }
    // Storing is enough: the marks are read from the panel each time a buffer is framed, so the
    // port needs no restart.
    ReaderSettings(ReaderSettingsMode::Write);
}

// The barcode kinds: the complete bar added first, the code into its row and checked, then the
// row that follows an accepted code.
void Reader::enterCode(const ReaderEntry& entry, const QString& code) {
    PropertyBar& bar = state_;
    PropertyValues& rows = bar.values();
    // The finished line is added before the code is entered; otherwise the new code would
    // overwrite the one still in the bar.
    if (entry.addFirst && bar_.propertiesComplete()) bar_.pressAdd();
    const QString codeCaption = FieldCaption(workspace_.data(), entry.codeField);
    QString oldValue;
    // The check works on the current row, so the code's row is selected first. The same search
    // yields the old text that the check receives.
    makeCurrent(bar.values(), findRow(bar.values(), codeCaption, oldValue));
    rows.setValue(codeCaption, code);
    const CheckResult check = bar_.runFieldCheck(CheckVerdict::Accepted, oldValue);
    check.passOnError();
    // A refused code ends here, so the row that follows it keeps its value.
    if (check.refused()) {
        rows.setValue(codeCaption, check.oldValue);
        return;
    }
    const QString afterCaption = FieldCaption(workspace_.data(), entry.afterField);
    // A bar without this row stays on the code row. Otherwise the row becomes current with its
    // preset value, such as 1 for the sales quantity.
    if (barHasRow(bar.values(), afterCaption)) {
        QString ignored;
        makeCurrent(bar.values(), findRow(bar.values(), afterCaption, ignored));
        rows.setValue(afterCaption, entry.afterValue);
    }
    bar_.focusGrid();
    bar.setMessage(QStringLiteral(" "));
}

// The clock kind: the card's holder through the kind's check, 上班 or 下班 by the schedule's
// midpoint, and the line added.
void Reader::clockCode(const ReaderEntry& entry, const QString& code) {
    PropertyBar& bar = state_;
    PropertyValues& rows = bar.values();
    const QString codeCaption = FieldCaption(workspace_.data(), entry.codeField);
    QString oldValue;
    const int row = findRow(bar.values(), codeCaption, oldValue);
    makeCurrent(bar.values(), row);
    // An open editor is committed before the code is written, so that its text cannot land on top
    // of the code later.
    bar_.commitEditor();
    bar_.hideEditors();
    const QString staffNo = runtime::Trim(code);
    const double midpoint = ScheduleMidTime(*workspace_.data().businessDatabase(), staffNo).toDate();
    // Times compare as fractions of a day. With a midpoint of 12:00 (0.5), a card at 08:30 (about
    // 0.354) gives 上班; one at exactly 12:00 already gives 下班.
    const QString duty = runtime::Time().toDate() < midpoint ? QStringLiteral("上班") : QStringLiteral("下班");
    makeCurrent(bar.values(), row);
    rows.setValue(codeCaption, staffNo);
    // Selected again so the check runs on the code row whatever the steps before did to the
    // current row.
    makeCurrent(bar.values(), row);
    const CheckResult check = bar_.runFieldCheck(CheckVerdict::Accepted, oldValue);
    check.passOnError();
    if (check.refused()) {
        rows.setValue(codeCaption, check.oldValue);
        return;
    }
    rows.setValue(FieldCaption(workspace_.data(), entry.afterField), duty);
    bar.setMessage(QStringLiteral(" "));
    makeCurrent(bar.values(), row);
    // Adding comes last, when the date and time set by OnReaderKey, the staff number and the duty
    // are in the bar.
    if (entry.addAfter) bar_.pressAdd();
}

void Reader::OnReaderKey(qint32 keyCode, qint32 count) {
    // Reset first, so a key dropped by an early return does not count as part of a code.
    lastKeyInCode_ = false;
    if (count < 1) return;
    const QChar ch = readerKeyCharacter(keyCode);
    if (ch.isNull()) return;
    PropertyBar& bar = state_;
    QString& buffer = bar.readerBuffer;
    buffer += ch;
    const ReaderEntry* entry = findReaderEntry(workspace_.currentKind().id);
    // For a kind read by poll the character stays in the shared buffer, where Timer1_Timer frames
    // it together with the port's text.
    if (!entry || !entry->byKeys) return;

    const QString prefix = panel_.prefix();
    ReaderFrame f = frameReaderCode(buffer, prefix, panel_.suffix());
    if (f.prefixAt < 0) {
        if (onDetailTab(bar)) buffer.clear();
    } else if (f.prefixAt > 0) {
        // Text before the prefix is cut off and the rest framed again, since the old offsets no
        // longer fit: AB#12 becomes #12 with prefixAt 0.
        buffer = buffer.mid(f.prefixAt);
        f = frameReaderCode(buffer, prefix, panel_.suffix());
    }
    panel_.setShownCode(buffer);
    // Set before the completeness test, so the key that completes a code counts as part of it.
    lastKeyInCode_ = onDetailTab(bar) && f.prefixAt >= 0;
    if (!f.complete) {
        panel_.setShownCodeIncomplete(true);
        return;
    }
    panel_.setShownCode(f.code);
    panel_.setShownCodeIncomplete(false);
    // The stamp is written whichever tab is shown; only entering the code below needs the detail
    // tab.
    if (entry->stampsDateTime) {
        bar.values().setValue(FieldCaption(workspace_.data(), field::recordDate), runtime::Date());
        bar.values().setValue(FieldCaption(workspace_.data(), field::recordTime), runtime::Time());
    }
    if (onDetailTab(bar)) clockCode(*entry, f.code);
    buffer.clear();
}

void Reader::Timer1_Timer() {
    // The events pumped below may raise the timer again; one poll at a time.
    if (polling_) return;
    const QScopedValueRollback<bool> running(polling_, true);
    platform::DoEvents();
    PropertyBar& bar = state_;
    QString& buffer = bar.readerBuffer;
    try {
        // If reading fails, the buffer keeps its earlier text and the poll goes on with that.
        buffer += port_.readAll();
    } catch (const runtime::RuntimeError&) {
        // Port errors are reported when the settings are applied, not by the poll.
    }
    // The LF of a CR LF whose CR went with the previous code.
    if (droppedCarriageReturn_ && buffer.startsWith(u'\n')) buffer.remove(0, 1);
    // When nothing is left the flag stays set, so an LF arriving in a later poll is still dropped.
    if (!buffer.isEmpty()) droppedCarriageReturn_ = false;
    if (buffer.isEmpty()) return;
    bar_.commitEditor();

    const ReaderFrame f = frameReaderCode(buffer, panel_.prefix(), panel_.suffix());
    // The text stays in the buffer for the next poll: #69 shows the frame error now, and once 0#
    // arrives the code 690 is complete.
    if (!f.complete) {
        panel_.setShownCode(buffer);
        panel_.setShownCodeIncomplete(true);
        bar.setMessage(kReaderFrameError);
        return;
    }
    panel_.setShownCode(f.framed);
    panel_.setShownCodeIncomplete(false);
    // True when exactly one character, a CR, was taken behind the suffix. For #690# and a CR,
    // suffixAt is 4 and consumed 6, which fits; with CR LF consumed is 7 and no LF is awaited.
    droppedCarriageReturn_ = f.consumed == f.suffixAt + int(panel_.suffix().size()) + 1 &&
                             buffer.at(f.consumed - 1) == u'\r';

    const ReaderEntry* entry = findReaderEntry(workspace_.currentKind().id);
    if (entry && entry->byPoll && onDetailTab(bar)) enterCode(*entry, f.code);
    // Entering the code may have led to a handler that clears the shared buffer; then there is
    // nothing to cut off.
    if (buffer.isEmpty()) return;
    // One code is handled per poll: #1##2# enters 1 and leaves #2# for the next. A code that was
    // not entered, because of the tab or the kind, is removed as well.
    buffer = buffer.mid(f.consumed);
}

platform::SerialLine readerSerialLine(const AppState& state, int number) {
    // Port 3 is looked up as Ports/COM3Parity and Ports/COM3StopBits.
    const QString name = QStringLiteral("Ports/COM%1").arg(number);
    // If the port name maps to no device, line.device keeps its initial value.
    platform::SerialLine line;
    // The same mapping of port names to devices as the receipt printer's.
    if (const std::optional<platform::PortDevice> device = portDevice(state, QStringLiteral("COM%1").arg(number)))
        line.device = device->path;
    line.parity = programSetting(state, name + QStringLiteral("Parity"), QStringLiteral("none"));
    // Only the text 2 gives two stop bits; other settings, 1.5 included, count as 1.
    line.stopBits = programSetting(state, name + QStringLiteral("StopBits"), QStringLiteral("1")).trimmed() == QStringLiteral("2") ? 2 : 1;
    return line;
}

}  // namespace biz
