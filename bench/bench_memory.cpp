// Resident memory at the student home (the sandbox's seed, the client opened as the page tour opens
// it), against a bare Qt Widgets window in a process of its own in the same run; then the growth
// over ten rounds of opening the course, lecture, cart and checkout pages, each opened afresh and
// the one before it let go. Targets: the home under 4 times the bare window, the rounds' growth
// under 5 %. The tour's sandbox serves from this process, so its seed is counted with the client.
//
//     bench_memory [rounds]
#include "page_tour.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <cstdio>

namespace {

const QByteArray bareShown = "bare window shown";

// This process's resident set in megabytes, as the kernel counts it.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(tour::windowWidth, tour::windowHeight);
    window.show();
    QCoreApplication::processEvents();
    std::printf("%s %.1f\n", bareShown.constData(), residentMb());
    return 0;
}

double bareWindowMb() {
    QProcess bare;
    bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")});
    if (!bare.waitForFinished(20000))
        return 0;
    const QByteArray out = bare.readAllStandardOutput();
    const qsizetype at = out.indexOf(bareShown);
    return at < 0 ? 0 : out.mid(at + bareShown.size()).trimmed().toDouble();
}

const tour::Page* page(const QString& name) {
    for (const tour::Page& p : tour::pages())
        if (p.name == name)
            return &p;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--bare")
        return runBare(argc, argv);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(2, QByteArray(argv[1]).toInt()) : 10;

    const double bare = bareWindowMb();
    tour::World world;
    if (!world.failure().isEmpty()) {
        std::fprintf(stderr, "the tour did not start: %s\n", qPrintable(world.failure()));
        return 1;
    }
    const tour::Page* home = page(QStringLiteral("home_student"));
    const QList<const tour::Page*> round{page(QStringLiteral("course_bought")),
                                         page(QStringLiteral("lecture_bought")),
                                         page(QStringLiteral("cart_full")), page(QStringLiteral("checkout"))};
    if (!home || round.contains(nullptr)) {
        std::fprintf(stderr, "a page of the rounds is not in the tour\n");
        return 1;
    }
    if (!world.show(*home, false)) {
        std::fprintf(stderr, "the home did not open: %s\n", qPrintable(world.failure()));
        return 1;
    }
    const double atHome = residentMb();

    // The first round loads what stays for the program's life (libraries, fonts, pictures'
    // decoders): the growth counts from its end.
    double afterFirst = 0;
    for (int i = 0; i < rounds; ++i) {
        for (const tour::Page* p : round)
            if (!world.show(*p, false)) {
                std::fprintf(stderr, "%s did not open: %s\n", qPrintable(p->name),
                             qPrintable(world.failure()));
                return 1;
            }
        if (i == 0)
            afterFirst = residentMb();
    }
    const double afterAll = residentMb();

    std::printf("student home: %.1f MB resident, bare window %.1f MB: ratio %.2f (target under 4)\n", atHome,
                bare, bare > 0 ? atHome / bare : 0.0);
    std::printf("%d rounds of course, lecture, cart and checkout: %.1f MB after the first, %.1f MB after the "
                "last: growth %.1f %% (target under 5 %%)\n",
                rounds, afterFirst, afterAll, afterFirst > 0 ? (afterAll / afterFirst - 1) * 100 : 0.0);
    return 0;
}
