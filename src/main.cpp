// Program entry. For now the runtime opens an empty window of the title's
// size and ends when it is closed.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Hearth"));
    window.resize(850, 650);
    window.show();
    return application.exec();
}
