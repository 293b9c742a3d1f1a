#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

// The empty state of a list: a picture, a title, a subtitle and, unless hidden, a button that runs
// the given action. Texts are shown as given (callers translate them).
class NoItemsWidget : public QWidget {
    Q_OBJECT
public:
    NoItemsWidget(const QString& imageAsset, const QString& title, const QString& subtitle,
                  const QString& buttonText = {}, bool hideButton = true, std::function<void()> onButton = {},
                  QWidget* parent = nullptr);
    // Null when the button is hidden.
    QAbstractButton* button() const { return m_button; }

private:
    QAbstractButton* m_button = nullptr;
};
