#pragma once

#include <QPointer>
#include <QWidget>

namespace engine {

// A widget that keeps covering its parent (the main window): same geometry, on top of its siblings.
class CoverWidget : public QWidget {
public:
    explicit CoverWidget(QWidget* over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// What overlays sit over: the host's main window, or nothing before a host is attached.
QWidget* overlayParent();

} // namespace engine
