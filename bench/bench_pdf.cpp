// A 50-page note from its bytes to its first page drawn in PDFScreen (offscreen), against Qt PDF
// alone loading the same bytes and rendering page 1 at the same size, in the same run.
#include "support/test_host.h"

#include "sandbox/files.h"

#include "Controller/course_controller.h"
#include "Controller/keep_registered.h"
#include "engine/host/host.h"
#include "pages/student/CourseDetails/pdf_screen.h"
#include "pdf/pdf_face.h"
#include "pdf/pdf_view.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Whether the picture holds text: some pixels far darker than the page.
bool drawn(const QImage& image) {
    // One pixel in four is sampled, every second column of every second row. The twenty-first dark
    // sample settles the answer, so a stray speck does not count as text, and a null image, having
    // no rows, gives false.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 80 && ++dark > 20)
                return true;
    return false;
}

// The vector comes by value, so sorting leaves the caller's order alone. It must hold at least one
// time; with 15 runs the index is 7, the eighth smallest.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    testing::TestHost host;
    host.window()->resize(600, 900);
    engine::attachHost(&host);
    registerOrKeep<CourseController>();
    // Set before any PDFScreen is built, so that the screens below get their document view from
    // here.
    pdfDocumentViewFactory() = [](const QByteArray& bytes, QWidget* parent) {
        return makePdfDocumentView(bytes, parent);
    };

    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("Line %1 of the worked example, with its forces and moments.").arg(i + 1);
    const QByteArray bytes = sandbox::notePdf(QStringLiteral("Equilibrium worked examples"), lines, 50);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("note.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    // Closing flushes what QFile still buffers, so the whole note is on disk before a screen opens
    // the path.
    file.close();
    models::lecture_details::Note note;
    note.id = 902;
    note.name.en = QStringLiteral("Equilibrium worked examples");

    constexpr int Runs = 15;
    std::vector<double> screen, alone;
    QSize viewport;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        // A new page each run, destroyed at the end of the iteration, and its construction falls
        // inside the timed stretch.
        PDFScreen page(note, path);
        page.resize(600, 900);
        page.show();
        QWidget* view = page.document() ? page.document()->widget() : nullptr;
        if (!view) {
            std::fprintf(stderr, "the note did not open\n");
            return 1;
        }
        QElapsedTimer waited;
        waited.start();
        bool shown = false;
        while (!shown && waited.elapsed() < 20000) {
            // Each turn handles pending events, then grabs the view and scans it, so the polling
            // is part of the measured time.
            QCoreApplication::processEvents();
            shown = drawn(view->grab().toImage());
        }
        if (!shown) {
            std::fprintf(stderr, "the first page was never drawn\n");
            return 1;
        }
        screen.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Kept for the second loop, which fits its render into the same area.
        viewport = view->size();
    }
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QByteArray copy = bytes;
        // QBuffer needs a non-const array, hence the copy. The buffer is declared before the
        // document so that it outlives it.
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        const QSizeF points = document.pagePointSize(0);
        // The page keeps its proportions: 600 by 800 points in a 300 by 500 viewport become 300 by
        // 400 pixels.
        const QSize size = points.scaled(viewport, Qt::KeepAspectRatio).toSize();
        const QImage image = document.render(0, size);
        // Checked before the clock is read, as in the loop above, so both sides pay for a scan.
        if (!drawn(image)) {
            std::fprintf(stderr, "Qt PDF drew nothing\n");
            return 1;
        }
        alone.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double ours = median(screen);
    const double base = median(alone);
    std::printf(
        "50-page note, bytes to first page shown in PDFScreen: %.2f ms (Qt PDF load + render of page 1 "
        "alone %.2f ms, ratio %.2f)\n",
        ours, base, base > 0 ? ours / base : 0.0);
    return 0;
}
