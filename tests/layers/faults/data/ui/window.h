#pragma once
// For the test layers_finds_public_control: OpenWindow lets the world at its controls, alone, in an
// array and in a list; KeptWindow keeps them private behind its probe and hands out only what
// it does, and neither its value members nor its functions are controls.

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
};

class KeptWindow : public QWidget {
public:
    KeptWindow(const QString& title,
               QWidget* parent = nullptr);

    struct Probe {
        QLabel* caption;
        QPushButton* const* buttons;
    };
    Probe probe() const { return {caption_, buttons_}; }

    QLabel* captionFor(const QString& text) const;
    QString title;
    QString* titleShown = nullptr;

private:
    QLabel* caption_ = nullptr;
    QPushButton* buttons_[2] = {};
};
