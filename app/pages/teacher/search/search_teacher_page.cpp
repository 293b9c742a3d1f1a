/*
 * Lists the courses of a teacher search under its field, and supplies the loading line that the
 * advanced search page uses too. Typing goes to the search controller, whose teacherResult
 * rebuilds the list and whose teacherLoading shows or hides the line. The field and the line stand
 * outside the rebuilt body, so a new result does not recreate the field being typed in.
 */
#include "pages/teacher/search/search_teacher_page.h"

#include "Controller/search_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/teacher/search/search_adv_teacher.h"
#include "pages/teacher/search/search_teacher_course.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

SearchTeacherPage::SearchTeacherPage(QWidget* parent)
    : QWidget(parent)
    , m_controller(registeredSearchController()) {
    QVBoxLayout* layout = searchPageFrame(this, QStringLiteral("SearchTeacherPage"));
    m_field = new SearchField(m_controller, SearchField::Sends::TeacherSearch, this);
    layout->addWidget(searchTopRow(
        m_field, [] { engine::navigator().back(); },
        [] {
            engine::detach(nullptr,
                           engine::navigator().push<SearchAdvTeacher>([] { return new SearchAdvTeacher(); }));
        },
        this));
    layout->addWidget(teacherSearchLoadingLine(m_controller, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("teacherSearchResults"));
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    // Capturing `this` relies on the destructor, which deletes the body and its link while the
    // page's members still exist.
    engine::rebuild(body, [this](QWidget* container) {
        auto* list = static_cast<QVBoxLayout*>(container->layout());
        list->addWidget(new MyDivider(false, false, container));
        TitleWidgetOptions options;
        options.fromCart = true;
        list->addWidget(new TitleWidget(QStringLiteral("Courses"), options, container));
        // Reading the result here subscribes the body to it. The copy keeps the courses steady
        // while the rows are built; with none, just the divider and the title are left.
        const auto courses = m_controller->teacherResult.value().courses;
        for (const models::courses::Courses& course : courses.value_or(QList<models::courses::Courses>()))
            list->addWidget(new SearchTeacherCourse(course, container));
        list->addStretch(1);
    });
}

// The base class would delete the children after m_controller has been released, so they are
// removed here first.
SearchTeacherPage::~SearchTeacherPage() {
    engine::deleteChildren(this); // its links read the controller this page holds
}

QWidget* teacherSearchLoadingLine(const std::shared_ptr<SearchController>& controller, QWidget* parent) {
    auto* line = new QProgressBar(parent);
    line->setObjectName(QStringLiteral("teacherSearchLoading"));
    line->setAccessibleName(QStringLiteral("Searching"));
    line->setRange(0, 0); // no known end: the line just moves
    line->setTextVisible(false);
    line->setFixedHeight(3);
    QSizePolicy policy = line->sizePolicy();
    // By default a hidden widget gives up its place in a layout. Keeping it means the three-pixel
    // line can come and go without shifting the results.
    policy.setRetainSizeWhenHidden(true);
    line->setSizePolicy(policy);
    line->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; } "
                                       "QProgressBar::chunk { background: %1; }")
                            .arg(theme::css(theme::tabIndicator)));
    // The watcher lives as long as the line, so a shared pointer in it would keep the controller
    // alive for that whole time. Once the controller is gone lock() returns null and the line
    // keeps its last state.
    std::weak_ptr<SearchController> weak = controller;
    engine::watch(line, [line, weak] {
        // Reading teacherLoading inside the watcher is what makes it run again when a search
        // starts or ends.
        if (const auto c = weak.lock())
            line->setVisible(c->teacherLoading.value());
    });
    return line;
}
