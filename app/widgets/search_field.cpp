/*
 * Builds the search box and the row, card and page pieces around it. The text lives in the
 * controller's searchField: SearchField copies it into the box when it changes, writes edits back,
 * and decides whether an edit or Enter starts a search. The free functions build parts for the
 * caller to place or fill. For a result card, searchRowCard comes first, then either
 * searchPictureRow or searchTextColumn gives that card its one layout.
 */
#include "widgets/search_field.h"

#include "Controller/search_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

SearchField::SearchField(std::shared_ptr<SearchController> controller, Sends sends, QWidget* parent)
    : QLineEdit(parent)
    , m_controller(std::move(controller))
    , m_sends(sends) {
    setObjectName(QStringLiteral("searchField"));
    const QString hint = Translation::translate(QStringLiteral("Search ..."));
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    setFont(theme::font(kitW() / 28));
    setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
                      .arg(theme::css(theme::darkGrey)));
    engine::watch(this, [this] {
        // The comparison stops the echo of the user's own typing: setText would move the cursor to
        // the end in the middle of an edit.
        const QString shared = m_controller->searchField.value();
        if (text() != shared)
            setText(shared);
    });
    // Every change but the one that follows the shared field: assistive technology sets the text
    // without key presses.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& edited) {
        // When the watcher above has just copied the shared text in, both are equal and no search
        // starts; a user's edit differs and goes on.
        if (edited == m_controller->searchField.value())
            return;
        // Stored before searching, because startSearch is given the controller and not the text.
        m_controller->searchField = edited;
        if (SearchController::sendsOnChange(edited))
            search();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // If typing has already sent this text, Enter does not send it a second time; another text
        // must be sent in between.
        if (SearchController::sendsOnSubmit(text()) && text() != m_sent)
            search();
    });
}

void SearchField::search() {
    // Such a field still shares its text through the controller but starts no search.
    if (m_sends == Sends::Nothing)
        return;
    m_sent = text();
    engine::detach(this, startSearch(m_controller, m_sends == Sends::TeacherSearch));
}

SearchCard::SearchCard(QWidget* parent)
    : TapFrame(parent) {
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("searchCard"));
    // The selector names the class, so the border does not repeat on the labels inside the card.
    setStyleSheet(
        QStringLiteral("SearchCard { background: white; border: 1px solid %1; border-radius: 8px; }")
            .arg(theme::css(theme::dividerGrey)));
}

QWidget* searchTopRow(SearchField* field, std::function<void()> onBack, std::function<void()> onFilter,
                      QWidget* parent) {
    const double w = kitW();
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
    auto* back = new IconButton(QStringLiteral("assets/images/arrow-left.svg"), {px(w / 16), px(w / 16)},
                                Translation::translate(QStringLiteral("Back")), true, row);
    back->setObjectName(QStringLiteral("backButton"));
    engine::markBackControl(back);
    back->setLayoutDirection(kitIsArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    // onBack is required, as calling an empty std::function throws. onFilter may be empty, which
    // leaves its button out.
    QObject::connect(back, &QAbstractButton::clicked, row, [onBack] { onBack(); });
    layout->addWidget(back);
    // The row becomes the field's parent and deletes it along with itself.
    field->setParent(row);
    layout->addWidget(field, 1);
    if (onFilter) {
        auto* filter = new IconButton(QStringLiteral("assets/images/Filter.svg"), {px(w / 16), px(w / 16)},
                                      Translation::translate(QStringLiteral("Filter")), false, row);
        filter->setObjectName(QStringLiteral("filterButton"));
        filter->setStyleSheet(
            QStringLiteral("background: white; border: 1px solid %1;").arg(theme::css(theme::darkGrey)));
        QObject::connect(filter, &QAbstractButton::clicked, row, [onFilter] { onFilter(); });
        layout->addWidget(filter);
    }
    // The field was made before the row it now sits in: Tab reads the row from its arrow on.
    QWidget::setTabOrder(back, field);
    // Finds the button by the object name given above, so the two strings must stay the same.
    if (onFilter)
        QWidget::setTabOrder(field, row->findChild<QWidget*>(QStringLiteral("filterButton")));
    return row;
}

QTabBar* searchTabBar(const QStringList& keys, QWidget* parent) {
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName(QStringLiteral("searchTabs"));
    tabs->setAccessibleName(Translation::translate(QStringLiteral("Search result tabs")));
    tabs->setExpanding(true);
    tabs->setDrawBase(false);
    tabs->setFont(theme::font(kitW() / 30, QFont::DemiBold));
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; background: transparent; padding: 6px; "
                                       "border: none; } QTabBar::tab:selected { color: %2; "
                                       "border-bottom: 2px solid %2; }")
                            .arg(theme::css(theme::tabUnselected), theme::css(theme::tabIndicator)));
    // A tab's index is the place of its key in the list.
    for (const QString& key : keys)
        tabs->addTab(Translation::translate(key));
    return tabs;
}

