#pragma once
// For the test layers_finds_public_control: OpenWindow lets the world at its controls, alone, in an
// array, in a list and through functions returning a pointer or a reference; KeptWindow keeps them
// private behind its probe and hands out only what it does: its value members, its opener, the
// function its interface declares and its data control are not controls it lets out.

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class OpenWindow : public QWidget {
public:
    explicit OpenWindow(QWidget* parent = nullptr);

    QLabel* caption = nullptr;
    QLabel* lines[2] = {};
    QList<QPushButton*> buttons;

    QLabel* captionLabel() const { return caption; }
    const QWidget& body() const;
    virtual QPushButton* button(int index);
};

class MenuAnchor {
public:
    virtual QWidget* menuParent() = 0;
};

namespace dao {
class AdoData;
}

class KeptWindow : public QWidget, public MenuAnchor {
public:
    KeptWindow(const QString& title,
               QWidget* parent = nullptr);
    static KeptWindow* open(const QString& title);

    struct Probe {
        const KeptWindow* window;
        QLabel* caption() const { return window->caption_; }
        QPushButton* button(int index) const;
    };
    Probe probe() const { return {this}; }

    QWidget* menuParent() override { return this; }
    dao::AdoData* source() const;
    QString captionFor(const QString& text) const;
    QString title;
    QString* titleShown = nullptr;

private:
    QLabel* caption_ = nullptr;
    QPushButton* buttons_[2] = {};
};
