#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QVBoxLayout;
class QWidget;

// The frame the two question editors share.
namespace question_page {

// The editor's app bar, titled with the translated `titleKey`: the lecture (back to its page), the
// loaded quiz (back to the quiz page) and this page.
QWidget* appBar(const QString& titleKey, QWidget* page);

// The page's scrolling column under the app bar, added to `pageLayout`.
QVBoxLayout* scrollingColumn(QWidget* page, QVBoxLayout* pageLayout);

// Lays `page` out as an editor: its background, the app bar (in a holder named `barName`, rebuilt
// as the bar's names change) and the scrolling column under it, which comes back.
QVBoxLayout* editorFrame(QWidget* page, const QString& titleKey, const QString& barName);

// The two buttons that end an editor, added to `column`: "New Question" saves and goes on
// (`save(true)`), "Save & publish" saves and publishes (`save(false)`).
struct SaveButtons {
    QAbstractButton* newQuestion;
    QAbstractButton* publish;
};
SaveButtons saveButtons(QWidget* page, QVBoxLayout* column, std::function<void(bool addAnother)> save);

} // namespace question_page
