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

constexpr int kMinimumPane = 1632;
constexpr int kImage1Height = 345;
constexpr quint32 kPaneColour = 0x00C0C0C0u;
constexpr quint32 kCaptionGrey = 0x808080u;
constexpr quint32 kBannerGrey = 0x00E0E0E0u;

const QString kSystemSection = QStringLiteral("系统参数");
const QString kHomeTabKey = QStringLiteral("客显选项卡");

struct HomeTab {
    const char* caption;
    const char* key;
    const char* toolTip;
};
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
    session_.setDisplayPane(this);
    session_.workspace().setDisplayPaneView(this);
    setObjectName(QStringLiteral("Form4"));
    platform::setBackColor(this, kPaneColour);
    setMinimumSize(platform::twipsSizeToPixels(this, kMinimumPane, kMinimumPane));

    Image1 = platform::paneCaption(this, QStringLiteral("客显"), kCaptionGrey);
    Image1->setObjectName(QStringLiteral("Image1"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->hide();
    buildQueryView();
    session_.setQueryPaneView(this);

    buildHomeTabs();
    buildBanner();

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    Timer3 = new QTimer(this);
    Timer3->setInterval(500);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });

    connect(&session_.data().operationLogEcho(), &OperationLogEcho::echoed, this, [this](const QString& text) { showLog(text); });
    connect(&session_.data().events(), &SessionEvents::homeTabChosen, this, [this](int index) { selectTab(index); });

    Form_Load();
}

DisplayPane::~DisplayPane() { unload(); }

void DisplayPane::unload() {
    if (session_.displayPane() == this) session_.setDisplayPane(nullptr);
    if (&session_.workspace().displayPaneView() == this) session_.workspace().setDisplayPaneView(nullptr);
    if (&session_.queryPaneView() == this) session_.setQueryPaneView(nullptr);
}

bool DisplayPane::resultShown() const {
    if (Frame1->isHidden()) return false;
    const QWidget* top = window();
    return top == this ? !isHidden() : isVisibleTo(top);
}

void DisplayPane::hideResult() { Frame1->hide(); }

void DisplayPane::buildHomeTabs() {
    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setFrameShape(QFrame::NoFrame);
    auto* frameLayout = new QVBoxLayout(Frame4);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    TabStrip1 = new QTabWidget(Frame4);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setDocumentMode(false);
    frameLayout->addWidget(TabStrip1);

    // 日志
    auto* logPage = new QWidget;
    logPage->setObjectName(QString::fromUtf8(kHomeTabs[0].key));
    auto* logLayout = new QVBoxLayout(logPage);
    logLayout->setContentsMargins(0, 0, 0, 0);
    Text1 = new QTextEdit(logPage);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    Text1->setPlainText(shownText(operationLogText()));
    logLayout->addWidget(Text1);

    // BBS
    auto* boardPage = new QWidget;
    boardPage->setObjectName(QString::fromUtf8(kHomeTabs[1].key));
    auto* boardLayout = new QVBoxLayout(boardPage);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    boardLayout->setSpacing(platform::twipsToPixelsY(this, 50));
    RichTextBox1 = new QTextEdit(boardPage);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichTextBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(QStringLiteral("BBS"), this);
        QAction* refresh = menu.addAction(QStringLiteral("刷新"));
        if (menu.exec(RichTextBox1->viewport()->mapToGlobal(at)) == refresh)
            BBSRefresh_Click();
    });
    boardLayout->addWidget(RichTextBox1, 1);

    Frame5 = new QFrame(boardPage);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto* strip = new QHBoxLayout(Frame5);
    strip->setContentsMargins(4, 2, 4, 4);
    auto* nameLabel = new QLabel(QStringLiteral("名称："), Frame5);
    Text2 = new QLineEdit(Frame5);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFixedWidth(platform::twipsToPixelsX(this, 1500));
    Text2->setMaxLength(kBoardNameCharacters);  // no more than the board's name field holds
    Label7 = new QLabel(QStringLiteral("内容："), Frame5);
    Label7->setObjectName(QStringLiteral("Label7"));
    Text3 = new QLineEdit(Frame5);
    Text3->setObjectName(QStringLiteral("Text3"));
    Command1 = new QPushButton(QStringLiteral("发送(&S)"), Frame5);
    Command1->setObjectName(QStringLiteral("Command1"));
    strip->addWidget(nameLabel);
    strip->addWidget(Text2);
    strip->addSpacing(8);
    strip->addWidget(Label7);
    strip->addWidget(Text3, 1);
    strip->addWidget(Command1);
    boardLayout->addWidget(Frame5);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Text3, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });

    // 导航
    auto* navigationPage = new QWidget;
    navigationPage->setObjectName(QString::fromUtf8(kHomeTabs[2].key));
    auto* navigationLayout = new QVBoxLayout(navigationPage);
    navigationLayout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QTextBrowser(navigationPage);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { WebBrowser1_LinkClicked(url); });
    navigationLayout->addWidget(WebBrowser1);

    QWidget* pages[3] = {logPage, boardPage, navigationPage};
    for (int i = 0; i < 3; ++i) {
        TabStrip1->addTab(pages[i], QString::fromUtf8(kHomeTabs[i].caption));
        TabStrip1->setTabToolTip(i, QString::fromUtf8(kHomeTabs[i].toolTip));
    }
    const int start = appState().homeTab;
    TabStrip1->setCurrentIndex(start >= 1 && start <= 3 ? start - 1 : 0);
    connect(TabStrip1, &QTabWidget::currentChanged, this, endingOnError([this] { TabStrip1_Click(); }));
}

