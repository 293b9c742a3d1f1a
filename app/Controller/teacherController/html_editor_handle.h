#pragma once

#include <QProperty>
#include <QtGlobal>

// The controller's hold on a rich-text editor of a page: the editor empties what it shows each time
// `clears` changes. The text the editor writes lives in a field of its own.
struct HtmlEditorHandle {
    QProperty<quint64> clears{0};
    void clear() { clears = clears.value() + 1; }
};
