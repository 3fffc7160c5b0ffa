// corvalet-logview [FILE.las]: plots the curves of a LAS file against depth. The workbench starts
// it with the file's path as its one argument; without one, a file is chosen with File > Open.
#include "platform/Display.h"
#include "viewer/LogWindow.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt aborts the process with its own text when it finds no display: look first, and say it
    // in one line.
    const corvalet::platform::DisplayCheck display = corvalet::platform::checkDisplay();
    if (!display.reachable) {
        std::fprintf(stderr, "%s\n",
                     corvalet::platform::noDisplayMessage(display, "corvalet-logview", "the log viewer", {}).c_str());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalet Log Viewer"));
    corvalet::viewer::LogWindow window;
    window.show();
    // Qt has taken its own options out; what is left after the program is the file.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openFile(arguments.at(1));
    return QApplication::exec();
}
