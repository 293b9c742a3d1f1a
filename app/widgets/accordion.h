#pragma once

#include "models/faqs.h"
#include "widgets/tap_frame.h"

#include <functional>

class IconButton;
class QLabel;

// One entry of the help centre: its question, and once opened its answer and, when it has a video,
// the video's picture with a play button. A tap on the card (or Return, Enter, Space while it has
// the focus) opens or closes it; the play button is the only thing on it that plays.
class Accordion : public TapFrame {
    Q_OBJECT

public:
    // `onPlay` runs on a press of the play button.
    Accordion(models::faqs::Faqs entry, std::function<void()> onPlay, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // The question and the answer as given to the HTML view: each "\r\n" a paragraph break.
    static QString htmlOf(const QString& text);
    // The entry's video address ("url"), empty without one; and its own picture ("media"'s first
    // "url" when "has_media"), empty without one.
    static QString videoUrlOf(const models::faqs::Faqs& entry);
    static QString imageUrlOf(const models::faqs::Faqs& entry);

    // Null until the entry is opened, and for an entry without a video.
    IconButton* playButton() const { return m_play; }
    QLabel* answerLabel() const { return m_answer; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void build();

    models::faqs::Faqs m_entry;
    std::function<void()> m_onPlay;
    bool m_expanded = false;
    QWidget* m_more = nullptr;
    QLabel* m_arrow = nullptr;
    QLabel* m_answer = nullptr;
    IconButton* m_play = nullptr;
};
