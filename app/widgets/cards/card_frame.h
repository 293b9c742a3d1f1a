#pragma once

#include <QFrame>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QVBoxLayout;

namespace card_parts {

// The white rounded frame of a catalogue card, named `name` (also its style sheet's selector). A left
// click inside it, Return, Enter or Space is its tap.
class CardFrame : public QFrame {
    Q_OBJECT
public:
    CardFrame(const QString& name, QWidget* parent);

protected:
    // Fixes the card's width and gives it its column, inset by the kit's margin.
    QVBoxLayout* layOut(double width);
    virtual void tapped() = 0;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_name;
};

} // namespace card_parts
