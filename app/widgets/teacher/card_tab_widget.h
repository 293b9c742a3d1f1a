#pragma once

#include "engine/async/in_flight.h"
#include "widgets/cards/card_frame.h"

#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class IconButton;
class QLabel;

// One element of a teacher's lecture (video, note, other file or quiz) as its page lists it.
struct CardTabFields {
    QString title; // in the language shown
    qint64 lectureId = 0;
    std::optional<QString> duration; // videos only
    QString elementType;             // "Video", "Note", "OtherFile" or "Quizz"
    std::optional<QString> link;
    int kind = 1; // 1 video, 2 note, 3 other file, 4 quiz
    qint64 elementId = 0;
    std::optional<bool> active;
    bool isLiveVideo = false;
    std::optional<qint64> views;
};

// The card of one lecture element: its kind, name and counters, the note's download, and the
// settings button that opens the item settings sheet. A video without a link is still being
// prepared: the card then says so and offers nothing. A tap on the card runs `onTap`.
class CardTabWidget : public card_parts::CardFrame {
    Q_OBJECT

public:
    CardTabWidget(CardTabFields fields, std::function<void()> onTap, QWidget* parent = nullptr);

    const CardTabFields& fields() const { return m_fields; }
    // A link to open, or an element that needs none.
    bool isReady() const;

    // Null when the card does not show them.
    IconButton* settingsButton() const { return m_settings; }
    IconButton* downloadButton() const { return m_download; }
    QLabel* viewsLabel() const { return m_views; }
    QLabel* hiddenBadge() const { return m_hidden; }
    QLabel* durationLabel() const { return m_duration; }
    QLabel* preparingLabel() const { return m_preparing; }
    QLabel* liveMark() const { return m_live; }
    QLabel* kindIcon() const { return m_kind; }

    // The note's file, downloaded and handed to the share sheet under the card's title.
    [[nodiscard]] QCoro::Task<> downloadNote();

protected:
    void onTapped() override;

private:
    void openSettings();

    CardTabFields m_fields;
    std::function<void()> m_onTap;
    QLabel* m_kind = nullptr;
    QLabel* m_live = nullptr;
    QLabel* m_views = nullptr;
    QLabel* m_hidden = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_preparing = nullptr;
    IconButton* m_download = nullptr;
    IconButton* m_settings = nullptr;
    engine::InFlight m_downloading;
};

class QAbstractButton;
class QProgressBar;
class UploadWorker;
struct UploadRow;

// One queued upload of the lecture: the kind's icon, the name, then "Waiting" before it starts, the
// per cent sent while it goes, or why it failed with a Retry and a Remove. It follows its row of the
// worker in place, so a running upload redraws the row alone, and tells the worker while it is on
// screen. It takes no tap.
class CardTabProgressWidget : public card_parts::CardFrame {
    Q_OBJECT

public:
    CardTabProgressWidget(std::shared_ptr<UploadWorker> worker, quint64 serial, QWidget* parent = nullptr);
    ~CardTabProgressWidget() override;

    QProgressBar* bar() const { return m_bar; }
    QLabel* status() const { return m_status; }
    QAbstractButton* retryButton() const { return m_retry; }
    QAbstractButton* removeButton() const { return m_remove; }

protected:
    void onTapped() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showRow(const UploadRow& row);
    void setOnScreen(bool shown);

    std::shared_ptr<UploadWorker> m_worker;
    quint64 m_serial;
    bool m_onScreen = false;
    QLabel* m_name = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QAbstractButton* m_retry = nullptr;
    QAbstractButton* m_remove = nullptr;
};

// The name a shared note's copy is offered under: its title with no path separator in it, then ".pdf".
QString sharedNoteName(const QString& title);
