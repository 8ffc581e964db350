#pragma once
// The account book dialog: a new book, or the opening data of the task bar's current book, not
// modal. 确定 saves through saveBook and hands the task bar's part to its host; 取消 closes.

#include "accounts/book_properties.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace biz::accounts {

class BookDialog : public QWidget {
    Q_OBJECT
public:
    // `mode` is kNewBookMode or kChangeBookMode; the change mode loads the book `name`. The book's
    // sides are those of `data` (bookSides).
    BookDialog(const DataSession& data, dao::Database& db, BookDialogHost& host, const QString& mode, const QString& name,
               QWidget* parent = nullptr);

    // What tests fill in and press.
    struct Probe {
        const BookDialog* window;
        QLineEdit* box(int index) const { return window->boxes_[index]; }  // 0 name, 1 handler, 2 second, 3 leader, 4 balance
        QPlainTextEdit* noteBox() const { return window->note_; }
        QComboBox* sideCombo() const { return window->side_; }
        QPushButton* okButton() const { return window->ok_; }
    };
    Probe probe() const { return {this}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const BookForm& form);
    BookForm form() const;
    void ok();

    const DataSession& data_;
    dao::Database& db_;
    BookDialogHost& host_;
    QString mode_;
    QLineEdit* boxes_[5] = {};
    QPlainTextEdit* note_ = nullptr;
    QComboBox* side_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace biz::accounts
