// The floor of the toolkit: the least a Qt Widgets program does before its
// window is on screen. One window, one line edit, nothing else; the start-up
// benchmark holds quorin against it. Its size is the main window's, so that
// both paint about as many pixels.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(401, 150);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(16, 48, 70, 21);
    window.show();
    return application.exec();
}
