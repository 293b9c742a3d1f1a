#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPropertyAnimation;

// The lecture's title over its HTML description, in a panel that opens and closes by its arrow.
// It starts closed. Both texts come in the current language.
class LectureDescription : public QWidget {
    Q_OBJECT

public:
    LectureDescription(const QString& title, const QString& description, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    QAbstractButton* arrow() const { return m_arrow; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* body() const { return m_body; }
    // The description as the body draws it: every "\r\n" a paragraph.
    static QString bodyHtml(const QString& description);

    // Opens a closed panel and closes an open one, as the arrow does.
    void toggle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_open = false;
    QAbstractButton* m_arrow;
    QLabel* m_title;
    QLabel* m_body;
    QWidget* m_bodyBox;
    QPropertyAnimation* m_motion;
};