std::shared_ptr<SearchController> registeredSearchController() {
    return engine::registry().find<SearchController>();
}

QWidget* searchRowText(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    // The whole text, so that a screen reader gets it even when the label is cut.
    label->setAccessibleName(text);
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(colour)));
    return label;
}

QWidget* universityLine(const QString& text, double size, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(size / 3));
    auto* icon = new QLabel(line);
    icon->setPixmap(
        assetPixmap(QStringLiteral("assets/images/fa-solid_university.svg"), {px(size), px(size)}));
    layout->addWidget(icon);
    layout->addWidget(searchRowText(text, size, QFont::Normal, theme::subtleGrey, line), 1);
    return line;
}

QVBoxLayout* searchPageFrame(QWidget* page, const QString& name) {
    page->setObjectName(name);
    page->setAccessibleName(Translation::translate(name));
    page->setLayoutDirection(kitDirection());
    // Without this the page would not paint the Window colour set below, and what lies behind it
    // would show.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, theme::background);
    page->setPalette(palette);
    // The page must not have a layout yet: Qt keeps the first one and refuses a second.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QString searchPersonName(const std::optional<QString>& first, const std::optional<QString>& last) {
    // A missing part counts as empty and the space stays, so Ann without a last name gives Ann
    // followed by a space.
    return first.value_or(QString()) + u' ' + last.value_or(QString());
}

SearchCard* searchRowCard(QWidget* row, const QString& name, std::function<void()> onTap) {
    const double w = kitW();
    auto* outer = new QVBoxLayout(row);
    // These margins are the gap around the card: at a kit width of 240, 8 at the sides and 3 above
    // and below.
    outer->setContentsMargins(px(w / 30), px(w / 80), px(w / 30), px(w / 80));
    auto* card = new SearchCard(row);
    card->setAccessibleName(name);
    outer->addWidget(card);
    QObject::connect(card, &SearchCard::tapped, row, std::move(onTap));
    return card;
}

SearchPictureRow searchPictureRow(SearchCard* card, const QString& pictureUrl, double width, double height,
                                  double radius, const QString& name) {
    const double w = kitW();
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(px(w / 50), px(w / 50), px(w / 50), px(w / 50));
    auto* picture = new AppImage(pictureUrl, width, height, radius, nullptr, card);
    picture->setFixedSize(px(width), px(height));
    row->addWidget(picture);
    // Has no parent until addLayout puts it into the row. It is returned so that the caller can
    // add further lines below the name.
    auto* column = new QVBoxLayout;
    column->addWidget(searchRowText(name, w / 26, QFont::Bold, theme::darkGrey, card));
    row->addLayout(column, 1);
    return {row, picture, column};
}

QVBoxLayout* searchTextColumn(SearchCard* card) {
    const double w = kitW();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(px(w / 40), px(w / 50), px(w / 40), px(w / 50));
    return column;
}

QHBoxLayout* searchTeacherLine(const QString& image, const QString& teacher, const QString& university,
                               QWidget* card) {
    const double w = kitW();
    // Made without a parent: the caller must add it to the card's layout, which then owns it. The
    // widgets in it belong to the card from the start.
    auto* line = new QHBoxLayout;
    // The radius is half the side, which makes the picture round.
    auto* face = new AppImage(image, w / 16, w / 16, w / 32, nullptr, card);
    face->setFixedSize(px(w / 16), px(w / 16));
    line->addWidget(face);
    line->addWidget(searchRowText(teacher, w / 32, QFont::Normal, theme::darkGrey, card), 1);
    line->addWidget(universityLine(university, w / 34, card), 1);
    return line;
}
