#pragma once

#include <QWidget>

#include <optional>

class QLabel;

// The help text sheet. Without the HTML flag set to false it shows only the body, rendered as HTML;
// with it false, the title above the plain body. It closes by the sheet's own dismissal.
class HelpBottomSheet : public QWidget {
    Q_OBJECT
public:
    HelpBottomSheet(const QString& title, const QString& body, std::optional<bool> html = std::nullopt,
                    QWidget* parent = nullptr);
    // The title's label, or null when it is not shown.
    QLabel* titleLabel() const { return m_title; }
    QLabel* bodyLabel() const { return m_body; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_body;
};
