#pragma once

#include <QString>

class IconButton;
class QLabel;
class QWidget;

// The app bar of the lecture viewers (a note's PDF, a video): the back arrow, the title centred,
// a divider under it. The back keys click the arrow.
struct ViewerBar {
    QWidget* bar;
    IconButton* back;
    QLabel* title;
};
ViewerBar viewerBar(const QString& title, const QString& name, QWidget* parent);
