#pragma once
// What the printing tests share: a spool in the test's own folder, text measured with fixed
// metrics, a canvas that records what a replay draws, and the spool's lines read back.

#include "tests/support/program_fixture.h"

#include "printing/preview_pages.h"
#include "printing/spool.h"
#include "printing/spool_canvas.h"
#include "printing/spool_fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace printingtest {

// Every character is size × 567 / 40 twips wide: at size 8, ten characters make 2 cm.
class FixedMeasure : public biz::TextMeasure {
public:
    double width(const QString&, double size, bool, const QString& text) override {
        return text.size() * size * 567.0 / 40.0;
    }
};

// One thing a replay drew, as text: "text 1134,311.85 Arial/8/0 左", "line ...", "box ...".
class RecordingCanvas : public biz::SpoolCanvas {
public:
    // Drawings per page begun.
    QList<QStringList> pages;
    bool refusePageAfter = false;  // refuse the beginning of a second page (a printer error)

    bool beginPage() override {
        if (refusePageAfter && !pages.isEmpty()) return false;
        pages.append(QStringList());
        return true;
    }
    void setFont(const QString& name, double size, bool bold) override {
        font_ = QStringLiteral("%1/%2/%3").arg(name, num(size)).arg(bold ? 1 : 0);
    }
    void drawText(QPointF p, const QString& text) override {
        add(QStringLiteral("text %1,%2 %3 %4").arg(num(p.x()), num(p.y()), font_, text));
    }
    void drawLine(QPointF a, QPointF b) override {
        add(QStringLiteral("line %1,%2 %3,%4").arg(num(a.x()), num(a.y()), num(b.x()), num(b.y())));
    }
    void drawBox(const QRectF& r, int fillStyle, int fillColor) override {
        add(QStringLiteral("box %1,%2 %3x%4 fill %5 colour %6")
                .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()))
                .arg(fillStyle)
                .arg(fillColor));
    }
    void fillBox(const QRectF& r, int color) override {
        add(QStringLiteral("filled %1,%2 %3x%4 colour %5")
                .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()))
                .arg(color));
    }
    void drawPicture(const QString& path, const QRectF& r) override {
        add(QStringLiteral("picture %1 %2,%3 %4x%5")
                .arg(QFileInfo(path).fileName(), num(r.x()), num(r.y()), num(r.width()), num(r.height())));
    }
    // All drawings of all pages.
    QStringList all() const {
        QStringList out;
        for (const QStringList& p : pages) out += p;
        return out;
    }
    // The texts drawn on a page (1-based), without positions and fonts.
    QStringList textsOf(int page) const {
        QStringList out;
        for (const QString& d : pages.value(page - 1))
            if (d.startsWith(QLatin1String("text "))) out << d.section(QLatin1Char(' '), 3);
        return out;
    }

    static QString num(double v) { return QString::number(v, 'g', 7); }

private:
    void add(const QString& drawing) {
        if (pages.isEmpty()) pages.append(QStringList());
        pages.last() << drawing;
    }
    QString font_;
};

class SpoolTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        biz::resetSpoolEngine(testsupport::session().printing());
        spoolFolder_ = scratch() + QStringLiteral("spool/");
        ASSERT_TRUE(QDir().mkpath(spoolFolder_));
        session().printing().setSpoolFolder(spoolFolder_);
        session().printing().setTextMeasure(&measure_);
    }
    void TearDown() override {
        session().printing().setTextMeasure(nullptr);
        biz::resetSpoolEngine(testsupport::session().printing());
        ProgramFolderTest::TearDown();
    }

    QString spoolFolder() const { return spoolFolder_; }

    // The spool's lines, its line ends checked: every line ends with CR LF.
    QStringList spoolLines() const {
        QFile file(biz::spoolFilePath(testsupport::session().printing().spoolState()));
        if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no spool>")};
        const QString text = QString::fromUtf8(file.readAll());
        if (text.isEmpty()) return {};
        if (!text.endsWith(QLatin1String("\r\n"))) return {QStringLiteral("<last line not ended>")};
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }

    // A spool of `count` pages, each with header and footer and the body text "第<n>页".
    static void writePages(int count, const QString& title = QStringLiteral("Pages")) {
        for (int page = 1; page <= count; ++page) {
            biz::PrintHeader(testsupport::session().printing(), title, QStringLiteral("p%1").arg(page));
            biz::PrintInLef(testsupport::session().printing(), 2, 3, QStringLiteral("第%1页").arg(page), QStringLiteral("宋体"), 12, 0);
            biz::PrintFooter(testsupport::session().printing(), QStringLiteral("left"), QStringLiteral("right"));
        }
    }

private:
    FixedMeasure measure_;
    QString spoolFolder_;
};

}  // namespace printingtest

using printingtest::RecordingCanvas;
using printingtest::SpoolTest;
