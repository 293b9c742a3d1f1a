#pragma once

#include <QObject>

#include <functional>

class QAbstractScrollArea;
class QAction;
class QWidget;

// Wheel steps past an edge of a list, as pulling it on a touch screen: upwards while it stands at
// its top start a refresh once they add up to `threshold`; downwards at its end (a list shorter than
// its view cannot scroll at all) each ask for more.
class ListPull : public QObject {
    Q_OBJECT
public:
    enum class Edge { Top, End };

    // Watches `list`'s viewport; lives as long as the list.
    ListPull(QAbstractScrollArea* list, Edge edge, std::function<void()> pulled);

    // Wheel steps (eighths of a degree) at the top that start a refresh.
    static constexpr int threshold = 240;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* m_list;
    Edge m_edge;
    std::function<void()> m_pulled;
    int m_pull = 0;
};

// A page's refresh: the Refresh key while the focus is on the page, and what pulling its list at the
// top triggers.
QAction* addRefreshAction(QWidget* page, std::function<void()> refresh);
