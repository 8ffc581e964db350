/*
 * Runs the server console: a main window whose timer keeps asking the watch to check the
 * exclusive-use request, with an animated banner and a settings dialog. The dialog holds the two
 * values the checks depend on: apply() hands the interval to the console's timer and stores both
 * texts, while check() reads the minutes straight from the box. The console therefore keeps a
 * loaded dialog even when it is hidden, and builds it again after it was closed. Closing the
 * console ends the program.
 */
#include "tools/ui/server_console_window.h"

#include "data/server_parameters.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "tools/compaction.h"
#include "tools/server_console.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace biz::tools {

// The four banner lines, each drawn from wide letter spacing down past overlap and back, one
// frame every 20 ms; the lines drawn before stay.
class ServerConsoleWindow::Banner : public QWidget {
public:
    explicit Banner(QWidget* parent) : QWidget(parent) {
        QFont big(QStringLiteral("Arial"), 24, QFont::Bold);
        QFont middle(QStringLiteral("Arial"), 14, QFont::Bold);
        QFont small(QStringLiteral("Tahoma"), 8);
        const QPalette p = palette();
        // The number after each position is the end value given to bannerSpacings() below, and the
        // empty braces are the frames it fills in. Lines are animated in list order.
        lines_ = {
            {QStringLiteral("OrvantaServer"), big, QPoint(12, 12), -2, QColor(128, 0, 0), {}},
            {QStringLiteral("TradeDesk 服务器控制台"), middle, QPoint(36, 52), -1, p.color(QPalette::Dark), {}},
            {QStringLiteral("Background data-base application"), small, QPoint(49, 86), 0, p.color(QPalette::WindowText), {}},
            {QStringLiteral("TradeDesk developers"), small, QPoint(49, 100), 0, p.color(QPalette::WindowText), {}},
        };
        // Each line needs at least one frame, because paintEvent() takes last() of a finished
        // line's list.
        for (Line& l : lines_) l.frames = bannerSpacings(128, l.end);
        setMinimumSize(334, 120);
        connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
    }
    void start() {
        running_ = true;
        line_ = 0;
        frame_ = 0;
        timer_.start(20);
    }
    void stop() {
        running_ = false;
        timer_.stop();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        for (int i = 0; i < lines_.size(); ++i) {
            if (i > line_) break;
            const Line& l = lines_[i];
            const bool done = i < line_ || !running_;
            const int spacing = done ? l.frames.last() : l.frames[qMin(frame_, int(l.frames.size()) - 1)];
            QFont font = l.font;
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            painter.setFont(font);
            painter.setPen(l.colour);
            const QFontMetrics metrics(font);
            painter.drawText(QRect(l.at, QSize(width() - l.at.x(), metrics.height())), Qt::AlignLeft | Qt::AlignTop,
                             l.text);
        }
    }

private:
    struct Line {
        QString text;
        QFont font;
        QPoint at;
        int end;
        QColor colour;
        QList<int> frames;
    };
    // One tick moves on one frame, and past the last frame to the next line. update() only queues
    // the painting, so the repaint already sees the new frame_ and line_.
    void advance() {
        if (!running_) return;
        update();
        if (++frame_ < lines_[line_].frames.size()) return;
        frame_ = 0;
        if (++line_ < lines_.size()) return;
        // line_ has run one past the end and goes back to the last line, so that it stays a valid
        // index. stop() clears running_, which makes the final repaint draw that line finished
        // too.
        line_ = int(lines_.size()) - 1;
        stop();
        update();
    }
    QList<Line> lines_;
    QTimer timer_;
    bool running_ = false;
    int line_ = 0;
    int frame_ = 0;
};

// ------------------------------------------------------------------ settings window

