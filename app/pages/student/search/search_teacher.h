#pragma once

#include "models/search.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class HomeController;
class QPushButton;

// A teacher of a search result or of the favourites: picture, name, university and the follow
// button. A tap elsewhere opens the teacher's page.
class SearchTeacher : public QWidget {
    Q_OBJECT

public:
    SearchTeacher(models::search::Teacher teacher, bool onFavoritesPage, QWidget* parent = nullptr);

    QProperty<bool> isFollowing;

    // The follow button: a guest goes to sign-in; otherwise the server toggles the follow and the
    // button flips once the request has completed without an exception.
    void follow();
    void openTeacher();

private:
    [[nodiscard]] static QCoro::Task<>
    followTask(QPointer<SearchTeacher> row, std::shared_ptr<HomeController> home, qint64 id, bool fromFav);

    models::search::Teacher m_teacher;
    bool m_onFavoritesPage;
    std::shared_ptr<HomeController> m_home;
    QPushButton* m_followButton;
    bool m_following = false; // a follow request runs
};
