#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class IconButton;
class QAbstractButton;
class QLabel;

// The settings of TitleWidget, fixed when a page builds it.
struct TitleWidgetOptions {
    std::optional<bool> fromCart; // compact: no button, the title on one line
    std::optional<bool> fromHome; // the section help icon (not on the teacher side)
    bool teacher = false;
    std::optional<bool> isCourse;
    bool isPackages = false;
    bool isSubscription = false;
    bool isCourseActive = false;    // the teacher's paid classes: the circular add button
    std::optional<bool> empty;      // the teacher section has no items
    std::function<void()> setState; // run when the student see-all page is closed
    bool withdes = false;
    QString description;
    std::optional<bool> canChange; // false draws the title grey
    std::optional<double> textSize;
};

// The heading row of a list section: its name, optional help icons and, unless compact, a "See All"
// button (or, for an empty teacher section, a button that creates the first item).
class TitleWidget : public QWidget {
    Q_OBJECT
public:
    using Options = TitleWidgetOptions;

    explicit TitleWidget(const QString& title, Options options = {}, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    // Null when not shown.
    QAbstractButton* addButton() const { return m_add; }
    IconButton* descriptionHelp() const { return m_descriptionHelp; }
    IconButton* sectionHelp() const { return m_sectionHelp; }
    QAbstractButton* button() const { return m_button; }

    // What the button does.
    void onButton();

    // The translated description of a section, chosen by its title; empty for other titles.
    static QString sectionDescription(const QString& title);

private:
    void openNewActiveClass();

    QString m_titleKey;
    Options m_options;
    QLabel* m_title;
    QAbstractButton* m_add = nullptr;
    IconButton* m_descriptionHelp = nullptr;
    IconButton* m_sectionHelp = nullptr;
    QAbstractButton* m_button = nullptr;
};
