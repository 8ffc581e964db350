/*
 * Turns a document or a query result into spool pages, then previews or prints them. PrintDocument
 * reads the title, fills a line buffer through PreparePrintLines and LayoutPrintTable and hands it
 * to WritePrintPages, all within one WriteSpoolJob; the pages go on to the printer or the preview
 * once that job has returned true. The buffer mixes printable lines with marker lines, and the
 * markers steer the page writer. An error raised on the way surfaces in reportingPrintFailures.
 */
#include "printing/print_document.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "platform/platform.h"
#include "printing/paper_size.h"
#include "printing/print_layout.h"
#include "printing/preview_pages.h"
#include "printing/printing_session.h"
#include "printing/receipt.h"
#include "printing/spool.h"
#include "printing/spool_readers.h"
#include "runtime/functions.h"
#include "workspace/task_kinds.h"


#include <functional>
#include <utility>

namespace biz {

namespace {

const QString kPrintFont = QStringLiteral("宋体");

QString footerLeft(const AppState& state) { return programSetting(state, kPrintFooterLeftKey, kDefaultPrintFooterLeft); }
QString footerRight(const AppState& state) {
    return programSetting(state, kPrintFooterRightKey, kDefaultPrintFooterRight);
}

void showPrintFailure(const QString& detail) {
    platform::MsgBox(QStringLiteral("打印出错：") + detail, platform::vbExclamation + platform::vbOKOnly,
                     QStringLiteral("打印"));
}

}  // namespace

bool reportingPrintFailures(const std::function<bool()>& step) {
    try {
        return step();
    } catch (const runtime::NumberedError& e) {
        showPrintFailure(QString::number(e.number()) + QLatin1Char(' ') + e.description());
    } catch (const platform::ProgramEnded&) {
        // The end of the program is not a print failure: it travels on to the caller without a
        // message.
        throw;
    } catch (const std::exception& e) {
        showPrintFailure(QString::fromUtf8(e.what()));
    }
    return false;
}

QString printPageTitle(const DataSession& data) {
    auto rs = data.settingsDatabase()->OpenRecordset(
        QStringLiteral("Select *     From SysInIs     Where Index = '系统参数' and Name = '使用者名称'"), dao::dbOpenSnapshot);
    if (!rs->Eof()) {
        // Only the first matching row is looked at; a Null or Empty value falls through to the
        // configured text, as a missing row does.
        const runtime::Variant shape = rs->Fields(QStringLiteral("Shape")).Value();
        if (!shape.isNull() && !shape.isEmpty()) return shape.toString();
    }
    return programSetting(data.state(), kPrintOrganisationKey, kDefaultPrintOrganisation);
}

QString printPageLabel(int page) { return QStringLiteral("页码 - ") + runtime::Str(runtime::Variant(page)); }

void WritePrintPages(PrintingSession& printing, PrintLineBuffer& buffer, const QString& title) {
    const QString left = footerLeft(printing.data().state());
    const QString right = footerRight(printing.data().state());
    const int size = buffer.size;
    PrintHeader(printing, title, printPageLabel(1));
    double pageWidth = 0, pageHeight = 0;
    PaperSizeOf(pageWidth, pageHeight);
    // The last line may start no lower than 5 cm above the bottom edge, which leaves the room
    // below it to the footer.
    const float limit = float(pageHeight - 5);
    // Lines stand 0.4 cm apart at size 9 and closer in proportion at smaller sizes. On a page 29.7
    // cm high the limit is 24.7, so at size 9 slot 56 (24.4) still fits and slot 57 (24.8) opens a
    // new page.
    const float pitch = float(size) * 0.4f / 9.0f;
    const auto top = [pitch](int slot) { return 2.0f + float(slot) * pitch; };
    // The box has almost no height, so it prints as a horizontal line just above the text that
    // starts at y.
    const auto rule = [&printing](float y) { PrintBox(printing, 2, y - 0.0567f, 18, y - 0.0568f); };

    enum class Mode { Plain, Table };
    Mode mode = Mode::Plain;
    QString repeatLine;
    int page = 1;
    int slot = 0;
    for (const QString& line : std::as_const(buffer.lines)) {
        const QString marker = line.trimmed();
        // The column widths are for the layout only; they take no room on the page (a page of
        // nothing but the repeated caption row would follow a table ending near the bottom).
        if (marker == kWidthBlockStartMarker) break;
        if (top(slot) > limit) {
            ++page;
            PrintFooter(printing, left, right);
            PrintHeader(printing, title, printPageLabel(page));
            // Slot 0 of a later page belongs to the caption row; as long as no table has begun,
            // repeatLine is empty and the slot stays blank.
            PrintInLef(printing, 2, top(0), repeatLine, kPrintFont, size, 0);
            slot = 1;
        }
        // The two table markers print no text but still use up a slot at the end of the loop.
        if (marker == kTableStartMarker) {
            mode = Mode::Table;
        } else if (marker == kTableOverMarker) {
            // The slot before the marker is the blank closing row of the layout, so this line runs
            // directly below the last data row.
            rule(top(slot - 1));
        } else {
            if (mode == Mode::Table) {
                // The layout puts the caption row right behind the start marker, so the first
                // table line is the one to repeat.
                if (repeatLine.isEmpty()) repeatLine = line;
                if (!marker.isEmpty()) rule(top(slot));
            }
            PrintInLef(printing, 2, top(slot), line, kPrintFont, size, 0);
        }
        ++slot;
    }
    PrintFooter(printing, left, right);
    buffer.clear();
}

bool PrintDocument(PrintingSession& printing, const TaskKind& kind, const QString& key, PrintOutput output) {
    return reportingPrintFailures([&] {
        const QString title = printPageTitle(printing.data());
        if (kind.is(TaskKindId::None)) return false;
        if (!kind.is(TaskKindId::Query) && key.trimmed().isEmpty()) return false;

        const bool written = WriteSpoolJob(printing, [&] {
            PrintLineBuffer buffer;
            const PrintSources sources = PreparePrintLines(printing, kind, key, buffer);
            LayoutPrintTable(printing, sources, buffer);
            WritePrintPages(printing, buffer, title);
        });
        if (!written) return false;
        if (output == PrintOutput::PrintAtOnce) {
            // The pages are counted after the job has ended, so the range offered covers the whole
            // printout.
            ConfirmAndPrintPages(printing, 1, spoolPageCount(printing.spoolState()), nullptr);
            printing.closePrintPreview();
        } else {
            printing.showPrintPreview();
        }
        return true;
    });
}

void SpoolDocumentPrinter::printDocument(const TaskKind& kind, const QString& key, bool toPrinter) {
    PrintDocument(printing_, kind, key, toPrinter ? PrintOutput::PrintAtOnce : PrintOutput::Preview);
}

void SpoolDocumentPrinter::printReceipt(const TaskKind& kind, const QString& key) { PrintReceipt(printing_, kind, key); }

SpoolDocumentPrinter& spoolDocumentPrinter(PrintingSession& printing) {
    // The printer holds only a reference to `printing`, which must therefore live as long as the
    // printer is used.
    return printing.runtime().own<SpoolDocumentPrinter>(printing);
}

}  // namespace biz
