#pragma once

#include "engine/async/in_flight.h"
#include "models/lecture_details.h"
#include "widgets/tap_frame.h"

#include <QCoro/QCoroTask>

#include <functional>

class IconButton;
class QLabel;

// One PDF note of a lecture: its icon, name and check mark (green once bought and watched), the
// share icon when it may be shared, its HTML description and a divider. A tap outside the share
// icon runs `onTap`; what it opens is the view's business.
class NoteWidget : public TapFrame {
    Q_OBJECT

public:
    NoteWidget(models::lecture_details::Note note, bool hideDivider, std::function<void()> onTap,
               QWidget* parent = nullptr);

    const models::lecture_details::Note& note() const { return m_note; }
    // Null when the note may not be shared.
    IconButton* shareButton() const { return m_share; }
    QLabel* icon() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    bool showsCheck() const { return m_check != nullptr; }
    bool showsDivider() const { return m_divider != nullptr; }

    // The share icon's tap: a bought note that may be shared is downloaded under the busy overlay
    // and offered in the share sheet (save a copy, open). The note's share is reported once the
    // file was saved or opened.
    [[nodiscard]] QCoro::Task<> shareTap();

private:
    models::lecture_details::Note m_note;
    std::function<void()> m_onTap;
    IconButton* m_share = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_check = nullptr;
    QWidget* m_divider = nullptr;
    engine::InFlight m_sharing;
};
