#pragma once
// The field checks without a window: the property bar's state with scripted editors, a task of a
// goods kind with its layout table in Temp.mdb and its working table in the business database,
// and a small business database (goods, units, storage places, departments, staff, traders). An
// edit is committed as the bar's commit does it: the value written under the row's caption,
// reject preset by the editor kind, the check of the current kind dispatched, the old value
// written back on refusal.

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/upgrade.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_dispatch.h"
#include "documents/field_check_protocol.h"
#include "documents/field_checks.h"
#include "documents/list_sources.h"
#include "runtime/functions.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/work_table.h"

#include <QList>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace checktest {

// The bar's editors, scripted: the text committed, the items the list offered, the grid's focus.
class ScriptedEditor : public biz::FieldCheckEditor {
public:
    QString editor;
    QStringList items;
    int focused = 0;

    QString editorText() const override { return editor; }
    bool listHasItems() const override { return !items.isEmpty(); }
    bool listOffers(const QString& value) const override { return items.contains(value); }
    void focusGrid() override { ++focused; }
};

enum class Editor { Text, List, Date, Reader };

// What one committed edit gave.
struct Outcome {
    qint16 reject = 0;
    QString oldValue;
};

class FieldCheckTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // the columns every start-up adds (the unit formula among them)
        biz::addFieldChecks(testsupport::session().documents().fieldChecks(),
                            [this]() -> biz::FieldCheckEditor* { return &editor; });
        seed();
    }
    void TearDown() override {
        DatabaseTest::TearDown();
    }

    // Starts a task of the kind: its layout table with every property row the kind has (line
    // and header rows alike), its working table, and a bar of those rows, empty.
    void startTask(const QString& kind, const QString& key) {
        const biz::StarterKind* starter = biz::findStarterKind(biz::taskKindId(kind));
        ASSERT_NE(starter, nullptr);
        startLayout(kind, key, starter->propertyFields, starter->lineFields);
    }
    // The same for a kind whose starter is not built yet: a layout of these property rows.
    void startLayout(const QString& kind, const QString& key, const QStringList& propertyFields, const QStringList& lineFields) {
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), key});
        biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
        biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), propertyFields, int(propertyFields.size()), int(propertyFields.size()));
        biz::CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, lineFields);
        editor = ScriptedEditor();
        testsupport::session().workspace().propertyBar().reset();
        QList<biz::PropertyRow> lines;
        for (const QString& code : propertyFields) {
            const QString caption = biz::FieldCaption(testsupport::session().data(), code);
            lines << biz::PropertyRow{caption, QString(), biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), caption)};
        }
        rows().setRows(lines);
        rows().setCurrentRow(0);
    }

    biz::PropertyValues& rows() { return testsupport::session().workspace().propertyBar().values(); }
    // The first row with the caption; -1 when none.
    int rowOf(const QString& caption) {
        for (int r = 0; r < rows().rowCount(); ++r)
            if (rows().captionAt(r) == caption) return r;
        return -1;
    }
    QString get(const QString& caption) { return rows().valueAt(rowOf(caption)); }
    // Writes the text, as it is, into every row with the caption.
    void put(const QString& caption, const QString& text) {
        for (int r = 0; r < rows().rowCount(); ++r)
            if (rows().captionAt(r) == caption) rows().setValueAt(r, text);
    }
    void goTo(int row) { rows().setCurrentRow(row); }
    QString message() { return testsupport::session().workspace().propertyBar().message(); }
    // The lines of errors that ended a check, in the operation log, oldest first.
    QStringList checkErrors() {
        return loggedActions().filter(QRegularExpression(QStringLiteral("^字段检查中止")));
    }
    // The operation log's actions, oldest first.
    QStringList loggedActions() {
        QStringList actions;
        for (const QStringList& row : queryRows(onlyDb(), QStringLiteral("Select 动作 From 日志"))) actions << row.first();
        return actions;
    }

    // The values of captions, set without any check (a bar as a refill or a user left it).
    void fillBar(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [caption, value] : values) put(QString::fromUtf8(caption), QString::fromUtf8(value));
    }
    QString at(const char* caption) { return get(QString::fromUtf8(caption)); }
    QString atCode(const char* code) { return get(biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(code))); }

    // The items the row's list editor offers, as the bar fills it when the editor opens.
    QStringList listOf(const QString& caption) {
        const QString goods = get(QStringLiteral("商品编号"));
        return biz::ListSourceValues(testsupport::session().data(), testsupport::session().workspace().currentKind(),
                                     testsupport::session().workspace().currentTaskKey(), caption,
                                     biz::propertyLayoutEntry(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), caption), [goods] { return goods; });
    }

    // The check of the current kind with a preset (-1 refused, 0 accepted) and the old value.
    static biz::CheckResult dispatch(qint16 preset, const QString& oldValue) {
        biz::DocumentSession& docs = testsupport::session().documents();
        return docs.fieldChecks().dispatch(docs, testsupport::session().workspace().currentKind(),
                                           preset == -1 ? biz::CheckVerdict::Refused : biz::CheckVerdict::Accepted, oldValue);
    }
    // A check's answer in the outcome's terms.
    static Outcome outcomeOf(const biz::CheckResult& check) { return {qint16(check.refused() ? -1 : 0), check.oldValue}; }
    // The check called straight: an error it ended with reaches the test.
    static Outcome checked(qint16 preset, const QString& oldValue) {
        const biz::CheckResult check = dispatch(preset, oldValue);
        check.passOnError();
        return outcomeOf(check);
    }

    // Commits `text` in the row `row` as the bar does with that editor.
    Outcome commitRow(int row, const QString& text, Editor editor = Editor::Text) {
        goTo(row);
        const QString caption = rows().captionAt(row);
        Outcome out;
        out.oldValue = rows().valueAt(row);
        const QString trimmed = runtime::Trim(text);
        switch (editor) {
        case Editor::Text:
        case Editor::List:
            this->editor.items = editor == Editor::List ? listOf(caption) : QStringList();
            this->editor.editor = trimmed;
            put(caption, trimmed);
            out.reject = -1;
            break;
        case Editor::Date:
            rows().setValueAt(row, text);
            out.reject = 0;
            break;
        case Editor::Reader:
            rows().setValueAt(row, text);
            out.reject = 0;
            break;
        }
        out = outcomeOf(dispatch(out.reject, out.oldValue));  // an error passed over, as the bar does
        if (out.reject == -1 && editor != Editor::Date) {
            if (editor == Editor::Reader) rows().setValueAt(row, out.oldValue);
            else put(caption, out.oldValue);
        }
        return out;
    }
    // Commits `text` in the row of `caption` as the bar does, the list editor offering `items`
    // (none: a text edit); `preset` is the reject the caller presets.
    Outcome commitOffering(const QString& caption, const QString& text, const QStringList& items = {}, qint16 preset = -1) {
        const int row = rowOf(caption);
        EXPECT_GE(row, 0) << caption.toStdString();
        goTo(row);
        Outcome out;
        out.oldValue = rows().valueAt(row);
        this->editor.items = items;
        this->editor.editor = text;
        put(caption, text);
        out = outcomeOf(dispatch(preset, out.oldValue));  // an error passed over, as the bar does
        if (out.reject == -1) put(caption, out.oldValue);
        return out;
    }
    Outcome commit(const char* caption, const QString& text, Editor editor = Editor::Text) {
        const int row = rowOf(QString::fromUtf8(caption));
        EXPECT_GE(row, 0) << caption;
        return commitRow(row, text, editor);
    }
    Outcome commitCode(const char* code, const QString& text, Editor editor = Editor::Text) {
        const int row = rowOf(biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(code)));
        EXPECT_GE(row, 0) << code;
        return commitRow(row, text, editor);
    }

    // The goods, units, places, departments, staff and traders every check test works with.
    void seed() {
        data(QStringLiteral(
            "Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T59,T58,T61,T60,T15,T70,T100,T54,T23,T42) "
            "Values('G001','螺丝钉','6901','个','个、',0.17,10,11.7,12,14.04,15,5,'不锈钢',8,100,10)"));
        data(QStringLiteral(
            "Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T59,T58,T61,T60,T15,T70,T100,T54,T23,T42) "
            "Values('G002','老王''s 螺母','6902','只','只、',0.13,2,2.26,3,3.39,4,1,'铜',1.5,0,0)"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','个',1,0,'个、','1')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','盒',10,2,'盒、','10')"));
        data(QStringLiteral("Insert Into Huo4Wei4(NOS,INDEX,T22) Values(1,'1','一号库')"));
        data(QStringLiteral("Insert Into Huo4Wei4(NOS,INDEX,T22) Values(2,'2','老李''s 库')"));
        data(QStringLiteral("Insert Into Bu4Men2(T21,Index) Values('采购部','3')"));
        data(QStringLiteral("Insert Into Bu4Men2(T21,Index) Values('老张''s 部','4')"));
        data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37) Values('0001','张三')"));
        data(QStringLiteral("Insert Into Ke4Shang1(T24,T31,T96) Values('K01','宏达公司','老客户')"));
        data(QStringLiteral("Insert Into Ke4Shang1(T24,T31,T96) Values('K02','O''Neil 贸易','新客户')"));
    }

    ScriptedEditor editor;
};

}  // namespace checktest

using checktest::Editor;
using checktest::FieldCheckTest;
using checktest::ScriptedEditor;
