/*
 * Switches the property bar between entering a new line and editing an existing one. optionClick
 * holds both actions and falls back to the first by calling itself when there is no line to edit.
 * The bar's suppressOptionClick count is the shared state: selectOptionQuietly raises it around a
 * selection, and optionClick returns while it is not zero. SetPropertyBarNewMode relies on the
 * opposite, an unsuppressed selection whose click runs the action.
 */
#include "documents/bar_options.h"

#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "documents/doc_defaults.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_bar_pane_view.h"
#include "workspace/task_model.h"

#include <QScopedValueRollback>

namespace biz {

void selectOptionQuietly(PropertyBar& bar, int index) {
    // Adds one to the count instead of setting it to 1, so nested use works; the old count comes
    // back when the scope ends, also through an exception.
    const QScopedValueRollback<qint16> quiet(bar.suppressOptionClick, qint16(bar.suppressOptionClick + 1));
    bar.setOptionChecked(index, true);
}

void optionClick(DocumentSession& docs, int index, const std::function<void()>& accountBookTab) {
    WorkspaceSession& workspace = docs.workspace();
    PropertyBar& bar = workspace.propertyBar();
    if (bar.suppressOptionClick != 0) return;
    PropertyValues& rows = bar.values();
    const TaskKind& kind = workspace.currentKind();

    if (index == 0) {
        // The action can be called without a click, so the mark is set here; quietly, or the
        // selection would run this action again.
        selectOptionQuietly(bar, 0);
        if (kind.is(TaskKindId::AccountBooks)) {
            if (accountBookTab) accountBookTab();
            FillDocumentDefaults(workspace);
        } else if (kind.is(TaskKindId::Complaint) || kind.is(TaskKindId::Consultation)) {
            rows.setAllValues(QString());
            FillDocumentDefaults(workspace);
        } else if (kind.is(TaskKindId::AttendanceSheet)) {
            for (int r = 0; r < rows.rowCount(); ++r) {
                QString caption = runtime::Trim(rows.captionAt(r));
                QString code;
                LookupFieldPair(workspace.data(), caption, code);
                if (code == field::recordDate || code == field::recordTime) {
                    // Either of the two rows sets both by caption, so date and time are filled
                    // together and neither is blanked when its turn comes.
                    rows.setValue(FieldCaption(workspace.data(), field::recordDate), runtime::Date());
                    rows.setValue(FieldCaption(workspace.data(), field::recordTime), runtime::Time());
                } else {
                    rows.setValueAt(r, QStringLiteral(" "));
                }
            }
        } else {
            rows.setAllValues(QString());
        }
        return;
    }
    if (index != 1) return;

    // Any error ends the action where it is, without a message.
    try {
        const long records = workspace.lineGridView().isPresent() ? workspace.lineGridState().recordCount() : 0;
        if (records <= 0) {
            // This fallback runs inside the try block, so its numbered errors are swallowed, while
            // those of a direct call with index 0 reach the caller.
            optionClick(docs, 0, accountBookTab);
            return;
        }
        if (kind.is(TaskKindId::AccountBooks) && bar.tabCaption(bar.currentTab()) != QStringLiteral("单据明细")) {
            platform::MsgBox(QStringLiteral("在帐簿维护功能中，只能在单据明细选项卡内进行修改单据明细项的动作。"),
                             platform::vbExclamation, kind.name);
            optionClick(docs, 0, accountBookTab);
        } else {
            LoadLineIntoProperties(workspace, docs.editedLine());
        }
        if (lineGridShown(workspace.lineGridView())) workspace.lineGridState().updateCounter();
    } catch (const runtime::NumberedError&) {
    }
}

void SetPropertyBarNewMode(WorkspaceSession& workspace) {
    PropertyBar& bar = workspace.propertyBar();
    if (workspace.lineGridView().isPresent() && workspace.lineGridState().busy()) return;
    // Leaving here keeps the values typed so far, which the option's action would empty.
    if (bar.optionChecked(0)) return;
    // As a click: the option's action runs.
    bar.setOptionChecked(0, true);
    PropertyBarPaneView& pane = workspace.propertyBarPaneView();
    if (!pane.isPresent()) return;
    if (workspace.currentKind().is(TaskKindId::AccountBooks)) {
        pane.rerunTabHandling();
        FillDocumentDefaults(workspace);
    }
}

}  // namespace biz
