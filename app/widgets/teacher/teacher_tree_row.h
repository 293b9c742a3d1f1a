#pragma once

#include "widgets/tap_frame.h"

#include <optional>

class ElidedLabel;
class IconButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
struct TeacherItemSettingsRequest;

// The frame the rows of a teacher's course tree share: the sort handle at the start (the drag list
// moves the row), then a column whose first line holds the settings button, the name and, unless the
// item is visible, the hidden badge. A tap anywhere but on the settings button opens the item.
class TeacherTreeRow : public TapFrame {
    Q_OBJECT
public:
    ~TeacherTreeRow() override;

    IconButton* settingsButton() const { return m_settings; }
    // Null while the item is visible.
    QLabel* hiddenBadge() const { return m_hidden; }

    // What a tap on the row does.
    virtual void open() = 0;
    // What the settings button does: the item settings sheet with the row's request.
    void openSettings();
    virtual TeacherItemSettingsRequest settingsRequest() const = 0;

protected:
    TeacherTreeRow(const QString& name, std::optional<bool> active, QWidget* parent);
    // The column under the first line, for the row's own lines.
    QVBoxLayout* column() const { return m_column; }

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* m_column;
    IconButton* m_settings;
    QLabel* m_hidden = nullptr;
};

namespace teacher_rows {

// A text as it is shown in a row, in `colour` at `size`, named by what it shows.
QLabel* text(const QString& objectName, const QString& shown, double size, const QColor& colour,
             QWidget* parent);
// The orange price pill on its light orange ground, read left to right in both languages.
QLabel* pricePill(const QString& objectName, const QString& shown, double size, QWidget* parent);
// A decimal text with exactly two decimals; one that is no number as it came, none as 0.00.
QString twoDecimals(const std::optional<QString>& text);
// Whether a decimal text is present and reads as a number other than 0.
bool nonZero(const std::optional<QString>& text);
// Marks the teacher's details pages as loading: the page opened next shows its placeholder.
void markDetailsLoading();

} // namespace teacher_rows
