/*
 * Finds the picture keys in JSON data and paints a PNG for each, held in memory by key.
 * pictureKeys walks the values through collect; drawAll then calls draw per key and stores the
 * result for png() to return. Colour, label and circles fall back on the key or its hash, so the
 * same key and style give the same design.
 */
#include "sandbox/pictures.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

namespace sandbox {
namespace {

// Walks arrays and objects recursively, adding each key once, in the order first met.
void collect(const QJsonValue& v, QStringList* keys) {
    static const QRegularExpression address(QStringLiteral("/media/([A-Za-z0-9_-]+)\\.png$"));
    if (v.isString()) {
        const QRegularExpressionMatch m = address.match(v.toString());
        if (m.hasMatch() && !keys->contains(m.captured(1)))
            keys->append(m.captured(1));
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            collect(e, keys);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // A "picture" text is taken as the key itself, so it is not searched for an address.
            if (it.key() == QLatin1String("picture") && it.value().isString()) {
                if (!keys->contains(it.value().toString()))
                    keys->append(it.value().toString());
                continue;
            }
            collect(it.value(), keys);
        }
    }
}

} // namespace

QStringList pictureKeys(const QList<QJsonValue>& values) {
    QStringList keys;
    for (const QJsonValue& v : values)
        collect(v, &keys);
    return keys;
}

QByteArray Pictures::draw(const QString& key, const QJsonObject& style) {
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5);
    QColor colour(style["colour"].toString());
    // The cast keeps the byte at 0 to 255 where char is signed: 128 gives hue 180, 255 gives 358.
    if (!colour.isValid())
        colour = QColor::fromHsv(quint8(hash[0]) * 360 / 256, 150, 170);
    QString label = style["label"].toString();
    if (label.isEmpty()) {
        // Initials of the words after the first: "course-linear-algebra" becomes "LA". A single
        // word such as "algebra" has none and becomes "AL".
        for (const QString& word : key.split(QLatin1Char('-'), Qt::SkipEmptyParts).mid(1))
            label += word.left(1).toUpper();
        if (label.isEmpty())
            label = key.left(2).toUpper();
    }

    QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 480, 320);
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(125));
    p.fillRect(image.rect(), fill);
    // A few soft circles so that neighbouring cards do not look alike.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        QColor c = Qt::white;
        c.setAlpha(28 + 10 * i);
        p.setBrush(c);
        // Bytes 1 to 12 of the 16-byte hash set the radius (40 to 129) and centre of the four
        // circles.
        const int r = 40 + quint8(hash[1 + i]) % 90;
        p.drawEllipse(QPoint(quint8(hash[5 + i]) * 480 / 256, quint8(hash[9 + i]) * 320 / 256), r, r);
    }
    QFont font;
    font.setBold(true);
    font.setPixelSize(label.size() > 3 ? 72 : 110);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, label);
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void Pictures::drawAll(const QJsonObject& styles, const QStringList& keys) {
    // A key without a style yields an empty object, which makes draw use its fallbacks.
    for (const QString& key : keys)
        m_png.insert(key, draw(key, styles[key].toObject()));
}

} // namespace sandbox
