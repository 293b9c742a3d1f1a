#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QString;
class QWidget;

namespace engine {

// A side menu over a page: a half-transparent veil over the whole host and a white panel of a
// fraction of the host's width, at the start side of the host's layout direction (left to right:
// left; right to left: right). The content is built anew from the factory at each open() and
// deleted at close(). A click on the veil, or a back key while the focus is on the host, closes it,
// before the page's own back handling would run. Focus goes into the panel on open and back where
// it was on close. It follows the host's size and direction, and lives as long as the host.
class SideDrawer : public QObject {
    Q_OBJECT
public:
    SideDrawer(QWidget* host, std::function<QWidget*()> content, double widthFraction);
    ~SideDrawer() override;

    void open();
    void close();
    bool isOpen() const;
    // The names a screen reader reads for the veil and the panel, in the caller's language.
    void setNames(const QString& veil, const QString& panel);

    // The veil over the host and the panel on it (hidden while closed), and the content of the
    // current opening (null while closed).
    QWidget* veil() const;
    QWidget* panel() const;
    QWidget* content() const { return m_content; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_host;
    std::function<QWidget*()> m_factory;
    double m_fraction;
    QPointer<QWidget> m_veil; // a child of the host, which may be deleted first
    QWidget* m_panel;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_returnFocus;
};

} // namespace engine
