// Draws the splash's two brand lines, "Powered by" and "ZEPH" in Nunito bold, as SVG outlines into
// assets/images/, so that the splash's first frame needs no font set-up at all. Run after ./dev setup
// has fetched Nunito, and whenever the face or the lines' colour change:
//     cmake --build build --target brand_lines && QT_QPA_PLATFORM=offscreen build/bin/brand_lines
#include "widgets/app_fonts.h"
#include "widgets/theme.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>

#include <cstdio>

namespace {

// Outlines are drawn at this pixel size: the view box is in thousandths of the line's font size.
constexpr int unit = 1000;

QString number(double value) {
    return QString::number(qRound(value * 10) / 10.0);
}

QString pathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            parts << u'M' + number(e.x) + u' ' + number(e.y);
        else if (e.isLineTo())
            parts << u'L' + number(e.x) + u' ' + number(e.y);
        else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << u'C' + number(e.x) + u' ' + number(e.y) + u' ' + number(c2.x) + u' ' + number(c2.y) +
                         u' ' + number(end.x) + u' ' + number(end.y);
            i += 2;
        }
    }
    return parts.join(u' ');
}

bool write(const QString& text, const QString& file) {
    QFont font = theme::font(unit, QFont::Bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(font);
    QPainterPath path;
    path.addText(0, metrics.ascent(), font, text);
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">"
                                       "<title>%3</title><path fill=\"%4\" d=\"%5\"/></svg>\n")
                            .arg(number(metrics.horizontalAdvance(text)), number(metrics.height()), text,
                                 theme::css(theme::darkGrey), pathData(path));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(svg.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s: %lld bytes\n", qPrintable(file), qint64(svg.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (!loadAppFonts().contains(theme::fontFamily)) {
        std::fprintf(stderr, "Nunito is not there: run ./dev setup first\n");
        return 1;
    }
    const QString dir = QStringLiteral(VASK_ASSETS_DIR "/images/");
    return write(QStringLiteral("Powered by"), dir + QStringLiteral("splash_powered_by.svg")) &&
                   write(QStringLiteral("ZEPH"), dir + QStringLiteral("splash_zeph.svg"))
               ? 0
               : 1;
}
