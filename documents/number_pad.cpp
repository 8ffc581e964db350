/*
 * Turns clicks on a row of keys into a text, the text into a quantity and the quantity into a
 * stock move. arm opens a round, pressKey and setText edit the text, and finish judges it with
 * padQuantity before calling MoveStock. A non-empty prompt is the armed state, so finish closes
 * the round by clearing it. padLayout and padPosition are pure geometry.
 */
#include "documents/number_pad.h"

#include "documents/stock_transfer.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <cmath>

namespace biz {

// The order matters: pressKey takes the last entry as the delete key, and padPosition counts eight
// keys before "8".
const QStringList& padKeyCaptions() {
    static const QStringList captions = {QStringLiteral("."), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                         QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("-"),
                                         QStringLiteral("D")};
    return captions;
}

// Val stops at the first character that cannot belong to a number, so the round trip through Str
// exposes leftovers: "1-2" reads as 1, and "1" differs from the text. A plain "0" passes and is
// left to finish.
std::optional<double> padQuantity(const QString& text) {
    const double number = runtime::Val(runtime::Variant(text));
    // Str writes the shortest form with a blank before a number that is not negative.
    if (text != runtime::Trim(runtime::Str(runtime::Variant(number)))) return std::nullopt;
    return number;
}

PadLayout padLayout(int width, int height) {
    PadLayout l;
    const int w = int(std::nearbyint(double(width)));
    const int h = int(std::nearbyint(double(height)));
    l.prompt = QRect(0, 0, width / 2, height / 2);
    l.text = QRect(l.prompt.width(), 0, width / 2, height / 2);
    // Multiplying before dividing keeps the rounding from adding up: at width 3330 the last key
    // starts at 3073, where twelve steps of 256 would give 3072.
    for (int i = 0; i < kPadKeys; ++i)
        l.keys[i] = QRect(w * i / kPadKeys, l.text.height(), w / kPadKeys, h - l.text.height());
    return l;
}

QPoint padPosition(QPoint pointer, QSize pad, QSize screen) {
    int left = pointer.x() - pad.width() / kPadKeys * 8;
    int top = pointer.y() - pad.height() / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (left + pad.width() > screen.width()) left = screen.width() - pad.width();
    if (top + pad.height() > screen.height()) top = screen.height() - pad.height();
    return QPoint(left, top);
}

void NumberPad::arm(const QString& goodsCode) {
    goodsCode_ = goodsCode;
    text_.clear();
    prompt_ = kPadPrompt;
}

void NumberPad::pressKey(int index) {
    if (index < 0 || index >= kPadKeys) return;
    if (index == kPadKeys - 1) {
        if (!runtime::Trim(text_).isEmpty()) text_.chop(1);
        return;
    }
    text_ += padKeyCaptions().at(index);
}

bool NumberPad::finish(WorkspaceSession& workspace) {
    if (armed()) {
        // In any other task an armed pad is disarmed without a move.
        if (workspace.currentKind().taskBarDrop == TaskBarDrop::StockTransfer) {
            const std::optional<double> quantity = padQuantity(text_);
            if (!quantity) {
                platform::MsgBox(kPadRefused, platform::vbOKOnly | platform::vbExclamation);
            } else if (*quantity == 0) {
                platform::Beep();
                workspace.propertyBar().setMessage(kPadCancelled);
            } else {
                const PropertyValues& rows = workspace.propertyBar().values();
                StockMove move;
                move.source = rows.valueAt(0);
                move.target = rows.valueAt(1);
                move.code = runtime::Trim(goodsCode_);
                move.quantity = *quantity;
                // Returning here skips the clearing of the prompt, so the pad stays armed with its
                // text.
                if (MoveStock(workspace, move, TransferFrontEnd::Pad) == MoveResult::Failed) return false;
            }
        }
        prompt_.clear();
    }
    workspace.lineGridView().reread();
    return true;
}

}  // namespace biz