void DisplayPane::buildBanner() {
    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::NoFrame);
    Frame3->hide();

    Picture2 = new QFrame(Frame3);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::NoFrame);
    platform::setBackColor(Picture2, kBannerGrey);
    QFont font(QStringLiteral("黑体"));
    font.setPointSize(9);
    Picture2->setFont(font);
    Picture2->setCursor(Qt::PointingHandCursor);
    Picture2->installEventFilter(this);

    Label5 = new QLabel(Picture2);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->installEventFilter(this);

    // The strip lies over the text, which passes under it as it scrolls up.
    Picture3 = new QFrame(Picture2);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFrameShape(QFrame::NoFrame);
    platform::setBackColor(Picture3, kBannerGrey);
    Image2 = new QLabel(Picture3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setPixmap(startBannerPicture());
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
    MainWindowView& main = session_.workspace().mainWindowView();
    if (main.holdsPane(4, this)) return main.paneWindowState(4);
    return standaloneState_;
}

void DisplayPane::setWindowStateNumber(int state) {
    if (state < 0 || state > 2) return;
    MainWindowView& main = session_.workspace().mainWindowView();
    if (main.holdsPane(4, this)) {
        main.setPaneWindowState(4, state);
        return;
    }
    if (state == standaloneState_) return;
    standaloneState_ = state;
    if (state != 1) BianHua();
}

void DisplayPane::applyStoredState(double state) {
    const int number = static_cast<int>(state);
    Frame4Tag = QString::number(number);
    setWindowStateNumber(number);
    if (number == 2) selectTab(3);
}

// ---------------------------------------------------------------- home tabs

int DisplayPane::selectedTab() const { return TabStrip1->currentIndex() + 1; }

QString DisplayPane::selectedTabCaption() const { return TabStrip1->tabText(TabStrip1->currentIndex()); }

void DisplayPane::selectTab(int index) {
    if (index < 1 || index > 3) return;
    if (TabStrip1->currentIndex() == index - 1) {
        TabStrip1_Click();
        return;
    }
    TabStrip1->setCurrentIndex(index - 1);  // runs TabStrip1_Click
}

void DisplayPane::TabStrip1_Click() {
    BianHua_3();
    WriteSetting(kSystemSection, kHomeTabKey, QString::number(selectedTab()));
}

// ---------------------------------------------------------------- layout

void DisplayPane::BianHua() {
    const int w = widthTwips();
    const int h = heightTwips();
    placeTwips(Image1, QRect(0, 0, qMax(w, kMinimumPane), kImage1Height));
    // The query view stays up while it is laid out again: hiding it would hide and show every
    // grid and bar in it.
    const bool query = currentKind().is(TaskKindId::Query);
    if (!query) Frame1->hide();
    Frame3->hide();
    Frame4->hide();
    Timer1->stop();
    if (query) {
        placeTwips(Frame1, QRect(0, kImage1Height, w - 120, h - 600));
        Frame1->show();
        layoutQueryView();
        return;
    }
    Frame4->show();
    BianHua_3();
}

void DisplayPane::BianHua_3() {
    if (Frame4->isHidden()) return;
    // The frame is laid out in one go: no half-placed frame is painted.
    setUpdatesEnabled(false);
    const int w = widthTwips();
    const int h = heightTwips();
    placeTwips(Frame4, QRect(0, kImage1Height, w - 120, h - kImage1Height - 120));
    if (selectedTabCaption() == QStringLiteral("导航") && WebBrowser1Tag != QStringLiteral("Open")) {
        WebBrowser1->setSource(QUrl::fromLocalFile(programPath(QStringLiteral("Dhtml/Index.htm"))));
        WebBrowser1Tag = QStringLiteral("Open");
    }
    setUpdatesEnabled(true);
}

void DisplayPane::showStartBanner() {
    Frame3->show();
    BianHua_2();
}

void DisplayPane::BianHua_2() {
    if (Frame3->isHidden()) return;
    Timer1->start();
    bannerState_ = windowStateNumber();
    Label5->setText(StartBannerText());
    layoutBanner();
    label5Top_ = textRestartTop_;
    placeBannerText();
    Frame3->raise();
}

