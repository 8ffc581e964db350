/*
 * Tab changes and title clicks leave here as signals, and both widgets place their children by
 * hand in resizeEvent. The tab row remembers its current index, because QTabBar reports only the
 * new one and click must carry the one left. A title click does not fold the panel by itself; a
 * call to SetHeightTwips does.
 */
#include "documents/ui/property_bar_widgets.h"

#include "platform/ui/grid_common.h"

#include <QLayout>
#include <QTabBar>
#include <QToolButton>

namespace biz {

// ---------------------------------------------------------------- tabs

PropertyTabs::PropertyTabs(int tabs, QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setExpanding(false);
    bar_->setDrawBase(true);
    bar_->setUsesScrollButtons(false);
    for (int i = 0; i < tabs; ++i) bar_->addTab(QString());
    bar_->setCurrentIndex(0);
    // Connected after the tabs are added, so the selection of tab 0 during construction raises no
    // click.
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        const int previous = current_;
        // Updated before the signal, so a handler that calls SetTab gets the right previous tab:
        // going 0 to 2 and back inside the handler raises click(0), then click(2).
        current_ = index;
        Q_EMIT click(previous);
    });
}

int PropertyTabs::Tabs() const { return bar_->count(); }
int PropertyTabs::Tab() const { return bar_->currentIndex(); }

void PropertyTabs::SetTab(int index) {
    if (index >= 0 && index < bar_->count()) bar_->setCurrentIndex(index);
}

QString PropertyTabs::TabCaption(int index) const { return bar_->tabText(index); }

void PropertyTabs::SetTabCaption(int index, const QString& caption) {
    if (index >= 0 && index < bar_->count()) bar_->setTabText(index, caption);
}

int PropertyTabs::tabStripHeight() const { return bar_->sizeHint().height(); }

void PropertyTabs::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bar_->setGeometry(0, 0, width(), tabStripHeight());
}

// ---------------------------------------------------------------- option panels

OptionPanel::OptionPanel(const QString& caption, QWidget* parent)
    : QFrame(parent), title_(new QToolButton(this)), body_(new QWidget(this)) {
    setFrameShape(QFrame::StyledPanel);
    title_->setText(caption);
    title_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    title_->setAutoRaise(true);
    title_->setCursor(Qt::PointingHandCursor);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    connect(title_, &QToolButton::clicked, this, &OptionPanel::titleClicked);
    SetHeightTwips(kCollapsedTwips);
}

QString OptionPanel::Caption() const { return title_->text(); }

// The body takes ownership; QWidget refuses a second layout while one is set.
void OptionPanel::setBodyLayout(QLayout* layout) { body_->setLayout(layout); }

void OptionPanel::SetHeightTwips(int twips) {
    heightTwips_ = twips;
    resize(width(), platform::twipsToPixelsY(this, twips));
}

void OptionPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    const int titleHeight = platform::twipsToPixelsY(this, kCollapsedTwips);
    title_->setGeometry(2, 0, width() - 4, titleHeight);
    // Folded, the panel is as high as its title, so the difference is -2 and is clamped to 0.
    body_->setGeometry(2, titleHeight, width() - 4, qMax(0, height() - titleHeight - 2));
}

}  // namespace biz
