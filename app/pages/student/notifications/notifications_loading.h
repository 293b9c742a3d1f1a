#pragma once

#include <QWidget>

// The placeholders of the notifications history: seven shimmering bars.
class NotificationsLoading : public QWidget {
    Q_OBJECT

public:
    explicit NotificationsLoading(QWidget* parent = nullptr);
};
