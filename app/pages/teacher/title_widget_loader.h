#pragma once

#include "widgets/title_widget.h"

// A section title of the teacher home while the home loads: the title with its add buttons, none of
// which does anything yet.
class TitleWidgetLoader : public TitleWidget {
    Q_OBJECT
public:
    // `activeClass`: the paid-class section, with its round "+" and " New active class"; otherwise
    // the course section's "New course".
    TitleWidgetLoader(const QString& title, bool activeClass, QWidget* parent = nullptr);
};

// A strip of the teacher home while the home loads: five shimmering card boxes.
QWidget* courseTeacherLoading(QWidget* parent = nullptr);
