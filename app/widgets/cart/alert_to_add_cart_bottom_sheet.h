#pragma once

#include "Controller/home_controller.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class QAbstractButton;

// Shown when the server refused an add because the cart holds another university's items:
// "Clear Cart Then Add" repeats the add with `alert` set, "cancel" closes the sheet.
class AlertToAddCartBottomSheet : public QWidget {
    Q_OBJECT
public:
    AlertToAddCartBottomSheet(qint64 id, int type, CartAddOptions options, QWidget* parent = nullptr);

    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* cancelButton() const { return m_cancel; }

    // The repeated add and what follows it; the sheet itself is gone by then.
    [[nodiscard]] static QCoro::Task<bool> clearCartThenAdd(qint64 id, int type, CartAddOptions options);

private:
    qint64 m_id;
    int m_type;
    CartAddOptions m_options;
    QAbstractButton* m_clear;
    QAbstractButton* m_cancel;
};
