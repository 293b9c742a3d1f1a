#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tour {

// One thing a person would see, or a screen reader would miss, on a page.
struct Finding {
    enum Kind {
        CutOff, // a label's or a button's text needs more room than it is given, and is not elided
        NoName, // a control a person can press or type into has no accessible name
    };
    Kind kind;
    QString widget; // objectName and class, with the nearest named ancestor when it has no name
    QString text;   // the text that does not fit, or the control's visible text
    QString detail; // what was measured

    // "cut off: QLabel packageCardOldPrice in PackageWidget "76.000 KD" (needs 84 px, has 40)".
    QString describe() const;
};

// What is wrong with the visible labels, buttons and controls under `root` (itself included), in the
// order of the widget tree. Texts that elide on purpose (ElidedLabel, an ellipsis in the text) are
// fine; a word-wrapped label must have the height its lines need at its width. A text also counts
// as cut off when a widget around it, below the nearest scrolled area, clips it.
QList<Finding> audit(QWidget* root);

} // namespace tour
