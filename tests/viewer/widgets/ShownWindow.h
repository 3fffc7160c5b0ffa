#pragma once
// What the viewer's window tests share: the application, a shown window that keeps its messages,
// where screenshots go, and a count of the pixels of a colour.
#include "viewer/LogPlotWidget.h"
#include "viewer/LogWindow.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <vector>

namespace corvalet::viewer::test {

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "corvalet_viewer_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

inline QString screenshotFolder()
{
    const char* folder = std::getenv("CORVALET_SCREENSHOT_DIR");
    const QString dir = folder ? QString::fromLocal8Bit(folder) : QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// A shown window with every message kept instead of a message box.
struct Shown {
    QApplication& qt = app(); // before any widget
    LogWindow window;
    std::vector<QString> told;
    explicit Shown(QSize size = QSize(1200, 800))
    {
        window.setMessageSink(
            [this](const QString& title, const QString& text) { told.push_back(title + ": " + text); });
        window.resize(size);
        window.show();
        QApplication::processEvents();
    }
    LogPlotWidget& plot() { return *window.plot(); }
};

// The pixels of a colour in the rows y0..y1 of a rectangle of an image.
inline int pixelsOf(const QImage& image, const QRect& box, int y0, int y1, QColor colour)
{
    int n = 0;
    for (int y = std::max(y0, box.top()); y <= std::min(y1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(box.right(), image.width() - 1); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                ++n;
    return n;
}

} // namespace corvalet::viewer::test
