// The bar of a started task: rows listed from the task's layout table with the dictionary's
// captions and editor kinds, every kind of editor opened, edited and committed, and a picture
// of the pane (written to $BIZ_SCREENSHOT_DIR when set, for a person to look at).

#include "data/field_dictionary.h"
#include "tests/documents/property_bar_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/input_events.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

using runtime::Variant;
using namespace proptest;

namespace {

// Row order matters here: the caption test compares grid row r with entry r, and the text test
// expects T59 to follow T70. T96 has to stay last, because only the first nine of the ten codes
// are shown and it is the one expected to have no row.
const QStringList kCodes = {QStringLiteral("T102"), QStringLiteral("T49"), QStringLiteral("T212"), QStringLiteral("T22"),
                            QStringLiteral("T5"),   QStringLiteral("T10"), QStringLiteral("T70"),  QStringLiteral("T59"),
                            QStringLiteral("T17"),  QStringLiteral("T96")};

// Fixture with a purchase task whose grid has been filled from its layout. Tests address rows by
// property code through rowOf, and the registered field check logs each commit it is asked about.
class StartedTaskTest : public PropertyBarTest {
protected:
    void SetUp() override {
        PropertyBarTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // tested here before the session is used.
        if (HasFatalFailure()) return;
        // These two storage places are what the T22 list offers later, where a count of 2 is
        // asserted; another place added here would upset it.
        data(QStringLiteral("Insert Into Huo4Wei4(Index,T22) Values('ID1','一号库')"));
        data(QStringLiteral("Insert Into Huo4Wei4(Index,T22) Values('ID2','门市部')"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('G01','螺丝钉 M6')"));
        data(QStringLiteral("Insert Into Shang1Pin3(T5,T10) Values('G02','六角螺母')"));
        // The layout comes first, since the grid is then filled from it for the same task key. The
        // 9 is the number of rows shown out of the 10 codes passed.
        biz::FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), kCodes, 9, int(kCodes.size()));  // the remark is held back
        biz::FillPropertyGrid(testsupport::session().data(), testsupport::session().workspace().propertyBar().values(), testsupport::session().data().state().programFolder + QStringLiteral("Temp.mdb"), kTaskKey);
        // Accepting every value with its old value untouched lets typed text stand. The caption is
        // read from the grid's current row, so the log is right only while the commit has not yet
        // moved to the next row.
        testsupport::session().documents().fieldChecks().add(biz::TaskKindId::PurchaseDocument, [this](biz::DocumentSession&, biz::CheckVerdict, const QString& old) {
            checked << grid()->TextMatrix(grid()->Row(), 0);
            return biz::CheckResult{biz::CheckVerdict::Accepted, old, {}};
        });
    }
    // Goes from code to caption through the dictionary, then takes the first row whose column 0
    // equals it. Gives -1 when no row matches, so a result used as a row must belong to a shown
    // property.
    int rowOf(const QString& code) {
        const QString caption = biz::FieldCaption(testsupport::session().data(), code);
        for (int r = 0; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, 0) == caption) return r;
        return -1;
    }
    // Captions in the order their checks ran; a row committed twice would appear twice.
    QStringList checked;
};

}  // namespace

TEST_F(StartedTaskTest, TheBarListsTheShownPropertiesWithTheirDictionaryCaptions) {
    // Fatal on purpose: the loop below reads nine grid rows and would go on with rows that do not
    // exist.
    ASSERT_EQ(grid()->Rows(), 9);
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(grid()->TextMatrix(r, 0), biz::FieldCaption(testsupport::session().data(), kCodes.at(r))) << r;
        // Guards the comparison above, which would also hold if the dictionary and the grid both
        // gave an empty caption.
        EXPECT_FALSE(grid()->TextMatrix(r, 0).isEmpty()) << r;
        EXPECT_EQ(grid()->TextMatrix(r, 1), QString()) << r;
    }
    EXPECT_EQ(rowOf(QStringLiteral("T96")), -1);
    // Asking the values for a caption without a row yields an empty string, so the held-back
    // remark leaves no value behind either.
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T96"))), QString());
}

// The time row's editor is the program's time box: a time typed as a keyboard sends it (Shift
// before the colon), after a click anywhere in the editor, is committed as typed.
TEST_F(StartedTaskTest, ATimeTypedIntoTheTimeRowIsCommittedAsTyped) {
    showBar();
    // Seconds are filled in as zero and the colon is optional: 1745 becomes 17:45:00. The passes
    // build on each other, as the cell keeps the last commit; the first 17:30 pass therefore opens
    // on 8:30:00.
    for (const auto& [typed, committed] : {std::pair{"8:30", "8:30:00"}, std::pair{"17:30", "17:30:00"}, std::pair{"1745", "17:45:00"}}) {
        for (const bool middle : {false, true}) {
            SCOPED_TRACE(std::string(typed) + (middle ? ", a click in the middle" : ", a click at the left edge"));
            clickValue(rowOf(QStringLiteral("T212")));
            QTimeEdit* editor = bar->editCycle().probe().timePicker;
            ASSERT_FALSE(editor->isHidden());
            // The click has to land on the line edit inside the time box, as that child widget is
            // the one that receives the mouse and places the cursor.
            QLineEdit* edit = editor->findChild<QLineEdit*>();
            // Half the text width plus a 3 pixel margin lands near the middle of the shown time:
            // text 60 pixels wide gives x = 33. The other pass clicks at x = 2, before the first
            // digit.
            const int x = middle ? 3 + edit->fontMetrics().horizontalAdvance(edit->text()) / 2 : 2;
            testsupport::click(edit, QPointF(x, edit->height() / 2.0));
            testsupport::typeAsKeyboard(editor, QString::fromUtf8(typed));
            press(editor, Qt::Key_Return, QStringLiteral("\r"));
            EXPECT_EQ(value(rowOf(QStringLiteral("T212"))), QString::fromUtf8(committed));
        }
    }
}

