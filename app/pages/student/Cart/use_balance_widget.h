#pragma once

#include "utils/balance_panel_amounts.h"

#include <QWidget>

#include <memory>

class CartController;
class QLabel;
class QLineEdit;
class QSlider;

// The fold-out panel of the "Use Balance" and "Use coins" rows: a slider and an amount field in KD
// that always agree with what CartController holds, within caps that keep the payment from going
// below nothing. The balance slider steps by the fils' hundredth (one step a hundredth of a dinar),
// the coins slider by the coin; the coins field shows the coins' value in KD.
class UseBalanceWidget : public QWidget {
    Q_OBJECT
public:
    explicit UseBalanceWidget(bool isBalance, QWidget* parent = nullptr);
    ~UseBalanceWidget() override;

    // The caps, as they stand now.
    balance_panel::Amount balanceMax() const;
    qint64 coinsMax() const;

    QSlider* slider() const { return m_slider; }
    QLineEdit* field() const { return m_field; }
    QLabel* header() const { return m_header; }

    // The slider moved to `position` (hundredths of a dinar, or coins) by the student.
    void slide(int position);
    // The student changed the field's text to `typed`.
    void type(const QString& typed);

private:
    balance_panel::Figures figures() const;
    // The field's text for the stored amount, after a move of the slider.
    QString shownAfterSlide() const;
    // Takes the balance back to its cap, or the coins to theirs, when a change of the other
    // amount made the cap smaller than what is applied.
    void keepBalanceWithinCap();
    void keepCoinsWithinCap();

    std::shared_ptr<CartController> m_cart;
    bool m_isBalance;
    // The panel is storing a change: the field is set once all of it is stored, not from the
    // amounts half written.
    bool m_storing = false;
    QLabel* m_header;
    QSlider* m_slider;
    QLineEdit* m_field;
};

class QVBoxLayout;

// The grey bars that stand in `column` of `container` for the panel while its amounts load.
void addBalancePanelPlaceholder(QVBoxLayout* column, QWidget* container);
