#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include <functional>
#include <optional>

class MyDrawerController;
class ProfileController;
class QAbstractButton;
class QLabel;
class QLineEdit;
template <typename T> class QProperty;

// The pieces the wizard's step pages share.
namespace profile_parts {

// A step page: the app bar titled "Profile" over a scrolling column, and "Next" at the bottom,
// off while a save runs. A tap outside the fields takes the focus from them.
class StepPage : public QWidget {
    Q_OBJECT
public:
    StepPage(const QString& objectName, QWidget* parent = nullptr);
    ~StepPage() override;

    QVBoxLayout* column() const { return m_column; }
    QAbstractButton* nextButton() const { return m_next; }
    std::shared_ptr<ProfileController> controller() const { return m_controller; }
    std::shared_ptr<MyDrawerController> drawer() const { return m_drawer; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The step's fields are in: "Next" comes after them for Tab.
    void fieldsDone();

private:
    std::shared_ptr<ProfileController> m_controller;
    std::shared_ptr<MyDrawerController> m_drawer;
    QWidget* m_body;
    QVBoxLayout* m_column;
    QAbstractButton* m_next;
};

// The completion band (the summary's percentage in words and as a bar) and, on steps 2 to 4, the
// invitation to earn more.
void addCompletion(StepPage* page, bool earnMore);
// "+N coins" (and `more`, translated, after it) at the end of its row while `coins` gives a
// number other than 0; nothing otherwise.
QLabel* addCoinsLabel(StepPage* page, std::function<std::optional<qint64>()> coins, const QString& more = {});
// A text field under its label, bound to `field` both ways.
QLineEdit* addField(StepPage* page, const QString& labelKey, QProperty<QString>& field,
                    const QString& objectName);
// The controller's `saveFailure`, translated, while there is one.
void addFailure(StepPage* page);

} // namespace profile_parts
