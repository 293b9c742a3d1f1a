#include "widgets/cards/package_widget.h"

PackageWidget::PackageWidget(models::home::Package package, std::function<void()> onChanged, bool fromHome,
                             QWidget* parent)
    : QFrame(parent)
    , m_package(std::move(package))
    , m_onChanged(std::move(onChanged))
    , m_fromHome(fromHome) {
    setObjectName(QStringLiteral("PackageWidget"));
}

PackageWidget::~PackageWidget() = default;
