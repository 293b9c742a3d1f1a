#pragma once

#include <QAbstractButton>
#include <QColor>

// One tab of the course page and of the lecture views: its icon and label, and an underline while
// selected. Checkable, so that a screen reader says which tab is chosen.
class CourseTab : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QColor label;    // of the selected tab's label and underline
        QColor icon;     // tint of the selected tab's icon
        double fontSize; // in pixels
    };
    CourseTab(const QString& label, const QString& asset, bool selected, const Look& look, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_asset;
    bool m_selected;
    Look m_look;
};
