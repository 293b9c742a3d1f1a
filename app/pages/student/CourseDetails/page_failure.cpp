#include "pages/student/CourseDetails/page_failure.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* pageBackButton(const QString& name, std::function<void()> onBack, QWidget* parent) {
    const double w = kitW();
    const int side = px(isLargeScreen ? w / 23.8 : w / 10.35);
    auto* back = new IconButton(QStringLiteral("assets/images/course_back_button.svg"), {side, side},
                                Translation::translate(QStringLiteral("Back")), true, parent);
    back->setObjectName(name);
    QObject::connect(back, &QAbstractButton::clicked, back, [onBack] { card_parts::runHook(onBack); });
    return back;
}

void addHeaderBackButton(QGridLayout* grid, QWidget* ground, const QString& name,
                         std::function<void()> onBack) {
    const double w = kitW();
    auto* corner = new QWidget(ground);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(px(w / 25), px(w / 25), px(w / 25), 0);
    cornerLayout->addWidget(pageBackButton(name, std::move(onBack), corner));
    grid->addWidget(corner, 0, 0, Qt::AlignLeading | Qt::AlignTop);
}

QWidget* pageFailureView(const QString& message, const QString& prefix, std::function<void()> onBack,
                         std::function<void()> onRetry, QWidget* parent) {
    const double w = kitW();
    auto* view = new QWidget(parent);
    view->setObjectName(prefix + QStringLiteral("Failure"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(px(w / 20), px(w / 20), px(w / 20), px(w / 20));
    column->addWidget(pageBackButton(prefix + QStringLiteral("Back"), std::move(onBack), view), 0,
                      Qt::AlignLeading | Qt::AlignTop);
    column->addStretch(1);
    const QString shown = Translation::translate(message);
    auto* label = new QLabel(shown, view);
    label->setObjectName(prefix + QStringLiteral("Error"));
    label->setAccessibleName(shown);
    label->setFont(theme::font(w / 24, QFont::DemiBold));
    card_parts::setTextColour(label, theme::error);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    auto* retry = kitButton(Translation::translate(QStringLiteral("Retry")), theme::darkBlue, Qt::white, {},
                            w / 9, w / 26, 10, QFont::Medium, view);
    retry->setObjectName(prefix + QStringLiteral("Retry"));
    QObject::connect(retry, &QAbstractButton::clicked, view, [onRetry] { card_parts::runHook(onRetry); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return view;
}
