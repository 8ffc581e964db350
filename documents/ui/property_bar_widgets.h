#pragma once
// Two controls of the property bar: the tab control whose tabs switch what the bar shows (the
// same grid on every tab but the options tab, so the tabs carry no pages of their own), and a
// collapsible option panel whose height, in twips, is its fold state.

#include <QFrame>
#include <QString>
#include <QWidget>

class QLayout;
class QTabBar;
class QToolButton;

namespace biz {

// SSTab1: a row of tabs over a free area in which the bar places the grid, the editors and the
// option panels itself. Tabs are numbered from 0; changing the current tab, by the user or by
// SetTab, raises click with the tab that was current before.
class PropertyTabs : public QWidget {
    Q_OBJECT
public:
    explicit PropertyTabs(int tabs, QWidget* parent = nullptr);

    int Tabs() const;
    int Tab() const;
    void SetTab(int index);
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& caption);
    // Height of the row of tabs, in pixels.
    int tabStripHeight() const;

    struct Probe {
        QTabBar* bar;
    };
    Probe probe() const { return {bar_}; }

Q_SIGNALS:
    void click(int previousTab);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTabBar* bar_;
    int current_ = 0;
};

// Frame3(i): a panel with a title line that folds it. Its height is kept in twips; 255 is the
// title line alone.
class OptionPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCollapsedTwips = 255;

    OptionPanel(const QString& caption, QWidget* parent = nullptr);

    int HeightTwips() const { return heightTwips_; }
    void SetHeightTwips(int twips);
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    QString Caption() const;
    // Lays the panel's controls out under the title line.
    void setBodyLayout(QLayout* layout);

Q_SIGNALS:
    void titleClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* title_;
    QWidget* body_;
    int heightTwips_ = kCollapsedTwips;
    QString tag_ = QStringLiteral("True");
};

}  // namespace biz
