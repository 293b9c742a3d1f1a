#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QListWidget;

// A sheet to tick several items of a list: its title, a search field that keeps the rows whose label
// contains the typed text in any letter case, a check box for each row and one confirm button,
// which hands over the ticked rows (their places in `labels`, in order) and closes the sheet.
class MultiSelectSheet : public QWidget {
    Q_OBJECT
public:
    MultiSelectSheet(const QString& title, const QStringList& labels, const QList<int>& ticked,
                     const QString& confirmText, std::function<void(QList<int> ticked)> confirmed,
                     QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QListWidget* list() const { return m_list; }
    QAbstractButton* confirmButton() const { return m_confirm; }
    QList<int> ticked() const;

private:
    void filter(const QString& text);

    QLineEdit* m_search;
    QListWidget* m_list;
    QAbstractButton* m_confirm;
    std::function<void(QList<int>)> m_confirmed;
};
