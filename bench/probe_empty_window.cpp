// The yardstick of the start-up figure: a Qt program that shows an empty window, paints it and
// ends, timed as a whole process.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    return 0;
}
