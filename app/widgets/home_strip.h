#pragma once

#include <QScrollArea>

class QHBoxLayout;

// A horizontal row of cards that scrolls sideways, as tall as its tallest card; the home's strips
// and their placeholders are built on it.
class HomeStrip : public QScrollArea {
    Q_OBJECT
public:
    explicit HomeStrip(int spacing = 0, QWidget* parent = nullptr);

    // The parent to make a card with: a card made there is not moved when added, and so not styled
    // a second time (moving a widget with a style sheet styles its whole subtree again).
    QWidget* cardParent() const { return m_row; }
    void addCard(QWidget* card);
    int cardCount() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget* m_row;
    QHBoxLayout* m_layout;
};

// A strip of `count` shimmering boxes of the given size and corner radius.
HomeStrip* placeholderStrip(int count, double width, double height, double radius, int spacing,
                            QWidget* parent = nullptr);
