#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace sandbox {

// The pictures the seed data refers to, drawn by the sandbox itself and kept as PNG files in
// memory. A picture is a gradient in its colour with its label; keys without an entry in
// pictures.json get a colour and a label of their own from the key.
class Pictures {
public:
    // Draws one picture for each key.
    void drawAll(const QJsonObject& styles, const QStringList& keys);
    QByteArray png(const QString& key) const { return m_png.value(key); }
    static QByteArray draw(const QString& key, const QJsonObject& style);

private:
    QHash<QString, QByteArray> m_png;
};

// Every picture key the seed names: the "picture" members and the "/media/<key>.png" addresses.
QStringList pictureKeys(const QList<QJsonValue>& values);

} // namespace sandbox
