/*
 * Builds the docked pane that shows the query view, the home tabs or the start banner, and reacts
 * to its timers, clicks and resizes. The constructor registers the pane with the session, makes
 * the controls and their connections, and starts the two polls last. BianHua picks between query
 * view and home tabs from the current task kind and takes the banner down, while showStartBanner
 * puts the banner over the rest until a click or a changed window state leads back to BianHua.
 * Positions are held in twips and converted when a control is placed. Command files and
 * "function:" links both pass through stepBackForFunction before they start anything.
 */
#include "queries/ui/display_pane.h"

#include "workspace/main_window_view.h"
#include "data/operation_log.h"
#include "workspace/pane_layout.h"
#include "data/app_state.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/pane_look.h"
#include "platform/platform.h"
#include "queries/banner.h"
#include "queries/command_file_poller.h"
#include "queries/message_board.h"
#include "queries/queries_session.h"
#include "runtime/functions.h"
#include "workspace/task_kinds.h"
#include "data/options.h"
#include "data/session_events.h"
#include "workspace/task_list.h"
#include "workspace/workspace_session.h"
#include "workspace/task_model.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace biz {

namespace {

// In twips. It is the pane's smallest width and height, and also the least width given to the
// caption picture.
constexpr int kMinimumPane = 1632;
// In twips. The caption takes this much at the top, so the query view, the home tabs and the
// banner all start at this y.
constexpr int kImage1Height = 345;
constexpr quint32 kPaneColour = 0x00C0C0C0u;
constexpr quint32 kCaptionGrey = 0x808080u;
constexpr quint32 kBannerGrey = 0x00E0E0E0u;

const QString kSystemSection = QStringLiteral("系统参数");
const QString kHomeTabKey = QStringLiteral("客显选项卡");

// One home tab. The texts are UTF-8 literals and are read with QString::fromUtf8; the key becomes
// the object name of the tab's page.
struct HomeTab {
    const char* caption;
    const char* key;
    const char* toolTip;
};
// The order is fixed by use: entry i is the tab with number i + 1 in selectTab, in the stored
// setting and in the pages array of buildHomeTabs. The captions of the second and third entries
// are also compared as literals in Timer2_Timer and BianHua_3, so a changed caption must be
// changed there too.
const HomeTab kHomeTabs[3] = {
    {"日志", "Log", "操作日志"},
    {"BBS", "BBS", "电子布告栏"},
    {"导航", "NewS", "业务数据的最新信息"},
};

// The multi-line texts keep the stored line breaks (CR LF); a text box shows plain line feeds.
QString shownText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

// ---------------------------------------------------------------- construction

DisplayPane::DisplayPane(QueriesSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    // The registrations made here and below hold a plain pointer to this pane; unload takes them
    // back.
    session_.setDisplayPane(this);
    session_.workspace().setDisplayPaneView(this);
    setObjectName(QStringLiteral("Form4"));
    platform::setBackColor(this, kPaneColour);
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));

    caption_ = platform::paneCaption(this, QStringLiteral("客显"), kCaptionGrey);
    caption_->setObjectName(QStringLiteral("Image1"));

    queryView_ = new QFrame(this);
    queryView_->setObjectName(QStringLiteral("Frame1"));
    queryView_->setFrameShape(QFrame::NoFrame);
    queryView_->hide();
    buildQueryView();
    // Offered only after buildQueryView has run, so whoever fills the query view finds its
    // controls made.
    session_.setQueryPaneView(this);

    buildHomeTabs();
    buildBanner();

    // This timer is only prepared here. BianHua_2 starts it with the banner, and BianHua stops it.
    bannerTimer_ = new QTimer(this);
    bannerTimer_->setInterval(200);
    connect(bannerTimer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    boardTimer_ = new QTimer(this);
    boardTimer_->setInterval(5000);
    connect(boardTimer_, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    commandFileTimer_ = new QTimer(this);
    commandFileTimer_->setInterval(500);
    connect(commandFileTimer_, &QTimer::timeout, this, [this] { Timer3_Timer(); });

    connect(&session_.data().operationLogEcho(), &OperationLogEcho::echoed, this, [this](const QString& text) { showLog(text); });
    connect(&session_.data().events(), &SessionEvents::homeTabChosen, this, [this](int index) { selectTab(index); });

    // Comes last because it starts the polls, whose handlers use the controls and timers made
    // above.
    Form_Load();
}

DisplayPane::~DisplayPane() { unload(); }

// Each registration is cleared only while it still points to this pane, so a pane that goes late
// does not remove another that has registered in its place.
void DisplayPane::unload() {
    if (session_.displayPane() == this) session_.setDisplayPane(nullptr);
    if (&session_.workspace().displayPaneView() == this) session_.workspace().setDisplayPaneView(nullptr);
    if (&session_.queryPaneView() == this) session_.setQueryPaneView(nullptr);
}

DisplayPane::Probe DisplayPane::probe() {
    // The designated initialisers have to keep the order in which Probe declares its members. The
    // array members are passed as pointers to the pane's own arrays, so a probe must not outlive
    // the pane.
    return {
        .caption = caption_,
        .queryView = queryView_,
        .coolBar = coolBar_,
        .bands = bands_,
        .viewSwitches = viewSwitches_,
        .chartTypes = chartTypes_,
        .axisPickers = axisPickers_,
        .chart = chart_,
        .gridArea = gridArea_,
        .summary = summary_,
        .masterGrid = masterGrid_,
        .detailGrid = detailGrid_,
        .statisticsGrid = statisticsGrid_,
        .banner = banner_,
        .bannerPanel = bannerPanel_,
        .bannerStrip = bannerStrip_,
        .bannerPicture = bannerPicture_,
        .bannerText = bannerText_,
        .homeTabs = homeTabs_,
        .tabs = tabs_,
        .log = log_,
        .board = board_,
        .sender = sender_,
        .messageLabel = messageLabel_,
        .message = message_,
        .send = send_,
        .navigationPage = navigationPage_,
        .bannerTimer = bannerTimer_,
        .boardTimer = boardTimer_,
        .commandFileTimer = commandFileTimer_,
        .pane = this,
    };
}

void DisplayPane::stopBannerScroll() {
    // label5Top_ is left alone, so the text stays where the last step put it.
    if (bannerTimer_) bannerTimer_->stop();
}

bool DisplayPane::resultShown() const {
    // isHidden tells whether the view itself was hidden, not whether it is on screen at the
    // moment.
    if (queryView_->isHidden()) return false;
    const QWidget* top = window();
    // Asks whether the pane would be seen if its window were shown, so a window that is not yet
    // shown does not count against it. A pane that is its own window has no ancestor to ask and
    // goes by its own hidden flag.
    return top == this ? !isHidden() : isVisibleTo(top);
}

void DisplayPane::hideResult() { queryView_->hide(); }

void DisplayPane::buildHomeTabs() {
    homeTabs_ = new QFrame(this);
    homeTabs_->setObjectName(QStringLiteral("Frame4"));
    homeTabs_->setFrameShape(QFrame::NoFrame);
    auto* frameLayout = new QVBoxLayout(homeTabs_);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    tabs_ = new QTabWidget(homeTabs_);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->setDocumentMode(false);
    frameLayout->addWidget(tabs_);

    // 日志
    auto* logPage = new QWidget;
    logPage->setObjectName(QString::fromUtf8(kHomeTabs[0].key));
    auto* logLayout = new QVBoxLayout(logPage);
    logLayout->setContentsMargins(0, 0, 0, 0);
    log_ = new QTextEdit(logPage);
    log_->setObjectName(QStringLiteral("Text1"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QTextEdit::NoWrap);
    // Shows the log as it stands now; from then on showLog replaces the whole text at each echo.
    log_->setPlainText(shownText(session_.data().operationLog().text));
    logLayout->addWidget(log_);

    // BBS
    auto* boardPage = new QWidget;
    boardPage->setObjectName(QString::fromUtf8(kHomeTabs[1].key));
    auto* boardLayout = new QVBoxLayout(boardPage);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    boardLayout->setSpacing(platform::twipsToPixelsY(this, 50));
    board_ = new QTextEdit(boardPage);
    board_->setObjectName(QStringLiteral("RichTextBox1"));
    board_->setReadOnly(true);
    board_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(board_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(QStringLiteral("BBS"), this);
        QAction* refresh = menu.addAction(QStringLiteral("刷新"));
        // The board is a scroll area, so the requested position is in viewport coordinates and is
        // mapped from there. exec returns null when the menu is dismissed, which matches no
        // action.
        if (menu.exec(board_->viewport()->mapToGlobal(at)) == refresh)
            BBSRefresh_Click();
    });
    boardLayout->addWidget(board_, 1);

    boardInput_ = new QFrame(boardPage);
    boardInput_->setObjectName(QStringLiteral("Frame5"));
    auto* strip = new QHBoxLayout(boardInput_);
    strip->setContentsMargins(4, 2, 4, 4);
    auto* nameLabel = new QLabel(QStringLiteral("名称："), boardInput_);
    sender_ = new QLineEdit(boardInput_);
    sender_->setObjectName(QStringLiteral("Text2"));
    sender_->setFixedWidth(platform::twipsToPixelsX(this, 1500));
    sender_->setMaxLength(kBoardNameCharacters);  // no more than the board's name field holds
    messageLabel_ = new QLabel(QStringLiteral("内容："), boardInput_);
    messageLabel_->setObjectName(QStringLiteral("Label7"));
    message_ = new QLineEdit(boardInput_);
    message_->setObjectName(QStringLiteral("Text3"));
    send_ = new QPushButton(QStringLiteral("发送(&S)"), boardInput_);
    send_->setObjectName(QStringLiteral("Command1"));
    strip->addWidget(nameLabel);
    strip->addWidget(sender_);
    strip->addSpacing(8);
    strip->addWidget(messageLabel_);
    strip->addWidget(message_, 1);
    strip->addWidget(send_);
    boardLayout->addWidget(boardInput_);
    connect(send_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(message_, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });

    // 导航
    auto* navigationPage = new QWidget;
    navigationPage->setObjectName(QString::fromUtf8(kHomeTabs[2].key));
    auto* navigationLayout = new QVBoxLayout(navigationPage);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    navigationPage_ = new QTextBrowser(navigationPage);
    navigationPage_->setObjectName(QStringLiteral("WebBrowser1"));
    // With both kinds of link opening off, the browser still emits anchorClicked but does not
    // navigate, which leaves the choice to WebBrowser1_LinkClicked.
    navigationPage_->setOpenLinks(false);
    navigationPage_->setOpenExternalLinks(false);
    connect(navigationPage_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { WebBrowser1_LinkClicked(url); });
    navigationLayout->addWidget(navigationPage_);

    QWidget* pages[3] = {logPage, boardPage, navigationPage};
    for (int i = 0; i < 3; ++i) {
        tabs_->addTab(pages[i], QString::fromUtf8(kHomeTabs[i].caption));
        tabs_->setTabToolTip(i, QString::fromUtf8(kHomeTabs[i].toolTip));
    }
    // The stored number counts from 1: 3 selects index 2, while 0, 4 or anything else outside 1 to
    // 3 falls back to the first tab.
    const int start = session_.data().state().homeTab;
    tabs_->setCurrentIndex(start >= 1 && start <= 3 ? start - 1 : 0);
    // Connected only after the tabs are added and the start tab is chosen. Both can emit
    // currentChanged, which would otherwise run TabStrip1_Click and write the setting during
    // construction.
    connect(tabs_, &QTabWidget::currentChanged, this, endingOnError([this] { TabStrip1_Click(); }));
}

void DisplayPane::buildBanner() {
    banner_ = new QFrame(this);
    banner_->setObjectName(QStringLiteral("Frame3"));
    banner_->setFrameShape(QFrame::NoFrame);
    banner_->hide();

    bannerPanel_ = new QFrame(banner_);
    bannerPanel_->setObjectName(QStringLiteral("Picture2"));
    bannerPanel_->setFrameShape(QFrame::NoFrame);
    platform::setBackColor(bannerPanel_, kBannerGrey);
    QFont font(QStringLiteral("黑体"));
    font.setPointSize(9);
    bannerPanel_->setFont(font);
    bannerPanel_->setCursor(Qt::PointingHandCursor);
    // The panel and the text label are both filtered, because the label covers part of the panel
    // and receives the clicks made on it.
    bannerPanel_->installEventFilter(this);

    bannerText_ = new QLabel(bannerPanel_);
    bannerText_->setObjectName(QStringLiteral("Label5"));
    bannerText_->setWordWrap(true);
    bannerText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bannerText_->installEventFilter(this);

    // The strip lies over the text, which passes under it as it scrolls up.
    bannerStrip_ = new QFrame(bannerPanel_);
    bannerStrip_->setObjectName(QStringLiteral("Picture3"));
    bannerStrip_->setFrameShape(QFrame::NoFrame);
    platform::setBackColor(bannerStrip_, kBannerGrey);
    bannerPicture_ = new QLabel(bannerStrip_);
    bannerPicture_->setObjectName(QStringLiteral("Image2"));
    bannerPicture_->setScaledContents(true);
    bannerPicture_->setPixmap(startBannerPicture());
}

// ---------------------------------------------------------------- measures

void DisplayPane::placeTwips(QWidget* w, const QRect& twips) const {
    w->setGeometry(platform::twipsToPixelsX(this, twips.x()), platform::twipsToPixelsY(this, twips.y()),
                   platform::twipsToPixelsX(this, twips.width()), platform::twipsToPixelsY(this, twips.height()));
}

int DisplayPane::widthTwips() const { return platform::pixelsToTwipsX(this, width()); }
int DisplayPane::heightTwips() const { return platform::pixelsToTwipsY(this, height()); }

// ---------------------------------------------------------------- window state

int DisplayPane::windowStateNumber() const {
    // While the main window holds this object as pane 4, its state counts and standaloneState_ is
    // not consulted.
    MainWindowView& main = session_.workspace().mainWindowView();
    if (main.holdsPane(4, this)) return main.paneWindowState(4);
    return standaloneState_;
}

void DisplayPane::setWindowStateNumber(int state) {
    // Numbers outside 0 to 2 are ignored and leave the state as it is.
    if (state < 0 || state > 2) return;
    MainWindowView& main = session_.workspace().mainWindowView();
    if (main.holdsPane(4, this)) {
        main.setPaneWindowState(4, state);
        return;
    }
    if (state == standaloneState_) return;
    standaloneState_ = state;
    // A minimised pane is not laid out; resizeEvent skips state 1 in the same way.
    if (state != 1) BianHua();
}

void DisplayPane::applyStoredState(double state) {
    // The fraction is cut off, so 2.7 counts as 2: the pane is maximised and the navigation tab is
    // chosen.
    const int number = static_cast<int>(state);
    taggedWindowState_ = QString::number(number);
    setWindowStateNumber(number);
    if (number == 2) selectTab(3);
}

// ---------------------------------------------------------------- home tabs

int DisplayPane::selectedTab() const { return tabs_->currentIndex() + 1; }

QString DisplayPane::selectedTabCaption() const { return tabs_->tabText(tabs_->currentIndex()); }

void DisplayPane::selectTab(int index) {
    if (index < 1 || index > 3) return;
    // QTabWidget emits currentChanged only when the index changes, so choosing the current tab
    // again has to call the handler directly.
    if (tabs_->currentIndex() == index - 1) {
        TabStrip1_Click();
        return;
    }
    tabs_->setCurrentIndex(index - 1);  // runs TabStrip1_Click
}

void DisplayPane::TabStrip1_Click() {
    // BianHua_3 does nothing while the home tabs are hidden, but the choice is stored all the same
    // and shows when they come back.
    BianHua_3();
    WriteSetting(session_.data(), kSystemSection, kHomeTabKey, QString::number(selectedTab()));
}

// ---------------------------------------------------------------- layout

void DisplayPane::BianHua() {
    const int w = widthTwips();
    const int h = heightTwips();
    placeTwips(caption_, QRect(0, 0, qMax(w, kMinimumPane), kImage1Height));
    // The query view stays up while it is laid out again: hiding it would hide and show every
    // grid and bar in it.
    const bool query = session_.workspace().currentKind().is(TaskKindId::Query);
    // Whatever is hidden here is shown again below if the task needs it. Stopping the timer along
    // with the banner keeps it from moving text that is out of sight.
    if (!query) queryView_->hide();
    banner_->hide();
    homeTabs_->hide();
    bannerTimer_->stop();
    if (query) {
        // For a pane 6000 twips high the view starts at 345 and is 5400 high, so it ends at 5745
        // and leaves 255 free below; 120 stay free at the right.
        placeTwips(queryView_, QRect(0, kImage1Height, w - 120, h - 600));
        queryView_->show();
        layoutQueryView();
        return;
    }
    // Must come before BianHua_3, which returns at once while the frame is hidden.
    homeTabs_->show();
    BianHua_3();
}

void DisplayPane::BianHua_3() {
    if (homeTabs_->isHidden()) return;
    // The frame is laid out in one go: no half-placed frame is painted.
    setUpdatesEnabled(false);
    const int w = widthTwips();
    const int h = heightTwips();
    // For a height of 6000 the frame is 5535 high and ends at 5880, 120 above the lower edge.
    placeTwips(homeTabs_, QRect(0, kImage1Height, w - 120, h - kImage1Height - 120));
    // The page is loaded once. Later layouts leave it alone, so a resize or a tab change does not
    // take the user back to the index page from one reached by a link.
    if (selectedTabCaption() == QStringLiteral("导航") && navigationState_ != QStringLiteral("Open")) {
        navigationPage_->setSource(
            QUrl::fromLocalFile(programPath(session_.data().state(), QStringLiteral("Dhtml/Index.htm"))));
        navigationState_ = QStringLiteral("Open");
    }
    setUpdatesEnabled(true);
}

void DisplayPane::showStartBanner() {
    // The banner has to be shown first, since BianHua_2 returns while it is hidden.
    banner_->show();
    BianHua_2();
}

void DisplayPane::BianHua_2() {
    if (banner_->isHidden()) return;
    bannerTimer_->start();
    // resizeEvent compares with this: as long as the state is unchanged, a resize only refits the
    // banner instead of replacing it.
    bannerState_ = windowStateNumber();
    // Set before layoutBanner, which measures the height of this text.
    bannerText_->setText(StartBannerText(session_.data().state()));
    layoutBanner();
    // layoutBanner has just shifted the old position; a freshly shown banner starts at the restart
    // position instead, so the value is overwritten and the label moved once more.
    label5Top_ = textRestartTop_;
    placeBannerText();
    // The banner covers the same area as the views under it, which are not hidden here, so it has
    // to be on top.
    banner_->raise();
}

void DisplayPane::layoutBanner() {
    const int top = kImage1Height;
    const int w = widthTwips();
    const int h = heightTwips() - top;
    placeTwips(banner_, QRect(0, top, w, h));
    const BannerLayout l = bannerLayout(w, h);
    placeTwips(bannerPanel_, l.picture2);
    placeTwips(bannerStrip_, l.picture3);
    placeTwips(bannerPicture_, l.image2);
    // The text keeps its distance to the strip when the banner is laid out anew.
    label5Top_ += l.textTop - textRestartTop_;
    // Replaced only after the line above has used the old value. If the restart position goes from
    // 1000 to 1400, text standing at 300 moves to 700 and stays 700 above it.
    textRestartTop_ = l.textTop;
    // The same margin is kept on both sides: a width of 5000 with a left edge of 200 gives 4600.
    // The text never gets narrower than 600 twips, even in a very narrow pane.
    const int textWidth = qMax(600, w - 2 * l.textLeft);
    const int widthPixels = platform::twipsToPixelsX(this, textWidth);
    // The height of the wrapped text depends on the width, so it is measured anew at each layout.
    // The larger of the two measures is taken, and Timer1_Timer passes the result to the scroll
    // step.
    label5Height_ = platform::pixelsToTwipsY(this, qMax(bannerText_->heightForWidth(widthPixels), bannerText_->sizeHint().height()));
    placeTwips(bannerText_, QRect(l.textLeft, label5Top_, textWidth, label5Height_));
    bannerStrip_->raise();
}

void DisplayPane::placeBannerText() {
    // Only the vertical position changes, so a scroll step needs no new measuring; x and size stay
    // as layoutBanner set them.
    bannerText_->move(bannerText_->x(), platform::twipsToPixelsY(this, label5Top_));
}

// ---------------------------------------------------------------- events

void DisplayPane::Form_Load() {
    boardTimer_->start();
    commandFileTimer_->start();
}

void DisplayPane::Form_QueryUnload() {
    // When the whole program exits, the menu item keeps its tick.
    if (session_.data().state().programExiting) return;
    if (QAction* item = session_.workspace().mainWindowView().paneMenuItem(4)) item->setChecked(false);
}

void DisplayPane::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    QWidget::closeEvent(event);
}

void DisplayPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int state = windowStateNumber();
    if (state == 1) return;
    // The docks settle their sizes over several turns of the event loop after the banner was
    // shown: the banner follows them. A change of the window state lays the pane out for the
    // task, as every other layout does.
    if (!banner_->isHidden() && state == bannerState_) {
        // This path does not go through BianHua, which would hide the banner and stop its scroll,
        // so the caption has to be fitted here.
        placeTwips(caption_, QRect(0, 0, qMax(widthTwips(), kMinimumPane), kImage1Height));
        layoutBanner();
        return;
    }
    BianHua();
}

bool DisplayPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Controls marked with the clickKind property are served first: kind 2 goes to
        // Label2_Click and kind 3 to Label3_Click, with clickIndex telling which label it was. The
        // release is consumed for any valid kind.
        const QVariant kind = watched->property("clickKind");
        if (kind.isValid()) {
            const int index = watched->property("clickIndex").toInt();
            if (kind.toInt() == 2) Label2_Click(index);
            if (kind.toInt() == 3) Label3_Click(index);
            return true;
        }
    }
    if ((watched == bannerPanel_ || watched == bannerText_) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true below ends the event here, so a click on the text is not handled a second
        // time by the panel under it.
        Picture2_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// BianHua hides the banner and stops its timer before it shows the view for the current task.
void DisplayPane::Picture2_Click() { BianHua(); }

void DisplayPane::Command1_Click() {
    // The message is cleared only when posting succeeded, so a failed one stays in the box to be
    // sent again. The sender name is kept either way.
    if (PostBoardMessage(session_.data(), sender_->text(), message_->text())) message_->clear();
}

void DisplayPane::Timer1_Timer() {
    // All three values are in twips. The position is kept in label5Top_ and not read back from the
    // label, so rounding to pixels does not add up over the steps.
    label5Top_ = bannerScrollStep(label5Top_, label5Height_, textRestartTop_);
    placeBannerText();
}

void DisplayPane::Timer2_Timer() {
    // While a compaction holds the databases closed, the board is not read.
    if (session_.data().state().databasesClosed) return;
    // While the board is out of sight nothing is read and newestMessage_ does not move, so the
    // next poll with the tab showing asks from the same number.
    if (selectedTabCaption() != QStringLiteral("BBS") || homeTabs_->isHidden()) return;
    // A tick that comes while an earlier one still shows its message waits for the next.
    if (polling_) return;
    // The flag is reset on every way out, including the early return below and an exception; left
    // set, it would end the polling for good.
    const QScopedValueRollback<bool> reset(polling_, true);

    qint32 after = 0;
    try {
        after = runtime::CLng(newestMessage_);
    } catch (const runtime::RuntimeError&) {
        // A stored text that does not convert to a number counts as 0, as for an empty board.
        after = 0;
    }
    const BoardPoll poll = PollBoard(session_.data(), after);
    // A failed or empty poll leaves the board and the number untouched and makes no sound.
    if (!poll.ok || poll.count == 0) return;
    // New lines go in front of the old text. The number is then moved on: after a poll whose
    // lastNumber is 15, the next one asks from 15 and the same messages are not added twice.
    board_->setPlainText(shownText(poll.lines) + board_->toPlainText());
    newestMessage_ = QString::number(poll.lastNumber);
    platform::Beep();
}

void DisplayPane::BBSRefresh_Click() {
    board_->clear();
    // Both steps belong together: clearing alone would leave the old messages out, and resetting
    // alone would add them again to those still shown. The board stays empty until the next tick,
    // up to five seconds.
    newestMessage_ = QStringLiteral("0");
}

void DisplayPane::Timer3_Timer() {
    // While a compaction holds the databases closed, the command file waits for the next tick.
    if (session_.data().state().databasesClosed) return;
    const QString name = TakeCommandFile(commandFilePath(session_.data().state()));
    // Most of these ticks may find no name. Without this test each of them, twice a second, would
    // bring a maximised pane back to normal size.
    if (!name.isEmpty()) stepBackForFunction();
    RunCommandFileName(session_, name);
}

void DisplayPane::stepBackForFunction() {
    if (windowStateNumber() == 2) {
        taggedWindowState_ = QStringLiteral("2");
        setWindowStateNumber(0);
    } else {
        // A minimised pane is remembered as "0" too, since only state 2 takes the other branch.
        taggedWindowState_ = QStringLiteral("0");
    }
}

void DisplayPane::WebBrowser1_LinkClicked(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("function")) {
        bool ok = false;
        // For "function:12" the path is "12". Text that is not a number, or a number outside 1 to
        // 32767, presses nothing.
        const int number = url.path().trimmed().toInt(&ok);
        if (ok && number > 0 && number <= 32767) {
            // The page chooses a function as the command file does: whatever the function shows
            // is not left under the page.
            stepBackForFunction();
            PressFunctionButton(session_, number);
        }
        // Returns for a refused number as well, so a function link is never resolved as a page
        // below.
        return;
    }
    // A relative link is resolved against the page now shown, so one naming a file beside
    // Index.htm becomes a local file URL and opens in the tab.
    const QUrl target = navigationPage_->source().resolved(url);
    // Local files, qrc resources and targets without a scheme stay in the tab; the rest is handed
    // to openExternal.
    if (!target.isLocalFile() && !target.scheme().isEmpty() && target.scheme() != QStringLiteral("qrc")) {
        session_.displayPaneRoutines().openExternal(target);
        return;
    }
    navigationPage_->setSource(target);
}

// The text passed in replaces the whole log view and is not appended to it.
void DisplayPane::showLog(const QString& text) { log_->setPlainText(shownText(text)); }


// The tag is kept as text and turned into a number here; "2" maximises the pane, and
// setWindowStateNumber ignores a value out of range.
void DisplayPane::restoreTaggedWindowState() { setWindowStateNumber(int(runtime::Val(runtime::Variant(taggedWindowState_)))); }

}  // namespace biz
