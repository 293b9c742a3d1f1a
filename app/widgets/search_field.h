#pragma once

#include "widgets/tap_frame.h"

#include <QColor>
#include <QFrame>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <optional>

class AppImage;
class QVBoxLayout;
class SearchController;
class QHBoxLayout;
class QTabBar;

// The query field of every search page and bar: it shows the controller's shared query text and
// writes every edit back into it. With a role it also sends that role's search by the two rules of
// the search fields (a change from the third character on, a submit when not empty).
class SearchField : public QLineEdit {
    Q_OBJECT

public:
    enum class Sends { Nothing, StudentSearch, TeacherSearch };

    SearchField(std::shared_ptr<SearchController> controller, Sends sends, QWidget* parent = nullptr);

private:
    void search();

    std::shared_ptr<SearchController> m_controller;
    Sends m_sends;
    // The text this field's last search sent: a submit of the same text asks for nothing new.
    QString m_sent;
};

// A card row that runs tapped() when clicked, or on Space or Enter while focused.
class SearchCard : public TapFrame {
    Q_OBJECT

public:
    explicit SearchCard(QWidget* parent = nullptr);
};

// A search page's frame: its name (object and accessible), the page background and an empty column.
QVBoxLayout* searchPageFrame(QWidget* page, const QString& name);

// The top row of the search pages: a back arrow (objectName "backButton") that runs `onBack`, the
// field and, when `onFilter` is given, the filter button ("filterButton").
QWidget* searchTopRow(SearchField* field, std::function<void()> onBack, std::function<void()> onFilter,
                      QWidget* parent);

// The advanced searches' tab bar (objectName "searchTabs"): one tab per translated key, stretched
// across the page, the selected one underlined.
QTabBar* searchTabBar(const QStringList& keys, QWidget* parent);

// The registered SearchController, registered for the rest of the run when none is.
std::shared_ptr<SearchController> registeredSearchController();

// A line of text in `colour`, one line, cut with an ellipsis.
QWidget* searchRowText(const QString& text, double size, int weight, const QColor& colour, QWidget* parent);
// The university icon followed by `text` in grey.
QWidget* universityLine(const QString& text, double size, QWidget* parent);

// "first last", a missing part read as empty.
QString searchPersonName(const std::optional<QString>& first, const std::optional<QString>& last);

// A result row's card inside `row`'s margins, named `name`; a tap on it runs `onTap`.
SearchCard* searchRowCard(QWidget* row, const QString& name, std::function<void()> onTap);

// A card laid out as a picture at the start edge and a column of lines that starts with the bold
// `name`; callers add their further lines to `column` and further widgets to `row`.
struct SearchPictureRow {
    QHBoxLayout* row;
    AppImage* picture;
    QVBoxLayout* column;
};
SearchPictureRow searchPictureRow(SearchCard* card, const QString& pictureUrl, double width, double height,
                                  double radius, const QString& name);

// A card laid out as a column of lines only.
QVBoxLayout* searchTextColumn(SearchCard* card);

// The teacher's face and name, then the university line.
QHBoxLayout* searchTeacherLine(const QString& image, const QString& teacher, const QString& university,
                               QWidget* card);
