#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// The frame the two question editors share.
namespace question_page {

// The editor's app bar, titled with the translated `titleKey`: the lecture (back to its page), the
// loaded quiz (back to the quiz page) and this page.
QWidget* appBar(const QString& titleKey, QWidget* page);

// The page's scrolling column under the app bar, added to `pageLayout`.
QVBoxLayout* scrollingColumn(QWidget* page, QVBoxLayout* pageLayout);

} // namespace question_page
