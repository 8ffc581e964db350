#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QString::fromUtf8("商业管理系统"));
    label.resize(400, 200);
    label.show();
    return app.exec();
}