// Each step opens a row's editor, changes it and commits with Return. Since a commit moves the
// current row down without opening an editor there, every step selects its own row first.
TEST_F(StartedTaskTest, EachEditorKindOpensEditsAndCommits) {
    showBar();
    // Date.
    clickValue(rowOf(QStringLiteral("T49")));
    ASSERT_FALSE(bar->editCycle().probe().datePicker->isHidden());
    bar->editCycle().probe().datePicker->setDate(QDate(2004, 3, 8));
    press(bar->editCycle().probe().datePicker, Qt::Key_Return, QStringLiteral("\r"));
    // Dates are committed without leading zeros, 2004-3-8, while times keep two digits for each
    // part and include the seconds.
    EXPECT_EQ(value(rowOf(QStringLiteral("T49"))), QStringLiteral("2004-3-8"));
    // Time.
    clickValue(rowOf(QStringLiteral("T212")));
    ASSERT_FALSE(bar->editCycle().probe().timePicker->isHidden());
    bar->editCycle().probe().timePicker->setTime(QTime(16, 45, 0));
    press(bar->editCycle().probe().timePicker, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(value(rowOf(QStringLiteral("T212"))), QStringLiteral("16:45:00"));
    // List: the storage places, picked from the list.
    clickValue(rowOf(QStringLiteral("T22")));
    ASSERT_FALSE(bar->editCycle().probe().list->isHidden());
    EXPECT_EQ(bar->editCycle().probe().list->ListCount(), 2);
    bar->editCycle().probe().list->setCurrentIndex(bar->editCycle().probe().list->findText(QStringLiteral("门市部")));
    press(bar->editCycle().probe().list, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(value(rowOf(QStringLiteral("T22"))), QStringLiteral("门市部"));
    // Text: typed on the grid.
    goTo(rowOf(QStringLiteral("T70")));
    grid()->setFocus();
    press(grid(), Qt::Key_1, QStringLiteral("1"));
    ASSERT_FALSE(bar->editCycle().probe().textEditor->isHidden());
    press(bar->editCycle().probe().textEditor, Qt::Key_2, QStringLiteral("2"));
    press(bar->editCycle().probe().textEditor, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(value(rowOf(QStringLiteral("T70"))), QStringLiteral("12"));
    EXPECT_EQ(grid()->Row(), rowOf(QStringLiteral("T59")));

    // One entry per commit in the order made proves that Return dispatches the check once, and
    // that opening an editor dispatches none.
    EXPECT_EQ(checked, (QStringList{biz::FieldCaption(testsupport::session().data(), QStringLiteral("T49")), biz::FieldCaption(testsupport::session().data(), QStringLiteral("T212")),
                                    biz::FieldCaption(testsupport::session().data(), QStringLiteral("T22")), biz::FieldCaption(testsupport::session().data(), QStringLiteral("T70"))}));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kTaskKey);
}

TEST_F(StartedTaskTest, ThePaneDrawsItsRowsButtonsAndMessageLine) {
    // Sized before it is shown, so that the later demand for the grid to reach below y = 200 is
    // measured on a pane 520 high.
    bar->resize(300, 520);
    showBar();
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T102")), Variant(kTaskKey));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T49")), Variant("2004-2-29"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T22")), Variant("一号库"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T5")), Variant("G01"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T10")), Variant("螺丝钉 M6"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T70")), Variant("12"));
    // The T59 editor is left open with uncommitted text, so the picture shows an editor lying over
    // the grid as well as plain cells.
    clickValue(rowOf(QStringLiteral("T59")));
    bar->editCycle().probe().textEditor->setText(QStringLiteral("3.5"));
    QApplication::processEvents();

    const QImage image = bar->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // A grabbed picture is measured in device pixels: at a ratio of 2 the 300 by 520 pane gives
    // 600 by 1040.
    EXPECT_EQ(image.size(), bar->size() * image.devicePixelRatio());
    // The grid's grey cells, the message line and the buttons: more than a handful of colours.
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough: at ratio 1 that is 100 by 174 samples, and a
    // pane that painted nothing would give a single colour.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(bar->probe().buttons[0]->isVisible());
    EXPECT_GT(grid()->geometry().bottom(), 200);

    // The options tab with the reader and print panels unfolded.
    bar->editCycle().FanHui();
    testsupport::session().workspace().propertyBar().setCurrentTab(1);
    bar->optionPanels().Frame3_Click(1);
    bar->optionPanels().Frame3_Click(2);
    QApplication::processEvents();
    const QImage options = bar->grab().toImage();
    EXPECT_TRUE(bar->optionPanels().probe().panels[2]->isVisible());
    EXPECT_FALSE(grid()->isVisible());

    const QString dir = qEnvironmentVariable("BIZ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        // Saving does not create folders, so a missing directory is made first; with the variable
        // unset or empty nothing is written.
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(dir + QStringLiteral("/property_bar.png")));
        EXPECT_TRUE(options.save(dir + QStringLiteral("/property_bar_options.png")));
    }
}
