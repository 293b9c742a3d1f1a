/*
 * Shows one question as a card that opens on a tap to reveal its answer and, if the entry has a
 * video address, a picture with a play button. The constructor builds all the widgets once, with
 * the answer and video inside a single container, and ends closed. From then on a tap only flips
 * the open state, which shows or hides that container and redraws the arrow. Playing is left to
 * the callback given by the owner.
 */
#include "widgets/accordion.h"

#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// The dark wash over the lower part of the video's picture.
class Wash : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The gradient is laid out again from the current height at each paint. At 180 pixels high
        // it is clear down to 72 and then darkens to an alpha of 150 at the bottom edge.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.4, QColor(0, 0, 0, 0));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 150));
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

Accordion::Accordion(models::faqs::Faqs entry, std::function<void()> onPlay, QWidget* parent)
    : TapFrame(parent)
    , m_entry(std::move(entry))
    , m_onPlay(std::move(onPlay)) {
    setObjectName(QStringLiteral("Accordion"));
    // The accessible name must be plain text, so the question goes through the same HTML step as
    // the visible label and then loses its tags.
    const QString question =
        QTextDocumentFragment::fromHtml(htmlOf(m_entry.question.translated())).toPlainText();
    setAccessibleName(question.trimmed());
    setAccessibleDescription(Translation::translate(QStringLiteral("Show the answer")));
    build();
    connect(this, &TapFrame::tapped, this, [this] { setExpanded(!m_expanded); });
}

// Turns each "\r\n" into a paragraph start, since HTML would show a line break as a mere space:
// "a\r\nb" becomes "a<p>b". A lone "\n" is left as it is.
QString Accordion::htmlOf(const QString& text) {
    QString html = text;
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<p>"));
    return html;
}

// A missing address and one made of blanks both come back empty, which build takes as no video.
QString Accordion::videoUrlOf(const models::faqs::Faqs& entry) {
    return entry.url.value_or(QString()).trimmed();
}

QString Accordion::imageUrlOf(const models::faqs::Faqs& entry) {
    // An absent hasMedia counts as false, and the list is tested as well because first() must not
    // be called on an empty one.
    if (!entry.hasMedia.value_or(false) || entry.media.isEmpty())
        return {};
    return entry.media.first().url.value_or(QString()).trimmed();
}

// Runs once, from the constructor, after m_entry is set: it reads the texts and addresses from
// there and installs the card's layout.
void Accordion::build() {
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    const int inner = px(w / 25);
    column->setContentsMargins(inner, inner, inner, inner);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    auto* question =
        lecture_parts::htmlText(htmlOf(m_entry.question.translated()), w / 26, theme::darkGrey, this);
    question->setObjectName(QStringLiteral("accordionQuestion"));
    // The card takes the tap: the question opens and closes it.
    question->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = question->font();
    bold.setWeight(QFont::DemiBold);
    question->setFont(bold);
    head->addWidget(question, 1);
    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("accordionArrow"));
    // Like the question, the arrow lets the press through to the card, so a tap on it also
    // toggles.
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    head->addWidget(m_arrow, 0, Qt::AlignTop);
    column->addLayout(head);

    // Everything that opening reveals lives in this one widget, so a single setVisible hides it
    // and frees its space in the column.
    m_more = new QWidget(this);
    m_more->setObjectName(QStringLiteral("accordionMore"));
    auto* more = new QVBoxLayout(m_more);
    more->setContentsMargins(0, px(w / 40), 0, 0);
    more->setSpacing(px(w / 40));
    m_answer =
        lecture_parts::htmlText(htmlOf(m_entry.answer.translated()), w / 30, theme::subtleGrey, m_more);
    m_answer->setObjectName(QStringLiteral("accordionAnswer"));
    more->addWidget(m_answer);

    if (!videoUrlOf(m_entry).isEmpty()) {
        // A 16:9 box as wide as four fifths of w: a w of 400 gives 320 by 180.
        const QSize box(px(w * 0.8), px(w * 0.8 * 9 / 16));
        auto* video = new QWidget(m_more);
        video->setObjectName(QStringLiteral("accordionVideo"));
        video->setFixedSize(box);
        // Picture, wash and button share one grid cell. Siblings created later lie on top, so the
        // order below must stay: picture, then wash, then button.
        auto* stack = new QGridLayout(video);
        stack->setContentsMargins(0, 0, 0, 0);
        const QString picture = imageUrlOf(m_entry);
        const QString named = Translation::translate(QStringLiteral("Play the video"));
        // The two helpers return different pointer types, so both are cast to QWidget* for the
        // conditional. An entry without a picture gets the bundled thumbnail in the same box and
        // under the same name.
        QWidget* shown = picture.isEmpty()
                             ? static_cast<QWidget*>(card_parts::picture(
                                   QStringLiteral("assets/images/help_thumbnail.svg"), box, named, video))
                             : static_cast<QWidget*>(card_parts::image(
                                   picture, box, QStringLiteral("accordionPicture"), named, video));
        stack->addWidget(shown, 0, 0);
        auto* wash = new Wash(video);
        // The wash covers the whole picture, so it has to let presses through to what lies
        // beneath.
        wash->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(wash, 0, 0);
        m_play = new IconButton(QStringLiteral("assets/images/playVideo.svg"), QSize(px(w / 7), px(w / 7)),
                                named, false, video);
        m_play->setObjectName(QStringLiteral("accordionPlay"));
        connect(m_play, &QAbstractButton::clicked, this, [this] {
            // Calling an empty std::function throws, so without a callback the button does
            // nothing.
            if (m_onPlay)
                m_onPlay();
        });
        // The alignment keeps the button at its own size in the middle; without it the layout
        // could stretch it over the cell.
        stack->addWidget(m_play, 0, 0, Qt::AlignCenter);
        more->addWidget(video, 0, Qt::AlignHCenter);
    }
    column->addWidget(m_more);
    // Must come last, since it uses both m_more and m_arrow; it also gives the arrow its first
    // picture.
    setExpanded(false);
}

// The one place where the open state changes, so that flag, visibility, arrow and spoken
// description stay in step.
void Accordion::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_more->setVisible(expanded);
    const int side = px(kitW() / 18);
    // The arrow points down while closed and up while open.
    QPixmap arrow = assetPixmap(QStringLiteral("assets/images/arrow_down.svg"), QSize(side, side), false,
                                devicePixelRatioF());
    // The picture is requested as a square, so a half turn keeps its size and the header doesn't
    // shift.
    if (expanded)
        arrow = arrow.transformed(QTransform().rotate(180));
    m_arrow->setPixmap(arrow);
    // The description names what the next tap will do, not the present state.
    setAccessibleDescription(Translation::translate(expanded ? QStringLiteral("Hide the answer")
                                                             : QStringLiteral("Show the answer")));
}

void Accordion::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border colour is the card's sign of keyboard focus.
    painter.setPen(QPen(hasFocus() ? theme::primary : theme::crumbGrey, 1));
    painter.setBrush(Qt::white);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole line inside
    // the widget: a width of 100 is drawn from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
