/*
 * Builds a small category tree as JSON text, parses it into the models the level widgets read, and
 * finds the widgets on screen by object name. A test assigns the parsed tree to the home
 * controller's sections and then looks widgets up by position, so the order of entries here
 * matters.
 */
#pragma once

#include "see_all_fixture.h"

#include "models/read_rules.h"
#include "widgets/levels/change_level_bottom_sheet.h"
#include "widgets/levels/change_level_box.h"
#include "widgets/levels/level_three_widget.h"

#include <QAbstractButton>

namespace testing {

// A category with an optional picture.
inline QByteArray category(int id, const QByteArray& en, bool picture = false) {
    const QByteArray media =
        picture ? "[{\"id\":" + QByteArray::number(id) + ",\"url\":\"http://127.0.0.1:1/media/c.png\"}]"
                : "[]";
    // The object is left open so that a caller can append child lists; it must add the closing
    // brace itself.
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":" + bilingual(en, "فئة") + ",\"media\":" + media;
}

// University (1) → Kuwait University (11) with `thirds` third levels (111, 112, ...; none and no
// list when negative), and GUST (12) with Business (121); School (2) → Grade 12 (21), no list.
inline QByteArray tree(int thirds, bool pictures = false) {
    QByteArray third;
    for (int i = 0; i < thirds; ++i) {
        if (i)
            third += ',';
        third += category(111 + i, "Subject " + QByteArray::number(i + 1), pictures && i == 0) + "}";
    }
    // Minus one drops the key altogether, while zero keeps it with an empty list, two inputs the
    // strip tests tell apart.
    const QByteArray thirdList = thirds < 0 ? QByteArray() : ",\"third_categories\":[" + third + "]";
    return "[" + category(1, "University") + ",\"second_categories\":[" + category(11, "Kuwait University") +
           thirdList + "}," + category(12, "GUST") + ",\"third_categories\":[" + category(121, "Business") +
           "}]}]}," + category(2, "School", true) + ",\"second_categories\":[" + category(21, "Grade 12") +
           "}]}]";
}

inline QList<models::sections::Sections> sectionsOf(const QByteArray& json) {
    // The parse result is dereferenced unchecked, so the text must be valid JSON.
    return models::readList<models::sections::Sections>(*models::JsonValue::parse(json),
                                                        QStringLiteral("Sections"));
}

template <class T> QList<T*> shown(QWidget* root, const QString& name) {
    QList<T*> out;
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisibleTo(root))
            out.append(w);
    return out;
}

} // namespace testing
