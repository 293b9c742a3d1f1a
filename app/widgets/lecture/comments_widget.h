#pragma once

#include "models/comment_model.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppImage;
class ElidedLabel;
class QLabel;
class QScrollArea;
class QVariantAnimation;

// A thread of a lecture's comments: the root comment first, then its replies in the server's order.
using CommentThread = QList<models::comment_model::CommentModel>;

// A commenter's picture in a circle of radius 18 inside a thin light grey ring; the root's stands on
// a white disc.
class CommentAvatar : public QWidget {
    Q_OBJECT
public:
    CommentAvatar(const QString& url, int side, bool disc, QWidget* parent = nullptr);
    AppImage* image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_disc;
    AppImage* m_image;
};

// One thread drawn as a comment tree: the root, and its replies under it joined by connector lines.
// No names, likes or reply actions: the client only shows comments.
class CommentItem : public QWidget {
    Q_OBJECT
public:
    explicit CommentItem(CommentThread thread, QWidget* parent = nullptr);

    const CommentThread& thread() const { return m_thread; }
    // The root's avatar first, then the replies'; empty for a thread without comments.
    const QList<CommentAvatar*>& avatars() const { return m_avatars; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* entry(const models::comment_model::CommentModel& comment, bool root);

    CommentThread m_thread;
    QList<CommentAvatar*> m_avatars;
};

// The arrow that opens and closes the comments section; it turns with the section.
class ExpandArrow : public QAbstractButton {
    Q_OBJECT
public:
    ExpandArrow(int side, QWidget* parent = nullptr);
    // 0 closed (pointing down) to 1 open (pointing up).
    void setTurn(qreal turn);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_side;
    qreal m_turn = 0;
};

// The comments panel of a lecture: a collapsible section of the lecture's threads (closed when the
// panel is made), the way into the chat with the instructor for a bought lecture, and under the
// closed section a preview of the latest comment. It never asks for comments itself.
class CommentsWidget : public QWidget {
    Q_OBJECT
public:
    CommentsWidget(QList<CommentThread> threads, std::optional<models::comment_model::CommentModel> latest,
                   QString chatTitle, qint64 lectureId, bool canChat, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Opens or closes the section, as the arrow does.
    void setExpanded(bool expanded);

    ElidedLabel* header() const { return m_header; }
    ExpandArrow* arrow() const { return m_arrow; }
    // Null when the lecture is not bought.
    QAbstractButton* chatButton() const { return m_chat; }
    // The open section's list; hidden while closed.
    QScrollArea* body() const { return m_body; }
    QList<CommentItem*> items() const;
    // Null when there is no latest comment.
    QWidget* preview() const { return m_preview; }

private:
    QWidget* buildPreview(const models::comment_model::CommentModel& latest);
    void openChat();

    QString m_chatTitle;
    qint64 m_lectureId;
    bool m_expanded = false;
    ElidedLabel* m_header = nullptr;
    ExpandArrow* m_arrow = nullptr;
    QAbstractButton* m_chat = nullptr;
    QScrollArea* m_body = nullptr;
    QWidget* m_preview = nullptr;
    QVariantAnimation* m_animation = nullptr;
};
