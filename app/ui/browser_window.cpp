/*
 * Shows local pages in a QTextBrowser and hands http and https addresses to the desktop. Typed
 * addresses, list choices, links and the starting address all go through Navigate, which sets
 * busy_ while it works and leaves the name for the title in locationName_. Back, Forward and Home
 * move the page without Navigate, so the page's sourceChanged signal updates the name for them.
 * The busy timer then writes the title and stops itself.
 */
#include "app/ui/browser_window.h"

#include "data/app_state.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace biz {

namespace {

bool isWebAddress(const QString& address) {
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The file a local address names: "file:///C:/Index.htm", "C:\Index.htm", "Dhtml\Index.htm".
// Drive letters and relative paths lie inside the program folder.
QString localFileOf(const AppState& state, const QString& address) {
    QString text = address.trimmed();
    const QUrl url(text);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        text = url.path();
        if (text.size() > 2 && text.at(0) == QLatin1Char('/') && text.at(2) == QLatin1Char(':')) text.remove(0, 1);
    }
    return resolvePath(state, text);
}

}  // namespace

// Qt::Window makes this a window of its own even with a parent. `state` is kept by reference and
// must outlive the window, which deletes itself when closed.
BrowserWindow::BrowserWindow(const AppState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Web 浏览器"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char* key;
        QString tip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"Back", QStringLiteral("向后"), QStyle::SP_ArrowBack},
        {"Forward", QStringLiteral("向前"), QStyle::SP_ArrowForward},
        {"Stop", QStringLiteral("暂停"), QStyle::SP_BrowserStop},
        {"Refresh", QStringLiteral("刷新"), QStyle::SP_BrowserReload},
        {"Home", QStringLiteral("主页"), QStyle::SP_DirHomeIcon},
        {"Search", QStringLiteral("搜索"), QStyle::SP_FileDialogContentsView},
    };
    for (const Button& b : buttons) {
        QAction* a = toolBar_->addAction(style()->standardIcon(b.icon), b.tip);
        // The key serves twice: as the object name that button() searches for, and as the value
        // the click handler compares.
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(b.tip);
        // A copy for the lambda, because the array of buttons is gone once the constructor
        // returns.
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    }
    // The desktop keeps no search page for this window to go to.
    button(QStringLiteral("Search"))->setEnabled(false);
    layout->addWidget(toolBar_);

    addressBar_ = new QWidget(this);
    auto* addressLine = new QHBoxLayout(addressBar_);
    addressLine->setContentsMargins(6, 4, 6, 4);
    addressLabel_ = new QLabel(QStringLiteral("地址(&A)："), addressBar_);
    address_ = new QComboBox(addressBar_);
    address_->setEditable(true);
    // Text typed into the box is opened but not added to its list.
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addressLabel_->setBuddy(address_);
    addressLine->addWidget(addressLabel_);
    addressLine->addWidget(address_, 1);
    layout->addWidget(addressBar_);

    page_ = new QTextBrowser(this);
    // The page does not follow links itself, so a click arrives only as anchorClicked and the
    // handler below decides.
    page_->setOpenLinks(false);
    layout->addWidget(page_, 1);

    busyTimer_ = new QTimer(this);
    busyTimer_->setInterval(5);

    connect(address_, &QComboBox::activated, this, [this](int) { cboAddress_Click(); });
    address_->lineEdit()->installEventFilter(this);
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QUrl target = page_->source().resolved(url);
        if (target.isLocalFile() || isWebAddress(target.toString())) Navigate(target.toString());
    });
    connect(page_, &QTextBrowser::sourceChanged, this, [this] {
        // Navigate changes the source too, but reads the name and sets the title itself once the
        // page has been loaded.
        if (busy_) return;
        takeLocationFromPage();
        downloadComplete();
    });
    connect(busyTimer_, &QTimer::timeout, this, &BrowserWindow::timTimer_Timer);
    resize(720, 540);
}

QAction* BrowserWindow::button(const QString& key) const {
    // Gives null for a key that no action carries.
    return toolBar_->findChild<QAction*>(key);
}

