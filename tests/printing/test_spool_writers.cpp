// The spool writers: the records they append, line by line, the numbers in them, and what
// happens when the spool cannot be written.

#include "tests/printing/spool_fixture.h"

#include "platform/platform.h"
#include "printing/spool_format.h"
#include "printing/spool_readers.h"
#include "tests/support/fresh_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>


using namespace biz;

namespace {

// The six records of a text.
QStringList textGroup(const QString& font, const QString& size, const QString& bold, const QString& y,
                      const QString& x, const QString& token, const QString& text) {
    // Order matters, because the tests compare whole spools line by line: font, size, bold, y, x,
    // and last the alignment token with its text.
    return {"#fontname", font, "#fontsize", size, "#fontbold", bold, "#y", y, "#x", x, token, text};
}

// The value lines that follow `token` in the spool ("#y" gives every y written).
QStringList valuesAfter(const QStringList& lines, const QString& token) {
    QStringList values;
    // Stopping one line early keeps lines[i + 1] in range. Every line is compared, values
    // included, so a text that equals the token would be taken for a record; the callers pass
    // texts that do not.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == token) values << lines[i + 1];
    return values;
}

// A preview window that counts how often it is closed and, like the real one, starts a new spool
// on closing. TempInit therefore runs inside TempInit when the engine closes it.
class FakePreviewHost : public PreviewHost {
public:
    bool open = true;
    int closes = 0;
    bool isPreviewOpen() const override { return open; }
    bool showPreview() override { return open = true; }
    void closePreview() override {
        ++closes;
        // The flag has to fall before the nested TempInit: that call must find no open preview, or
        // the two would go on calling each other.
        open = false;
        // Closing the window by hand starts an empty spool; here the engine closes it.
        TempInit(testsupport::session().printing());
    }
};

TEST_F(SpoolTest, HeaderAndFooterPageIsWrittenLineByLine) {
    TempInit(testsupport::session().printing());
    PrintHeader(testsupport::session().printing(), QStringLiteral("成都贸易公司"), QStringLiteral("第1页"));
    PrintFooter(testsupport::session().printing(), QStringLiteral("制表人"), QStringLiteral("2024-5-6"));

    // The header rule is a thin box from 2 to 18 cm across and 0.9 to 0.91 cm down: 2 * 567 =
    // 1134, 18 * 567 = 10206, 0.9 * 567 = 510.3.
    QStringList expected{"#startpage", "#fill", "1", "#color", "0", "#line", "1134", "510.3", "10206", "515.97",
                         "", "B"};
    expected += textGroup("Arial", "8", "0", "311.85", "1134", "#txt_l", QStringLiteral("成都贸易公司"));
    // For right-aligned text the spool stores the right edge, 10206, and not a start position; the
    // reader takes off the width when it draws.
    expected += textGroup("Arial", "8", "0", "311.85", "10206", "#txt_r", QStringLiteral("第1页"));
    // The footer repeats the header's layout lower down: its rule starts at 26 cm (14742 twips)
    // and its texts stand at 26.1 cm (14798.7).
    expected += QStringList{"#fill", "1", "#color", "0", "#line", "1134", "14742", "10206", "14747.67", "", "B"};
    expected += textGroup("Arial", "8", "0", "14798.7", "1134", "#txt_l", QStringLiteral("制表人"));
    expected += textGroup("Arial", "8", "0", "14798.7", "10206", "#txt_r", QStringLiteral("2024-5-6"));
    expected << "#endpage";
    EXPECT_EQ(spoolLines(), expected);
    // The closed page is listed at once.
    EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 1);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(SpoolTest, NumbersAreWrittenInTheGeneralFormatAndReadWithEitherPoint) {
    const struct { float cm; const char* written; } writtenCases[] = {
        {2, "1134"}, {0.9f, "510.3"}, {0.91f, "515.97"}, {0.55f, "311.85"}, {26.01f, "14747.67"},
        {0, "0"}, {-1, "-567"}, {2000, "1134000"}, {21.5873f, "12240"},
    };
    // The written numbers carry no trailing zeros, float noise or exponent: 21.5873 cm is
    // 12239.9991 twips and is written as 12240, and 2000 cm as 1134000.
    for (const auto& c : writtenCases) EXPECT_EQ(spoolNumber(twipsOfCm(c.cm)), QLatin1String(c.written)) << c.cm;

    const struct { const char* line; float value; } readCases[] = {
        {"510.3", 510.3f}, {"510,3", 510.3f}, {" 1 134 ", 1134}, {"-283,5", -283.5f},
        {"12cm", 12}, {"", 0}, {"abc", 0},
    };
    // Reading is lenient: blanks are dropped even between digits, a comma counts as the decimal
    // point, reading stops at the first letter, and a line without a number gives 0.
    for (const auto& c : readCases) EXPECT_FLOAT_EQ(ParseSpoolNumber(QString::fromUtf8(c.line)), c.value) << c.line;
    EXPECT_EQ(parseSpoolWholeNumber(QStringLiteral("65280")), 65280);
    EXPECT_EQ(parseSpoolWholeNumber(QStringLiteral("2.5")), 2);
}

TEST_F(SpoolTest, CentredTextStartingLeftOfThePaperIsRefusedAndAtTheEdgeAccepted) {
    TempInit(testsupport::session().printing());
    // Fifteen characters at size 8 are 3 cm wide: centred on 1 cm they would start at -0.5 cm.
    PrintInCen(testsupport::session().printing(), 1, 2, QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("Arial"), 8, 0);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("Error in coords!!!!"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("PrintInCen"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbCritical + platform::vbOKOnly);
    // The position is checked before the first record goes out, so a refused text leaves no
    // half-written group of font and position lines.
    EXPECT_TRUE(spoolLines().isEmpty());

    // Ten characters are 2 cm wide: centred on 1 cm they start exactly at the edge.
    PrintInCen(testsupport::session().printing(), 1, 2, QStringLiteral("ABCDEFGHIJ"), QStringLiteral("Arial"), 8, -1);
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("ABCDEFGHIJ"), QStringLiteral("Arial"), 8, 0);
    // Centred text is stored by its computed left start: 10 cm less half of 2 cm is 9 cm, or 5103
    // twips. The bold value -1 goes into the spool as given.
    QStringList expected = textGroup("Arial", "8", "-1", "1134", "0", "#txt_c", "ABCDEFGHIJ");
    expected += textGroup("Arial", "8", "0", "1134", "5103", "#txt_c", "ABCDEFGHIJ");
    EXPECT_EQ(spoolLines(), expected);
    EXPECT_EQ(ui().messages().size(), 1);
}

TEST_F(SpoolTest, JustifiedTextWrapsAtBlanks) {
    const QString a10(10, QLatin1Char('a'));
    const QString b10(10, QLatin1Char('b'));
    const QString wide(20, QLatin1Char('w'));
    // A 3 cm block holds fifteen characters at size 8.
    const struct {
        // The text to wrap, the lines expected from it, and the y of each line. Lines at size 8
        // are 0.4 cm apart, 226.8 twips, so a block starting at 1 cm runs 567, 793.8, 1020.6.
        QString text;
        QStringList lines;
        QStringList ys;
    } cases[] = {
        {QStringLiteral("aaaa bbbb"), {QStringLiteral("aaaa bbbb")}, {"567"}},
        {QStringLiteral("aaaaa bbbbb ccccc"), {QStringLiteral("aaaaa bbbbb"), QStringLiteral("ccccc")}, {"567", "793.8"}},
        // A first word wider than the block: an empty line first, then the word alone.
        {wide + QStringLiteral(" bb"), {QString(), wide, QStringLiteral("bb")}, {"567", "793.8", "1020.6"}},
        // Blank runs stay inside a line, also at its end.
        {a10 + QStringLiteral("  ") + b10, {a10 + QLatin1Char(' '), b10}, {"567", "793.8"}},
    };
    for (const auto& c : cases) {
        // An empty spool for each case, since valuesAfter collects from the whole spool and would
        // pick up the lines of the case before.
        TempInit(testsupport::session().printing());
        PrintJust(testsupport::session().printing(), 2, 1, c.text, QStringLiteral("宋体"), 8, 0, 3);
        const QStringList lines = spoolLines();
        // The blank at which a line breaks is dropped: "aaaaa bbbbb ccccc" is 17 characters, over
        // the 15 that fit, and splits into 11 and 5. With two blanks at the break, one is dropped
        // and the other stays at the line's end.
        EXPECT_EQ(valuesAfter(lines, "#txt_l"), c.lines) << c.text.toStdString();
        EXPECT_EQ(valuesAfter(lines, "#y"), c.ys) << c.text.toStdString();
        // Every line carries its own font record, including the empty one, so none depends on the
        // line above it.
        EXPECT_EQ(valuesAfter(lines, "#fontname"), QStringList(c.lines.size(), QStringLiteral("宋体")));
    }
}

TEST_F(SpoolTest, JustifiedTextHasNoLimitOnItsWords) {
    TempInit(testsupport::session().printing());
    QStringList words;
    for (int i = 0; i < 600; ++i) words << QStringLiteral("w%1").arg(i);
    // A 10 cm block holds 50 characters at size 8, and the 600 words with their blanks come to
    // 2889, so the text runs over many lines.
    PrintJust(testsupport::session().printing(), 2, 1, words.join(QLatin1Char(' ')), QStringLiteral("Arial"), 8, 0, 10);
    const QStringList lines = valuesAfter(spoolLines(), "#txt_l");
    EXPECT_GT(lines.size(), 1);
    // Joining the lines with one blank and splitting again gives back the same words, so none is
    // lost, doubled, cut or moved at a line break.
    EXPECT_EQ(lines.join(QLatin1Char(' ')).split(QLatin1Char(' ')), words);
}

TEST_F(SpoolTest, TempInitLeavesOnlyTheEmptySpoolAndClosesThePreview) {
    FakePreviewHost host;
    testsupport::session().printing().usePreviewHost(&host);
    TempInit(testsupport::session().printing());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    PrintHeader(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R"));
    PrintImg(testsupport::session().printing(), picture, 2, 2, 4, 2);
    PrintImg(testsupport::session().printing(), picture, 2, 5, 4, 2);
    PrintFooter(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R"));
    // The path is the first value of an image record, so the line after "#img" names the side file
    // that holds the picture.
    const QStringList sideFiles = valuesAfter(spoolLines(), "#img");
    ASSERT_EQ(sideFiles.size(), 2);
    // The same picture printed twice gets two files; a shared name would let the second overwrite
    // the first.
    EXPECT_NE(sideFiles[0], sideFiles[1]);
    for (const QString& path : sideFiles) {
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(QFileInfo(path).fileName().contains(QRegularExpression("^_\\$\\$_[1-9][0-9]{5}\\.tmp$")));
        EXPECT_EQ(QFileInfo(path).absolutePath() + QLatin1Char('/'), spoolFolder());
    }
    // Files of other programs and the user's stay.
    QFile other(spoolFolder() + QStringLiteral("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The name has the side-file form but an upper-case extension. It is gone after the next
    // TempInit, so the clean-up has to match names without regard to case.
    QFile oldUpper(spoolFolder() + QStringLiteral("_$$_654321.TMP"));
    ASSERT_TRUE(oldUpper.open(QIODevice::WriteOnly));
    oldUpper.close();

    // The first TempInit has closed the host, so the preview is opened again to give the next
    // TempInit a window to close.
    EXPECT_TRUE(testsupport::session().printing().showPrintPreview());
    const int closesBefore = host.closes;
    TempInit(testsupport::session().printing());
    QStringList left = QDir(spoolFolder()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("_$$_TEMP.TMP"), QStringLiteral("notes.txt")}));
    EXPECT_TRUE(spoolLines().isEmpty());
    // Exactly one more close, although closePreview itself calls TempInit.
    EXPECT_EQ(host.closes, closesBefore + 1);
    EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 0);
    testsupport::session().printing().usePreviewHost(nullptr);
}

TEST_F(SpoolTest, TheSpoolLivesInAPrivateFolderNotTheCurrentOne) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(scratch()));
    // Both names are ones the spool uses itself, the main file and a side file, so a clean-up run
    // in the current folder would hit them.
    for (const char* name : {"_$$_TEMP.TMP", "_$$_123456.tmp"}) {
        QFile f(scratch() + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's");
        f.close();
    }
    testsupport::session().printing().setSpoolFolder(QString());
    TempInit(testsupport::session().printing());
    writePages(1);
    // Canonical paths resolve links, so the same folder reached by two different paths would still
    // be recognised as the same.
    EXPECT_NE(QFileInfo(SpoolFolder(testsupport::session().printing().spoolState())).canonicalFilePath(), QFileInfo(scratch()).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(SpoolFolder(testsupport::session().printing().spoolState())).isDir());
    // A second TempInit, now with a finished spool behind it, does its clean-up; the two planted
    // files must still have their 14 bytes afterwards.
    TempInit(testsupport::session().printing());
    for (const char* name : {"_$$_TEMP.TMP", "_$$_123456.tmp"})
        EXPECT_EQ(QFileInfo(scratch() + QLatin1String(name)).size(), 14) << name;
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
}

// A spool that cannot be written is never listed as a printout; the next TempInit starts anew.
TEST_F(SpoolTest, UnwritableSpoolRaisesAndIsNeverListed) {
    const struct {
        const char* what;
        // Called in the middle of the second page, with the first one already closed.
        std::function<void(const QString& folder)> breakIt;
    } cases[] = {
        {"folder removed", [](const QString& folder) { QDir(folder).removeRecursively(); }},
        {"spool deleted mid-page", [](const QString&) { QFile::remove(spoolFilePath(testsupport::session().printing().spoolState())); }},
        {"disk full", [](const QString&) {
             // The spool is swapped for a link to /dev/full, a Linux device that can be opened but
             // fails every write for lack of space. The file goes first because a link cannot be
             // made over an existing name.
             QFile::remove(spoolFilePath(testsupport::session().printing().spoolState()));
             QFile::link(QStringLiteral("/dev/full"), spoolFilePath(testsupport::session().printing().spoolState()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of the case before are dropped, so the last message checked below comes from
        // this case.
        ui().clear();
        TempInit(testsupport::session().printing());
        writePages(1);
        PrintHeader(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R"));
        c.breakIt(spoolFolder());
        EXPECT_THROW(PrintInLef(testsupport::session().printing(), 2, 3, QStringLiteral("lost"), QStringLiteral("Arial"), 8, 0), SpoolWriteError);
        // A failed write marks the spool as broken, and the mark lasts until the next TempInit. A
        // spool continued after a gap could show a page with lines missing.
        EXPECT_TRUE(spoolIsBroken(testsupport::session().printing().spoolState()));
        // Nothing more is written, even where the folder could take it.
        QDir().mkpath(spoolFolder());
        EXPECT_THROW(PrintFooter(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R")), SpoolWriteError);
        // The page closed before the failure is not offered either: a broken spool counts as
        // empty, not as a shorter printout.
        EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 0);
        RecordingCanvas canvas;
        EXPECT_EQ(RenderPreviewPage(testsupport::session().printing(), canvas, 1).pagesDrawn, 0);
        BuildPageIndex(testsupport::session().printing());
        EXPECT_EQ(ui().lastMessage().text, QStringLiteral("No pages to print!"));

        TempInit(testsupport::session().printing());
        EXPECT_FALSE(spoolIsBroken(testsupport::session().printing().spoolState()));
        // TempInit has to clear more than the mark: after the third case it must also replace the
        // link to /dev/full, or these two pages could not be written.
        writePages(2);
        EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 2);
    }
}

// A job whose spool fails ends with a message and leaves nothing to preview or print; a job that
// writes its pages leaves them listed.
TEST_F(SpoolTest, PrintJobWithAFailedSpoolEndsWithAMessageAndNothingToShow) {
    const struct {
        const char* what;
        std::function<void()> breakIt;
        // What WriteSpoolJob should return, and whether an empty spool could be set up again after
        // the failure. The second is possible only if the spool folder can be written.
        bool written;
        bool spoolStartedAnew;
    } cases[] = {
        {"nothing breaks", [] {}, true, true},
        {"folder removed mid-job", [this] { QDir(spoolFolder()).removeRecursively(); }, false, true},
        {"disk full mid-job", [] {
             QFile::remove(spoolFilePath(testsupport::session().printing().spoolState()));
             QFile::link(QStringLiteral("/dev/full"), spoolFilePath(testsupport::session().printing().spoolState()));
         }, false, true},
        {"folder no one may write", [] { testsupport::session().printing().setSpoolFolder(QStringLiteral("/proc/")); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::session().printing().setSpoolFolder(spoolFolder());
        // An earlier case removes the folder, so it is made again before TempInit starts the spool
        // in it.
        QDir().mkpath(spoolFolder());
        TempInit(testsupport::session().printing());
        ui().clear();
        // WriteSpoolJob turns the SpoolWriteError thrown inside the job into a message and a false
        // return, so the caller needs no handler. The throw leaves the job at once, and the footer
        // call after it is not reached.
        const bool written = WriteSpoolJob(testsupport::session().printing(), [&] {
            writePages(1);
            PrintHeader(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R"));
            // The break comes after one closed page and an open header, so the failing case has a
            // good page that must not stay listed.
            c.breakIt();
            PrintInLef(testsupport::session().printing(), 2, 3, QStringLiteral("第二页"), QStringLiteral("宋体"), 10, 0);
            PrintFooter(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R"));
        });
        EXPECT_EQ(written, c.written);
        if (c.written) {
            EXPECT_TRUE(ui().messageTexts().isEmpty());
            EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 2);
            continue;
        }
        // The job reports once, however many records were still to come.
        ASSERT_EQ(ui().messageTexts(), QStringList{spoolWriteFailedMessage()});
        EXPECT_EQ(ui().lastMessage().title, QStringLiteral("打印"));
        EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 0);
        EXPECT_FALSE(testsupport::session().printing().showPrintPreview());
        EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 0);
        // In the /proc/ case no new spool can be started, so the broken mark stays; in the other
        // failing cases the fresh spool has cleared it.
        EXPECT_EQ(spoolIsBroken(testsupport::session().printing().spoolState()), !c.spoolStartedAnew);
        if (c.spoolStartedAnew) { EXPECT_TRUE(spoolLines().isEmpty()); }
    }
}

TEST_F(SpoolTest, SpoolFolderThatNoOneMayWriteIsRefused) {
    testsupport::session().printing().setSpoolFolder(QStringLiteral("/proc/"));
    // /proc/ is a kernel file system in which no ordinary file can be created, even by the
    // superuser. TempInit reports this by throwing instead of leaving the first print call to find
    // out.
    EXPECT_THROW(TempInit(testsupport::session().printing()), SpoolWriteError);
    // A spool that was not started refuses every line, so a caller that swallowed the first error
    // still writes nothing.
    EXPECT_THROW(SpoolWriteLine(testsupport::session().printing(), QStringLiteral("#startpage")), SpoolWriteError);
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/_$$_TEMP.TMP")));
}

TEST_F(SpoolTest, ReadOnlySpoolFolderIsRefused) {
    const QString folder = scratch() + QStringLiteral("readonly/");
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::session().printing().setSpoolFolder(folder);
    TempInit(testsupport::session().printing());
    writePages(1);
    // The folder's name taken by a plain file: nothing can be made or written under it, whoever
    // runs the test (permission bits do not bind the superuser, a file in the path does).
    const QString folderName = folder.chopped(1);
    // The folder is removed with the finished page in it, which frees its name for the plain file;
    // folderName has lost the trailing slash so that it can name a file.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        // The inner block closes the file before the spool is tried again.
        QFile plain(folderName);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(PrintHeader(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R")), SpoolWriteError);
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 0);
    EXPECT_THROW(TempInit(testsupport::session().printing()), SpoolWriteError);
    // The failed TempInit has left the plain file as it was and has not put a folder in its place.
    EXPECT_FALSE(QFileInfo(folderName).isDir());
    // The folder back: the next spool starts afresh.
    ASSERT_TRUE(QFile::remove(folderName));
    // The folder does not exist at this point, so TempInit has to create it as well as the empty
    // spool.
    TempInit(testsupport::session().printing());
    writePages(1);
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 1);
}

}  // namespace
