/*
 * Builds the row of one quiz and the ring that can stand at its end. quizProgressOf turns the
 * payload's two optional counts into a state, and the constructor picks the icon, the name's
 * colour, the check mark and the end slot from it once, so a changed quiz needs a new row. A tap
 * writes lectureTabIndex, then hands the lecture and the quiz to kitPages().startQuiz if the quiz
 * is bought.
 */
#include "widgets/lecture/quisse_widget.h"

#include "constants/app_state.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

const QColor completeGreen{0x27, 0xAE, 0x60};
const QColor startedOrange{0xF8, 0x8B, 0x25};
const QColor nameBlue{0x17, 0x17, 0x66};
const QColor borderGrey{0xE0, 0xE0, 0xE0};
const QColor ringTrack{0xEC, 0xEC, 0xEC};

// The quiz's name on at most two lines, ending in an ellipsis when it needs more.
class QuizName : public QLabel {
public:
    QuizName(QString full, QWidget* parent)
        : QLabel(parent)
        , m_full(std::move(full)) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(m_full);
        setAccessibleName(m_full);
        // The width hint of a long name is ignored: the label takes what the row leaves it, and
        // resizeEvent cuts the text to that.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Four average characters by one line, so a long name cannot stop the row from getting narrow.
    QSize minimumSizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.averageCharWidth() * 4, metrics.lineSpacing()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // Cuts from m_full, not from the text on show, so a row that grows wider gets its words
        // back.
        const QString shown = elideLines(m_full, font(), event->size().width(), 2);
        // setText makes the layout measure again, so an unchanged text is left alone to spare
        // needless resize rounds.
        if (shown != text())
            setText(shown);
        QLabel::resizeEvent(event);
    }

private:
    QString m_full;
};

} // namespace

// A missing count reads as 0. Equality is tested first: 10 of 10 is Complete, and so is 0 of 0; 3
// of 10 is Started and 0 of 10 is NotStarted.
QuizProgress quizProgressOf(const models::Quizze& quiz) {
    const qint64 total = quiz.totalQuestions.value_or(0);
    const qint64 answered = quiz.answeredQuestions.value_or(0);
    if (total == answered)
        return QuizProgress::Complete;
    return answered != 0 ? QuizProgress::Started : QuizProgress::NotStarted;
}

// Rounds to one decimal, so 66.66 becomes 66.7%; the decimal sign is a dot in any language, as
// QString::number does not follow the locale.
QString quizMarkText(double mark) {
    return QString::number(mark, 'f', 1) + u'%';
}

// --- Ring ---

QuizRing::QuizRing(qint64 answered, qint64 total, int side, QWidget* parent)
    : QWidget(parent)
    , m_fill(total > 0 ? std::clamp(qreal(answered) / qreal(total), 0.0, 1.0) : 0.0)
    , m_text(QString::number(answered) + u'/' + QString::number(total))
    , m_side(side) {
    setObjectName(QStringLiteral("quizRing"));
    setFixedSize(side, side);
    setAccessibleName(m_text);
    setFont(theme::font(side / 4.2, QFont::Bold));
}

QSize QuizRing::sizeHint() const {
    return {m_side, m_side};
}

void QuizRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(2.0, m_side / 10.0);
    // The pen is centred on the path, so the box shrinks by half a stroke per side: a ring of side
    // 50 has a stroke of 5 and a box inset by 2.5.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(ringTrack, stroke));
    painter.drawEllipse(box);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 90 *
    // 16 is the top and the minus sign turns clockwise. A fill of 0.25 spans -1440.
    if (m_fill > 0) {
        QPen arc(startedOrange, stroke);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // From the top, clockwise.
        painter.drawArc(box, 90 * 16, -qRound(m_fill * 360 * 16));
    }
    painter.setPen(nameBlue);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

// --- Row ---