ServerSettingsWindow::ServerSettingsWindow(dao::Database& db, ServerConsoleWindow& console)
    : QDialog(&console), db_(db), console_(console) {
    setWindowTitle(QStringLiteral("选项"));
    setObjectName(QStringLiteral("frmOptions1"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("群组 1"));
    tabs->setTabToolTip(0, QStringLiteral("为群组 1 设置选项"));
    auto* frame = new QGroupBox(QStringLiteral("标准"));
    auto* grid = new QGridLayout(frame);
    interval_ = new QLineEdit;
    minutes_ = new QLineEdit;
    interval_->setObjectName(QStringLiteral("Text2"));
    minutes_->setObjectName(QStringLiteral("Text1"));
    grid->addWidget(new QLabel(QStringLiteral("时钟频率")), 0, 0);
    grid->addWidget(interval_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("/100 秒")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("独占权最高时间界限")), 1, 0);
    grid->addWidget(minutes_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("分钟")), 1, 2);
    for (QLineEdit* box : {minutes_, interval_})
        connect(box, &QLineEdit::textChanged, this, [box](const QString& typed) {
            // setText() raises textChanged again, so this runs once more on the corrected text.
            // The comparison ends the cycle as soon as numberBoxText() returns its input
            // unchanged.
            const QString shown = numberBoxText(typed);
            if (shown != typed) box->setText(shown);
        });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString captions[3] = {QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("应用")};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(captions[i]);
        buttons->addWidget(buttons_[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(buttons_[0], &QPushButton::clicked, this, [this] {
        apply();
        hide();
    });
    connect(buttons_[1], &QPushButton::clicked, this, &ServerSettingsWindow::reject);
    connect(buttons_[2], &QPushButton::clicked, this, &ServerSettingsWindow::apply);
}

// Centres by sizeHint(), since the dialog may not be laid out yet: a hint of 300 by 200 on a 1920
// by 1080 screen at the origin gives 809, 439. The closing apply() means that loading also sets
// the console's timer and writes the texts back.
void ServerSettingsWindow::load() {
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
    const ServerSettings::Texts t = ServerSettings(db_).load();
    interval_->setText(t.interval);
    minutes_->setText(t.minutes);
    apply();
}

void ServerSettingsWindow::apply() {
    console_.setCheckInterval(checkIntervalMs(interval_->text()));
    ServerSettings(db_).store({interval_->text(), minutes_->text()});
}

QString ServerSettingsWindow::minutes() const { return minutes_->text(); }

// Loading again drops what was typed; this matters because check() reads the minutes box even
// while the dialog is hidden. QDialog also comes here for Esc and the title bar's close button.
// The base version is not called, so rejected() and finished() are not emitted.
void ServerSettingsWindow::reject() {
    load();
    hide();
}

// ------------------------------------------------------------------ console

ServerConsoleWindow::ServerConsoleWindow(dao::Database& db, const AppState& state, ServerConsoleNeighbours& neighbours)
    : db_(db), state_(state), neighbours_(neighbours), watch_(new ExclusiveRequestWatch(db, this)), timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("ServerMain"));
    setObjectName(QStringLiteral("ServerMain"));
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    banner_ = new Banner(centre);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* row = new QHBoxLayout;
    row->addWidget(status_, 1);
    row->addWidget(ok);
    layout->addWidget(banner_, 1);
    layout->addLayout(row);
    setCentralWidget(centre);
    resize(400, 230);
    buildMenus();

    connect(ok, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(timer_, &QTimer::timeout, this, &ServerConsoleWindow::check);
    connect(watch_, &ExclusiveRequestWatch::failed, status_, &QLabel::setText);
    connect(watch_, &ExclusiveRequestWatch::released, this, [this](const QString& holder) {
        status_->setText(QStringLiteral("已释放独占请求：") + holder.trimmed());
    });

    // The parameters are ensured before the settings are read. The 100 ms are only a start value:
    // settingsWindow() is called for its effect, as loading the dialog replaces them with the
    // stored interval while the dialog stays hidden.
    EnsureServerParameters(db_);
    setCheckInterval(100);
    settingsWindow();
    show();
    banner_->start();
}

ServerConsoleWindow::~ServerConsoleWindow() = default;

void ServerConsoleWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("发送(&D)..."))->setEnabled(false);
    QAction* wizard = file->addAction(QStringLiteral("导入导出(&I)"), this, [this] { neighbours_.showImportExport(); });
    wizard->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    file->addSeparator();
    file->addAction(QStringLiteral("用其他身份登陆(&R)"), this, [this] {
        if (neighbours_.logOnAsOther()) return;
        platform::MsgBox(QStringLiteral("登陆失败！"), platform::vbInformation | platform::vbOKOnly, windowTitle());
        platform::EndProgram();
    });
    file->addAction(QStringLiteral("退出(&X)"), this, [] { platform::EndProgram(); });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("设置(&O)"));
    settings->addAction(QStringLiteral("职员管理器(&U)..."), this, [this] {
        if (neighbours_.userHasRight(QStringLiteral("用户管理器"))) neighbours_.showStaffManager();
    });
    settings->addAction(QStringLiteral("报表选项(&R)..."));
    settings->addAction(QStringLiteral("Server配置(&S)..."), this, [this] {
        ServerSettingsWindow& w = settingsWindow();
        w.show();
        w.raise();
    });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    tools->addAction(QStringLiteral("选项(&O)..."), this, [this] { neighbours_.showOptions(); });
    tools->addAction(QStringLiteral("月末结转(&C)"));
    tools->addAction(QStringLiteral("数据备份(&B)..."));

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("目录(&C)"));
    help->addSeparator();
    help->addAction(QStringLiteral("关于(&A) ") + platform::identity::productName() + QStringLiteral("..."), this,
                    [this] { neighbours_.showAbout(this); });
}

// Values outside the range are pulled in: -5 becomes 0 and stops the timer, 70000 becomes 65535.
// interval_ keeps the result because check() stops the timer and needs the value to start it
// again.
void ServerConsoleWindow::setCheckInterval(int ms) {
    interval_ = qBound(0, ms, 65535);
    if (interval_ == 0) timer_->stop();
    else timer_->start(interval_);
}


ServerSettingsWindow& ServerConsoleWindow::settingsWindow() {
    // Closed from its title bar, it is loaded again the next time the limit is read.
    if (!settings_) {
        // The console is the parent and owns the dialog. settings_ is a QPointer, so it turns null
        // when Qt deletes the closed dialog, and the test above then builds a new one.
        settings_ = new ServerSettingsWindow(db_, *this);
        settings_->setAttribute(Qt::WA_DeleteOnClose);
        settings_->load();
    }
    return *settings_;
}

void ServerConsoleWindow::check() {
    // Stopped first so that the wait counts from the end of a check: at an interval of 1000 ms, a
    // check that takes 300 ms is followed by the next one 1300 ms after it began.
    timer_->stop();
    // The databases are closed while a compaction runs: this tick is skipped.
    if (!databasesClosed(state_)) watch_->check(settingsWindow().minutes());
    // interval_ is read only now, as settingsWindow() may have loaded a new dialog during the
    // check and with it another interval. At 0 the checks stay off.
    if (interval_ > 0) timer_->start(interval_);
}


// Both timers are stopped before the program is told to end, unlike the OK button, which only
// minimizes and lets the checks go on.
void ServerConsoleWindow::closeEvent(QCloseEvent* event) {
    timer_->stop();
    banner_->stop();
    event->accept();
    platform::EndProgram();
}

}  // namespace biz::tools