void DisplayPane::layoutBanner() {
    const int top = kImage1Height;
    const int w = widthTwips();
    const int h = heightTwips() - top;
    placeTwips(Frame3, QRect(0, top, w, h));
    const BannerLayout l = bannerLayout(w, h);
    placeTwips(Picture2, l.picture2);
    placeTwips(Picture3, l.picture3);
    placeTwips(Image2, l.image2);
    // The text keeps its distance to the strip when the banner is laid out anew.
    label5Top_ += l.textTop - textRestartTop_;
    textRestartTop_ = l.textTop;
    const int textWidth = qMax(600, w - 2 * l.textLeft);
    const int widthPixels = platform::twipsToPixelsX(this, textWidth);
    label5Height_ = platform::pixelsToTwipsY(this, qMax(Label5->heightForWidth(widthPixels), Label5->sizeHint().height()));
    placeTwips(Label5, QRect(l.textLeft, label5Top_, textWidth, label5Height_));
    Picture3->raise();
}

void DisplayPane::placeBannerText() {
    Label5->move(Label5->x(), platform::twipsToPixelsY(this, label5Top_));
}

// ---------------------------------------------------------------- events

void DisplayPane::Form_Load() {
    Timer2->start();
    Timer3->start();
}

void DisplayPane::Form_QueryUnload() {
    if (appState().programExiting) return;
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
    if (!Frame3->isHidden() && state == bannerState_) {
        placeTwips(Image1, QRect(0, 0, qMax(widthTwips(), kMinimumPane), kImage1Height));
        layoutBanner();
        return;
    }
    BianHua();
}

bool DisplayPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QVariant kind = watched->property("clickKind");
        if (kind.isValid()) {
            const int index = watched->property("clickIndex").toInt();
            if (kind.toInt() == 2) Label2_Click(index);
            if (kind.toInt() == 3) Label3_Click(index);
            return true;
        }
    }
    if ((watched == Picture2 || watched == Label5) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Picture2_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DisplayPane::Picture2_Click() { BianHua(); }

void DisplayPane::Command1_Click() {
    if (PostBoardMessage(Text2->text(), Text3->text())) Text3->clear();
}

void DisplayPane::Timer1_Timer() {
    label5Top_ = bannerScrollStep(label5Top_, label5Height_, textRestartTop_);
    placeBannerText();
}

void DisplayPane::Timer2_Timer() {
    // While a compaction holds the databases closed, the board is not read.
    if (appState().databasesClosed) return;
    if (selectedTabCaption() != QStringLiteral("BBS") || Frame4->isHidden()) return;
    // A tick that comes while an earlier one still shows its message waits for the next.
    if (polling_) return;
    const QScopedValueRollback<bool> reset(polling_, true);

    qint32 after = 0;
    try {
        after = runtime::CLng(Timer2Tag);
    } catch (const runtime::RuntimeError&) {
        after = 0;
    }
    const BoardPoll poll = PollBoard(after);
    if (!poll.ok || poll.count == 0) return;
    RichTextBox1->setPlainText(shownText(poll.lines) + RichTextBox1->toPlainText());
    Timer2Tag = QString::number(poll.lastNumber);
    platform::Beep();
}

void DisplayPane::BBSRefresh_Click() {
    RichTextBox1->clear();
    Timer2Tag = QStringLiteral("0");
}

void DisplayPane::Timer3_Timer() {
    // While a compaction holds the databases closed, the command file waits for the next tick.
    if (appState().databasesClosed) return;
    const QString name = TakeCommandFile(commandFilePath());
    if (!name.isEmpty()) stepBackForFunction();
    RunCommandFileName(session_, name);
}

void DisplayPane::stepBackForFunction() {
    if (windowStateNumber() == 2) {
        Frame4Tag = QStringLiteral("2");
        setWindowStateNumber(0);
    } else {
        Frame4Tag = QStringLiteral("0");
    }
}

void DisplayPane::WebBrowser1_LinkClicked(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("function")) {
        bool ok = false;
        const int number = url.path().trimmed().toInt(&ok);
        if (ok && number > 0 && number <= 32767) {
            // The page chooses a function as the command file does: whatever the function shows
            // is not left under the page.
            stepBackForFunction();
            PressFunctionButton(session_, number);
        }
        return;
    }
    const QUrl target = WebBrowser1->source().resolved(url);
    if (!target.isLocalFile() && !target.scheme().isEmpty() && target.scheme() != QStringLiteral("qrc")) {
        session_.displayPaneRoutines().openExternal(target);
        return;
    }
    WebBrowser1->setSource(target);
}

void DisplayPane::showLog(const QString& text) { Text1->setPlainText(shownText(text)); }


void DisplayPane::restoreTaggedWindowState() { setWindowStateNumber(int(runtime::Val(runtime::Variant(Frame4Tag)))); }

}  // namespace biz
