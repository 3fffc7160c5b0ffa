// Times the log viewer on a large synthetic LAS file (500,000 depth steps, about 55 MB): reading
// every sample into the model, reducing every track to the pixel rows of a window, and the whole
// open-and-draw of the window into an image. The floor is a plain block read of the same file
// with every field parsed by from_chars.
//   ViewerBench [folder]   (default: the system temp folder); needs QT_QPA_PLATFORM=offscreen
//   without a display.
#include "FloorPasses.h"
#include "SyntheticLas.h"
#include "viewer/LogData.h"
#include "viewer/LogPlotWidget.h"
#include "viewer/LogView.h"
#include "viewer/LogWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Block reads, fields split at blanks and line ends, every field through from_chars.
double fromCharsFloor(const std::string& path, std::size_t& fields)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::string block(1 << 20, '\0');
    std::string carry;
    double sum = 0;
    fields = 0;
    bool inData = false;
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), f)) > 0) {
        carry.append(block.data(), got);
        std::size_t start = 0;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(carry.data() + start, '\n', carry.size() - start));
            if (!nl)
                break;
            const char* p = carry.data() + start;
            const char* end = nl;
            start = static_cast<std::size_t>(nl - carry.data()) + 1;
            if (!inData) {
                inData = end - p >= 2 && p[0] == '~' && p[1] == 'A';
                continue;
            }
            while (p < end) {
                while (p < end && (*p == ' ' || *p == '\r'))
                    ++p;
                const char* q = p;
                while (q < end && *q != ' ' && *q != '\r')
                    ++q;
                if (q > p) {
                    double v = 0;
                    std::from_chars(p, q, v);
                    sum += v;
                    ++fields;
                }
                p = q;
            }
        }
        carry.erase(0, start);
    }
    std::fclose(f);
    return sum;
}

template<class F> double best(int runs, F&& f)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        b = std::min(b, ms(t0));
    }
    return b;
}

void run(const std::string& path, bool wrapped)
{
    corvalet::bench::SyntheticOptions options;
    options.wrapped = wrapped;
    if (!std::filesystem::exists(path) && !corvalet::bench::writeSyntheticLas(path, options)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::size_t fields = 0;
    fromCharsFloor(path, fields); // warms the page cache

    double sink = 0;
    const double floor = best(3, [&] { sink += fromCharsFloor(path, fields); });

    corvalet::viewer::LogData data;
    const double load = best(3, [&] {
        data = {};
        const corvalet::core::Result r = corvalet::viewer::loadLogFile(path, data);
        if (!r)
            std::fprintf(stderr, "%s\n", r.describe().c_str());
    });

    corvalet::viewer::LogView view;
    view.setData(data);
    std::size_t points = 0;
    const auto decimateAll = [&](int rows) {
        points = 0;
        for (std::size_t t = 0; t < view.tracks().size(); ++t)
            points += view.trace(static_cast<int>(t), rows).points();
    };
    const double whole = best(5, [&] { decimateAll(700); });
    const std::size_t wholePoints = points;
    view.setWindow(view.logTop() + view.span() / 2, 50);
    const double zoomed = best(5, [&] { decimateAll(700); });

    // What the user waits for: the window reads the file and paints its first view.
    corvalet::viewer::LogWindow window;
    window.resize(1200, 800);
    QImage image(1200, 760, QImage::Format_RGB32);
    const double openDraw = best(3, [&] {
        window.openFile(QString::fromStdString(path));
        QPainter p(&image);
        window.plot()->paintView(p, image.rect(), true);
    });

    std::printf("%-8s %5.1f MB, %zu rows, %zu fields\n", wrapped ? "wrapped" : "plain", megabytes, data.rows(), fields);
    std::printf("  floor (block read + from_chars of every field) %7.1f ms\n", floor);
    std::printf("  loadLogFile                                    %7.1f ms  (%.2f x floor)\n", load, load / floor);
    std::printf("  decimate %zu tracks, whole log to 700 rows      %7.2f ms  (%zu points)\n", view.tracks().size(),
                whole, wholePoints);
    std::printf("  decimate %zu tracks, 50 m window to 700 rows    %7.2f ms\n", view.tracks().size(), zoomed);
    std::printf("  open and draw the window (whole log)           %7.1f ms\n", openDraw);
    corvalet::bench::tableRow(std::string("log viewer: open and draw a 55 MB ") + (wrapped ? "wrapped" : "unwrapped") +
                                  " file",
                              openDraw, 1000, floor);
    if (sink == 0.5)
        std::puts("");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    run(dir + "/corvalet-bench-plain.las", false);
    run(dir + "/corvalet-bench-wrapped.las", true);
    return 0;
}
