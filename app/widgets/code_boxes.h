#pragma once

#include <QProperty>
#include <QString>
#include <QWidget>

#include <array>

class QLineEdit;

// Four boxes of one digit each, bound to four text fields, laid out left to right in both
// languages. Only digits go in; a digit typed into a full box takes its place; a run of digits
// pasted into a box fills it and the boxes after it. `entered` comes once each time an edit leaves
// all four boxes holding a digit, never for an incomplete code (a deletion, a box filled out of
// order while another is empty).
class CodeBoxes : public QWidget {
    Q_OBJECT
public:
    static constexpr int count = 4;

    CodeBoxes(std::array<QProperty<QString>, count>& fields, QWidget* parent = nullptr);
    ~CodeBoxes() override;

    QLineEdit* box(int index) const { return m_boxes[size_t(index)]; }

signals:
    void entered(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(int index, const QString& text);
    QString code() const;

    std::array<QProperty<QString>, count>& m_fields;
    std::array<QLineEdit*, count> m_boxes{};
    // What each box held before its last edit.
    std::array<QString, count> m_held;
};
