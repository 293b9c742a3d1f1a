/*
 * Builds the chooser as one column of SettingWidget entries from a fixed table, so the rows differ
 * only in their data and, for the quiz, in their tap. The sheet owns the entries through Qt's
 * parenting, and m_entries only points at them. Taps are handled inside SettingWidget, which needs
 * just the kind and the lecture's id from the options; the quiz entry gets a tap of its own here
 * instead.
 */
#include "widgets/teacher/setting_lecture_bottom_sheet.h"

#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/setting_widget.h"

#include <QDebug>
#include <QVBoxLayout>

SettingLectureBottomSheet::SettingLectureBottomSheet(models::lectures::Lectures lecture, QWidget* parent)
    : QWidget(parent)
    , m_lecture(std::move(lecture)) {
    setObjectName(QStringLiteral("SettingLectureBottomSheet"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    column->setSpacing(px(w / 40));
    column->addSpacing(px(w / 40));

    struct Row {
        const char* key;
        const char* type;
        const char* icon;
        int kind;
        const char* name;
    };
    // The order here is the order on screen and in entries(). The kinds are not in sequence: the
    // quiz, 4, stands before the other file, 3.
    static constexpr Row rows[] = {
        {"Videos", "video", "assets/images/videogroup.svg", 1, "chooseVideo"},
        {"Notes", "Note", "assets/images/notegroup.svg", 2, "chooseNote"},
        {"Quizz", "Quizz", "assets/images/quizzes.svg", 4, "chooseQuiz"},
        {"Other File", "OtherFile", "assets/images/otherfile.svg", 3, "chooseOtherFile"},
    };
    for (const Row& row : rows) {
        SettingWidget::Options options;
        options.entryLabel = Translation::translate(QString::fromLatin1(row.key));
        options.entryIcon = QString::fromLatin1(row.icon);
        options.elementKind = row.kind;
        options.lectureId = m_lecture.id;
        options.itemType = QString::fromLatin1(row.type);
        auto* entry = new SettingWidget(SettingWidget::Entry::Kind, options, sheet);
        entry->setObjectName(QString::fromLatin1(row.name));
        if (row.kind == 4) {
            // A new quiz, over the chooser: it is still open when the teacher comes back.
            entry->setOwnTap([] {
                // An empty id opens the editor without an existing quiz; SettingWidget::edit
                // passes the item's id instead.
                if (const auto& editor = kitPages().openQuizEditor)
                    editor(std::nullopt);
                else
                    qInfo().noquote() << "no view for the quiz editor";
            });
        }
        column->addWidget(entry);
        m_entries.append(entry);
    }
    // The keyboard starts on the chooser.
    m_entries.first()->setFocus();
}
