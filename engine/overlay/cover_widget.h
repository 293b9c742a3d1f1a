#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace engine {

// A widget that keeps covering its parent (the main window): same geometry, on top of its siblings.
class CoverWidget : public QWidget {
public:
    explicit CoverWidget(QWidget* over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A dimmed cover; a press on it outside its content (a dialog, a sheet, a drawer's panel) dismisses
// it when it may be dismissed.
class DimmedCover : public CoverWidget {
public:
    DimmedCover(QWidget* over, std::function<void()> dismiss, bool dismissible = true);
    void setContent(QWidget* content) { m_content = content; }

protected:
    bool isDismissible() const { return m_dismissible; }
    void dismiss() { m_dismiss(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_content;
    bool m_dismissible;
    std::function<void()> m_dismiss;
};

// What overlays sit over: the host's main window, or nothing before a host is attached.
QWidget* overlayParent();

} // namespace engine
