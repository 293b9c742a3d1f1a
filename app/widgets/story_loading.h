#pragma once

#include <QWidget>

// The story row while the stories load: five shimmering circles.
class StoryLoading : public QWidget {
    Q_OBJECT
public:
    explicit StoryLoading(QWidget* parent = nullptr);
};
