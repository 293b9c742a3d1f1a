#pragma once

#include <QWidget>

#include <memory>

class HomeTeacherController;
class IncomePlot;
class QLabel;
class QToolButton;

// The teacher's income per month, a third of a year at a time, with arrows that step through the
// thirds and, past either end of the year, load the next or the previous one.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    int third() const { return m_third; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }
    QLabel* yearLabel() const { return m_year; }
    // The plot's view (VaskChart's), or null when that library could not be loaded.
    QWidget* plot() const;

    void stepBack();
    void stepForward();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw();

    std::shared_ptr<HomeTeacherController> m_controller;
    int m_third = 0;
    QLabel* m_title;
    QToolButton* m_back;
    QLabel* m_year;
    QToolButton* m_forward;
    QWidget* m_card;
    std::unique_ptr<IncomePlot> m_plot;
};