QuisseWidget::QuisseWidget(models::lecture_details::LectureDetailsModel lecture, models::Quizze quiz,
                           int quizzesTab, QWidget* parent)
    : TapFrame(parent)
    , m_lecture(std::move(lecture))
    , m_quiz(std::move(quiz))
    , m_quizzesTab(quizzesTab) {
    setObjectName(QStringLiteral("quizRow"));
    const double w = kitW();
    const QString name = m_quiz.name.translated();
    setAccessibleName(name);
    const QuizProgress state = progress();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
    row->setSpacing(px(w / 40));

    // The icon follows the state even when the quiz is not bought, whereas nameColour then stays
    // blue.
    switch (state) {
    case QuizProgress::Complete:
        m_iconAsset = QStringLiteral("assets/images/quizz_icon.svg");
        break;
    case QuizProgress::Started:
        m_iconAsset = QStringLiteral("assets/images/red_quizz_icon.svg");
        break;
    case QuizProgress::NotStarted:
        m_iconAsset = QStringLiteral("assets/images/grey_quizz_icon.svg");
        break;
    }
    const int iconSide = px(w / 11);
    QLabel* icon = card_parts::picture(m_iconAsset, {iconSide, iconSide}, name, this);
    icon->setObjectName(QStringLiteral("quizIcon"));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    m_name = new QuizName(name, this);
    m_name->setObjectName(QStringLiteral("quizName"));
    m_name->setFont(theme::font(w / 28, QFont::DemiBold));
    card_parts::setTextColour(m_name, nameColour());
    row->addWidget(m_name, 1, Qt::AlignVCenter);

    const QString completed = QStringLiteral("Completed");
    if (state == QuizProgress::Complete) {
        const int checkSide = px(w / 24);
        m_check = card_parts::picture(QStringLiteral("assets/images/quizz_check.svg"), {checkSide, checkSide},
                                      completed, this);
        m_check->setObjectName(QStringLiteral("quizCheck"));
        row->addWidget(m_check, 0, Qt::AlignVCenter);
    }

    // The end slot is at least this wide in its three forms: the mark, the ring or a gap. A
    // complete quiz without a mark and an unfinished quiz that is not bought get the gap.
    const int end = px(w / 8);
    if (state == QuizProgress::Complete && m_quiz.mark) {
        const QString mark = quizMarkText(*m_quiz.mark);
        m_mark = new QLabel(mark, this);
        m_mark->setObjectName(QStringLiteral("quizMark"));
        m_mark->setAccessibleName(mark);
        m_mark->setFont(theme::font(w / 28, QFont::Bold));
        m_mark->setAlignment(Qt::AlignCenter);
        // Keeps the percent sign after the number when the interface runs right to left.
        m_mark->setLayoutDirection(Qt::LeftToRight);
        card_parts::setTextColour(m_mark, completeGreen);
        m_mark->setMinimumWidth(end);
        row->addWidget(m_mark, 0, Qt::AlignVCenter);
    } else if (state != QuizProgress::Complete && isPurchased()) {
        m_ring =
            new QuizRing(m_quiz.answeredQuestions.value_or(0), m_quiz.totalQuestions.value_or(0), end, this);
        row->addWidget(m_ring, 0, Qt::AlignVCenter);
    } else {
        row->addSpacing(end); // the rows of one list keep their names aligned
    }

    connect(this, &TapFrame::tapped, this, &QuisseWidget::tap);
}

QColor QuisseWidget::nameColour() const {
    if (!isPurchased())
        return nameBlue;
    switch (progress()) {
    case QuizProgress::Complete:
        return completeGreen;
    case QuizProgress::Started:
        return startedOrange;
    case QuizProgress::NotStarted:
        break;
    }
    return nameBlue;
}

// The tab is stored before the purchase check, so a tap on a quiz that is not bought still changes
// lectureTabIndex.
void QuisseWidget::tap() {
    // The lecture views open on this tab again when the student comes back from the quiz.
    lectureTabIndex = m_quizzesTab;
    if (!isPurchased())
        return;
    if (const auto start = kitPages().startQuiz)
        start(m_lecture, m_quiz); // a copy: what it opens may rebuild the list that holds this row
}

void QuisseWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderGrey, 1));
    painter.setBrush(Qt::white);
    const qreal radius = kitW() / 36;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
