#include "pages/student/CourseDetails/lecture_details_loading.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"

#include <QIcon>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// As high as the window when there is room, and no higher than its boxes need when there is not, so
// that the window never grows for it.
class WindowHighStack : public QStackedWidget {
public:
    explicit WindowHighStack(QWidget* parent)
        : QStackedWidget(parent) {}
    QSize sizeHint() const override { return {px(kitW()), px(kitH())}; }
};

} // namespace

LectureLoadingTabs::LectureLoadingTabs(const QList<Tab>& tabs, int start, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    const double h = kitH();
    setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("lectureLoadingTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Lecture tabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideRight);
    const int iconSide = px(w / 22);
    m_tabs->setIconSize({iconSide, iconSide});
    m_views = new WindowHighStack(this);
    m_views->setObjectName(QStringLiteral("lectureLoadingViews"));
    for (const Tab& tab : tabs) {
        const QString label = Translation::translate(tab.label);
        // An empty icon name adds a text tab, so no pixmap is asked for.
        const int index =
            tab.icon.isEmpty()
                ? m_tabs->addTab(label)
                : m_tabs->addTab(QIcon(assetPixmap(tab.icon, {iconSide, iconSide}, false, 2.0)), label);
        m_tabs->setAccessibleTabName(index, label);
        auto* view = new QWidget(m_views);
        auto* boxes = new QVBoxLayout(view);
        boxes->setContentsMargins(0, px(w / 40), 0, 0);
        boxes->setSpacing(px(w / 40));
        for (int i = 0; i < 4; ++i)
            boxes->addWidget(new AppLoading(w, h / 12, isLargeScreen ? 25 : 20, {}, view));
        boxes->addStretch(1);
        m_views->addWidget(view);
    }
    // A stored index may not fit this set of tabs: with four tabs, 2 is kept, while -1 or 4 falls
    // back to 0.
    const int first = start >= 0 && start < m_tabs->count() ? start : 0;
    // Bar and stack are both set by hand because the connection between them is made just after.
    m_tabs->setCurrentIndex(first);
    m_views->setCurrentIndex(first);
    connect(m_tabs, &QTabBar::currentChanged, m_views, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_tabs);
    column->addWidget(m_views, 1);
}

LectureDetailsLoading::LectureDetailsLoading(QWidget* parent)
    : LectureLoadingTabs({{QStringLiteral("Videos"), {}},
                          {QStringLiteral("Notes"), {}},
                          {QStringLiteral("Quizzes"), {}},
                          {QStringLiteral("Other"), {}}},
                         lectureTabIndex, parent) {
    setObjectName(QStringLiteral("LectureDetailsLoading"));
    // Connected once the base has chosen its opening tab, so that choice is not written back.
    // QTabBar reports -1 when it has no current tab, which must not replace the stored index.
    connect(tabBar(), &QTabBar::currentChanged, this, [](int index) {
        if (index >= 0)
            lectureTabIndex = index;
    });
}
