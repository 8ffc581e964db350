#pragma once
// The receipt of a posted document on a small receipt printer: a few header texts, a caption line
// and one line per document line with up to three fields, a dashed separator and a footer of
// "caption：value" lines from the document's header, as plain text lines ended by CR LF in the
// Chinese code page (GBK), written to the port named in the settings (微打设置/打印端口).

#include "workspace/task_kinds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace biz {

class DataSession;
class PrintingSession;

inline const QString kReceiptNoLayoutMessage = QStringLiteral("微打没有设置！");
inline const QString kReceiptNoPortMessage = QStringLiteral("没有设置打印端口！");
// The error a port name other than COM1 to COM16 and LPT1 to LPT3 gives.
inline constexpr int kReceiptBadPortError = 75;

// "异常错误" + the number + "，系统没有继续进行打印，请察看打印设置！ ".
QString receiptFailureMessage(int number);

// A kind's receipt layout (settings row 微打设置/<kind>): the header texts printed as they stand,
// the three column codes (empty when fewer are set), the footer codes.
struct ReceiptLayout {
    QStringList headerTexts;
    QString columns[3];
    QStringList footerCodes;
};
// Reads the comma lists of a layout row: header texts not blank, the first three line codes the
// field dictionary knows, the footer codes it knows.
ReceiptLayout receiptLayoutOf(const DataSession& data, const QString& headerTexts, const QString& lineCodes,
                              const QString& footerCodes);

// The whole receipt of a posted document, in GBK. Database errors pass to the caller.
QByteArray BuildReceipt(PrintingSession& printing, const TaskKind& kind, const QString& key, const ReceiptLayout& layout);

// Prints the receipt of a posted document of `kind` with the kind's layout; the None kind prints nothing. Without a layout row
// or a port row it says so and prints nothing. The receipt is built completely before the port is
// opened, so a failure of the database prints nothing; a failure (or a port name that is none of
// the nineteen) is shown with receiptFailureMessage. True when the receipt was written.
bool PrintReceipt(PrintingSession& printing, const TaskKind& kind, const QString& key);

}  // namespace biz
