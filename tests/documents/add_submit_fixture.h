#pragma once
// "加入" and "提交" without windows: a task of a kind as its start leaves it (its property rows, its
// working table, the line grid's data source on it, the bar in line mode), a line typed into the
// bar, the buttons pressed through the add-and-submit command, and the lines and rows read back.

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/add_submit.h"
#include "documents/ui/property_bar_pane.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "tests/support/fresh_session.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/task_fixture.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/work_table.h"

#include <functional>
#include <map>
#include <vector>


// A code and the text typed into its row.
struct Entry {
    const char* code;
    const char* value;
};
using Line = std::vector<Entry>;

inline QString c(const char* code) { return biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(code)); }
inline QStringList codeList(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts); }

class AddSubmitTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30, 15)); });
        logInWithRights(QStringLiteral("购进制单;"));
        data(QStringLiteral("Insert Into Huo4Wei4(NoS, Index, T22) Values(7, 'ID7', '一号库')"));
    }
    void TearDown() override {
        testsupport::session().platform().setServices(&ui());
        TaskTest::TearDown();
    }

    // A task of the kind as its start leaves it: its property rows (the starter's, or these
    // codes all shown), its working table, the line grid on it and the bar in line mode.
    void startTask(const QString& kind, const QString& key, const QStringList& ownCodes = {}) {
        setTask(kind, key);
        const biz::StarterKind* starter = biz::findTaskKind(kind)->starter;
        const QStringList props = ownCodes.isEmpty() ? starter->propertyFields : ownCodes;
        const int shown = ownCodes.isEmpty() ? starter->shownCount : int(ownCodes.size());
        biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), props, shown, int(props.size()));
        biz::CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, ownCodes.isEmpty() ? starter->lineFields : ownCodes);
        testsupport::session().workspace().lineGridState().reopen(testsupport::session().data().businessConnectionString(),
                                    QStringLiteral("Select * From [%1]").arg(key));
        biz::FillPropertyGrid(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), temp(), key);
    }
    QString temp() const { return testsupport::session().data().state().programFolder + QStringLiteral("Temp.mdb"); }

    static biz::PropertyValues& rows() { return testsupport::session().workspace().propertyBar().values(); }

    // Types a line: the given rows, and "1" into every other row that must not stay empty.
    static void type(const Line& line) {
        const biz::TaskKind& kind = testsupport::session().workspace().currentKind();
        for (int r = 0; r < rows().rowCount(); ++r) {
            const QString code = biz::FieldCode(testsupport::session().data(), rows().captionAt(r));
            bool optional = false;
            for (const biz::OptionalRow& o : kind.optionalRows) optional |= o.code == code;
            if (kind.optionalRows.isEmpty())
                optional = codeList("T92,T96,T125,T100,T16,T302,T317").contains(code);
            rows().setValueAt(r, optional ? QString() : QStringLiteral("1"));
        }
        for (const Entry& e : line) rows().setValue(runtime::Variant(c(e.code)), runtime::Variant(QString::fromUtf8(e.value)));
    }
    // A press as the bar's button makes it: a press that fails ends the program.
    static void press(int index) {
        if (biz::AddOrSubmitDocument(testsupport::session().documents(), index) == biz::PressOutcome::Failed) platform::EndProgram();
    }

    QStringList captions() const {
        QStringList list;
        for (int r = 0; r < rows().rowCount(); ++r) list << rows().captionAt(r);
        return list;
    }
    static QStringList captionsOf(const char* codes) {
        QStringList list;
        for (const QString& code : codeList(codes)) list << biz::FieldCaption(testsupport::session().data(), code);
        return list;
    }
    // The lines of the working table, the columns joined by "|".
    QStringList lines(const QString& columns, const QString& table = testsupport::session().workspace().currentTaskKey()) {
        QStringList list;
        for (const QStringList& row : queryRows(dataDb(), QStringLiteral("Select %1 From [%2]").arg(columns, table)))
            list << row.join(QLatin1Char('|'));
        return list;
    }
    QString listSource(const QString& caption) {
        QString value;
        biz::DShu3Xing4Lan2(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey(), QStringLiteral("Name"), caption, QStringLiteral("RecordsetName"), value);
        return value.trimmed();
    }
    // The captions the task's layout table shows, as the bar lists them when the task is taken up
    // again: a Submit leaves the table as its bar.
    QStringList shownInLayout() {
        QStringList list;
        for (const biz::PropertyRow& row : biz::shownPropertyRows(testsupport::session().data(), temp(), testsupport::session().workspace().currentTaskKey())) list << row.caption;
        return list;
    }
    static QString today() { return runtime::Format(runtime::Date(), QStringLiteral("Short Date")); }
};
