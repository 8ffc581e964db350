#pragma once
// The picture tool "Q&A Database Picture Editor": opens a database file of our engine, lists its
// picture fields, shows the picture of the current record and stores a picture file into it or
// into a new record (tools/picture_copy.h). No menu opens it; a caller shows it.

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace biz::tools {

class PictureRecords;

// What a caller asks of the open-file dialog; each call stands alone.
struct OpenFileRequest {
    QWidget* owner = nullptr;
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

    QLineEdit* txtDBName = nullptr;
    QPushButton* cmdBrowse[2] = {};
    QComboBox* cboField = nullptr;
    QLineEdit* txtPicFile = nullptr;
    QLabel* imgPreview = nullptr;
    QLabel* datCtl = nullptr;  // the position caption
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdCancel = nullptr;

    void DBOpen();
    // Stores the picture file named in txtPicFile.
    void storePicture();

private:
    void showRecord();
    PictureRecords* records_;
};

}  // namespace biz::tools
