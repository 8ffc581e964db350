#pragma once
// The picture tool "Q&A Database Picture Editor": opens a database file of our engine, lists its
// picture fields, shows the picture of the current record and stores a picture file into it or
// into a new record (tools/picture_copy.h). No menu opens it; a caller shows it.

#include <QString>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace biz::tools {

class PictureRecords;

// What a caller asks of the open-file dialog; each call stands alone.
struct OpenFileRequest {
    QString title;
    QString filter;    // description|patterns pairs, "|"-separated
    QString fileName;  // the name the dialog starts with
};
// The chosen existing file's full path; empty after Cancel.
QString ShowOpenFileDialog(const OpenFileRequest& request);

class PictureCopyWindow : public QWidget {
    Q_OBJECT
public:
    explicit PictureCopyWindow(QWidget* parent = nullptr);
    PictureRecords& records() { return *records_; }

    void DBOpen();
    // Stores the picture file named in the picture file box.
    void storePicture();

    // What tests read and set of the window's controls.
    struct Probe {
        QLineEdit* databaseName;
        QComboBox* field;
        QLineEdit* pictureFile;
        QPushButton* newRecord;
    };
    Probe probe() { return {databaseName_, field_, pictureFile_, newRecord_}; }

private:
    void showRecord();
    PictureRecords* records_;
    QLineEdit* databaseName_ = nullptr;
    std::array<QPushButton*, 2> browse_{};
    QComboBox* field_ = nullptr;
    QLineEdit* pictureFile_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* position_ = nullptr;  // the position caption
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* newRecord_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace biz::tools
