// The print spool: writing a long printout against a short one (the page list is rebuilt after
// every page, so a writer that read the whole spool each time would grow with the square of the
// length), and the preview's drawing of a page of a long spool against that of a one-page spool
// (reading stops at the end of the wanted page).
//
// Printouts: header, one text and one rule per line, footer; 2,000 lines fill 36 A4 pages.
// After the runs the ratios that matter are printed: 2,000 lines / 200 lines, and the first
// page of the long spool / the page of a one-page spool.

#include "app/session.h"
#include "bench/bench_support.h"
#include "printing/spool.h"
#include "printing/spool_canvas.h"
#include "printing/spool_readers.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

using namespace benchsupport;

constexpr int kLinesPerPage = 56;  // 2,000 lines give 36 pages, as a driver breaking at 24.7 cm does

// Writes a printout of `lines` lines into a new spool; returns the number of pages.
int writePrintout(int lines) {
    biz::TempInit(benchsupport::session().printing());
    int pages = 0;
    for (int line = 0; line < lines;) {
        ++pages;
        biz::PrintHeader(benchsupport::session().printing(), QStringLiteral("成都市锦江贸易有限公司"), QStringLiteral("第%1页").arg(pages));
        for (int row = 0; row < kLinesPerPage && line < lines; ++row, ++line) {
            const float y = 1.2f + row * 0.44f;
            biz::PrintInLef(benchsupport::session().printing(), 2, y, QStringLiteral("SP%1  东北大米 5kg  20  45.50  910.00").arg(line, 5, 10, QLatin1Char('0')),
                            QStringLiteral("宋体"), 10, 0);
            biz::PrintBox(benchsupport::session().printing(), 2, y + 0.4f, 18, y + 0.41f);
        }
        biz::PrintFooter(benchsupport::session().printing(), QStringLiteral("制表：张三"), QStringLiteral("打印日期：2024-05-06"));
    }
    return pages;
}

struct SpoolFolder {
    QTemporaryDir dir;
    SpoolFolder() { benchsupport::session().printing().setSpoolFolder(dir.path()); }
    ~SpoolFolder() { benchsupport::session().printing().setSpoolFolder(QString()); }
};

void BM_WritePrintout(benchmark::State& state) {
    SpoolFolder folder;
    int pages = 0;
    for (auto _ : state) pages = writePrintout(int(state.range(0)));
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WritePrintout)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The preview's drawing: page `page` of a spool of `lines` lines on an A4 picture at 100 %.
void previewPage(benchmark::State& state, int lines, int page) {
    SpoolFolder folder;
    const int pages = writePrintout(lines);
    const int wanted = page > 0 ? page : pages;
    const double dpi = 96;
    QImage image(int(21.0 / 2.54 * dpi), int(29.7 / 2.54 * dpi), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setTransform(biz::pageToDevice(dpi, 1.0));
        biz::PainterCanvas canvas(&painter);
        const biz::ReplayResult drawn = biz::RenderPreviewPage(benchsupport::session().printing(), canvas, wanted);
        if (drawn.pagesDrawn != 1) state.SkipWithError("page not drawn");
    }
    state.counters["page"] = wanted;
}

void BM_PreviewOnePageSpool(benchmark::State& state) { previewPage(state, kLinesPerPage, 1); }
void BM_PreviewFirstPageOf2000(benchmark::State& state) { previewPage(state, 2000, 1); }
void BM_PreviewLastPageOf2000(benchmark::State& state) { previewPage(state, 2000, 0); }
BENCHMARK(BM_PreviewOnePageSpool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstPageOf2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewLastPageOf2000)->Unit(benchmark::kMillisecond);

// Prints the medians and the two ratios after the runs.
class SpoolReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.benchmark_name()].push_back(r.GetAdjustedRealTime());
            if (r.run_type != Run::RT_Iteration || r.repetitions <= 1 || r.error_occurred) shown.push_back(r);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double write200 = median("BM_WritePrintout/200");
        const double write2000 = median("BM_WritePrintout/2000");
        const double one = median("BM_PreviewOnePageSpool");
        const double first = median("BM_PreviewFirstPageOf2000");
        const double last = median("BM_PreviewLastPageOf2000");
        std::printf("\nwrite 200 lines %.2f ms, 2000 lines %.2f ms: ratio %.2f (at most 12)\n", write200, write2000,
                    write2000 / write200);
        std::printf("preview page of a one-page spool %.3f ms, first page of 2000 lines %.3f ms: ratio %.2f "
                    "(at most 2)\n",
                    one, first, first / one);
        std::printf("preview last page of 2000 lines %.3f ms (under 100)\n", last);
        std::fflush(stdout);
    }

private:
    double median(const std::string& name) const {
        const auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return 0;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    biz::Session session;
    const auto current = session.makeCurrent();
    static platform::ProductionServices production;
    session.platform().setStandingServices(&production);
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) given = true;
    if (!given) args.push_back(repetitions);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    SpoolReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