void BrowserWindow::Form_Load() {
    show();
    if (!StartingAddress.isEmpty()) {
        // The address goes into the edit field and also into the list, so it can be chosen again
        // later.
        address_->setEditText(StartingAddress);
        address_->addItem(StartingAddress);
        busyTimer_->start();
        Navigate(StartingAddress);
    }
}

void BrowserWindow::Navigate(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty()) return;
    {
        // Set back at the end of this block, also when an exception leaves it. downloadComplete
        // has to stay outside the block, as it does nothing while busy_ is true.
        const QScopedValueRollback<bool> working(busy_, true);
        setWindowTitle(QStringLiteral("Working..."));
        if (isWebAddress(text)) {
            const bool opened = QDesktopServices::openUrl(QUrl(text));
            // A web page's title is not known here, so the address itself becomes the name.
            locationName_ = text;
            showMessagePage(opened ? QStringLiteral("该网页已在系统的浏览器中打开") : QStringLiteral("无法打开该网页"), text);
        } else {
            const QString file = localFileOf(state_, text);
            // A folder fails this test as well and leads to the page that reports the address as
            // not found.
            if (QFileInfo(file).isFile()) {
                page_->setSource(QUrl::fromLocalFile(file));
                // Setting a source that is already shown does not read the file again; the reload
                // does.
                page_->reload();
                takeLocationFromPage();
            } else {
                locationName_ = text;
                showMessagePage(QStringLiteral("找不到该网页"), text);
                // The program's own navigation page is one click away.
                const QString navigation = programPath(state_, QStringLiteral("Dhtml/Index.htm"));
                if (QFileInfo(navigation).isFile())
                    page_->append(QStringLiteral("<p><a href=\"%1\">打开导航页</a></p>")
                                              .arg(QUrl::fromLocalFile(navigation).toString().toHtmlEscaped()));
            }
        }
    }
    downloadComplete();
}

void BrowserWindow::showMessagePage(const QString& heading, const QString& detail) {
    // Both texts are escaped, so markup in a typed address appears as plain characters. The
    // two-argument form of arg fills both places in one pass, so a "%2" inside the heading is not
    // replaced.
    page_->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>").arg(heading.toHtmlEscaped(), detail.toHtmlEscaped()));
}

void BrowserWindow::takeLocationFromPage() {
    const QUrl shown = page_->source();
    // Without a local source the earlier name stays.
    if (!shown.isLocalFile()) return;
    // A page without a title is named by its file, such as "Index.htm".
    locationName_ = page_->documentTitle().isEmpty() ? QFileInfo(shown.toLocalFile()).fileName()
                                                              : page_->documentTitle();
}

QString BrowserWindow::LocationName() const { return locationName_; }

void BrowserWindow::downloadComplete() {
    if (!busy_ && !locationName_.isEmpty()) setWindowTitle(locationName_);
}

void BrowserWindow::tbToolBar_ButtonClick(const QString& key) {
    // Started before the page moves: the next tick, about 5 ms later, puts the page's name in the
    // title. Stop ends the watch and sets the title at once.
    busyTimer_->start();
    if (key == QLatin1String("Back")) {
        page_->backward();
    } else if (key == QLatin1String("Forward")) {
        page_->forward();
    } else if (key == QLatin1String("Refresh")) {
        page_->reload();
    } else if (key == QLatin1String("Home")) {
        page_->home();
    } else if (key == QLatin1String("Stop")) {
        busyTimer_->stop();
        setWindowTitle(LocationName());
    }
}

void BrowserWindow::cboAddress_Click() {
    busyTimer_->start();
    Navigate(address_->currentText());
}

void BrowserWindow::timTimer_Timer() {
    // While work goes on the timer keeps running and looks again at the next tick; once idle it
    // stops itself and restores the title.
    if (busy_) {
        setWindowTitle(QStringLiteral("Working..."));
        return;
    }
    busyTimer_->stop();
    setWindowTitle(LocationName());
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == address_->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // key from the edit field, so the box does not act on the same press as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cboAddress_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

BrowserWindow* openBrowserWindow(const AppState& state, QWidget* owner, const QString& address) {
    auto* window = new BrowserWindow(state, owner);
    // The address has to be set before Form_Load, which reads it once. The returned pointer is
    // valid only until the window is closed.
    window->StartingAddress = address;
    window->Form_Load();
    return window;
}

}  // namespace biz
