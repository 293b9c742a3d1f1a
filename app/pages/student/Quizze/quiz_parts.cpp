/*
 * Supplies the parts quiz pages are put together from: HTML text that grows to its content, the
 * question's body, answer rows, numbered circles, the page frame and its buttons. For a reviewed
 * question, reviewLook and reviewCircleColour turn the record into a look or a colour, which the
 * rows and circles then paint and also put into words for accessibility. Equations share their
 * text and size helpers between prepareEquations and the labels. Page buttons write their presses
 * to one shared record, which continuesAnotherClick reads.
 */
#include "pages/student/Quizze/quiz_parts.h"

#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/safe_links.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/tex_label.h"
#include "widgets/tex_render_queue.h"
#include "widgets/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleHints>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace quiz_parts {

// --- HTML ---

QuizHtml::QuizHtml(const QString& html, double textSize, const QColor& colour, QWidget* parent)
    : QTextBrowser(parent) {
    setObjectName(QStringLiteral("quizHtml"));
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    // The browser must not follow a link by itself, as that would replace the text shown; clicks
    // arrive through anchorClicked and go to openWebLink.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // No scroll bars are needed, as fitHeight makes the widget as tall as its text.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    setFont(theme::font(textSize));
    setColour(colour);
    // A text without letters of its own ("-2") keeps its order but stands on the page's side.
    QTextOption option = document()->defaultTextOption();
    // Without AlignAbsolute, Qt swaps left and right for a paragraph that runs right to left.
    option.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute
                                                             : Qt::AlignLeft | Qt::AlignAbsolute);
    document()->setDefaultTextOption(option);
    // Font, colour and alignment are in place before this, so fitHeight measures the text as it
    // will be drawn.
    setHtml(html);
    fitHeight();
    // The spoken name is the text without its markup and with its white space collapsed.
    setAccessibleName(QTextDocumentFragment::fromHtml(html).toPlainText().simplified());
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& link) { openWebLink(link.toString()); });
}

QVariant QuizHtml::loadResource(int, const QUrl&) {
    return {}; // nothing the HTML names is fetched or read
}

// Sets the default colour of the text; a colour given inside the HTML still wins.
void QuizHtml::setColour(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

// The height is the one fitHeight has fixed, since the browser's own hint does not follow the
// length of the text.
QSize QuizHtml::sizeHint() const {
    return {QTextBrowser::sizeHint().width(), height()};
}

// About four characters wide, so a layout may make the text narrow and let it wrap.
QSize QuizHtml::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 4, height()};
}

// A new width changes where lines wrap, and with that the height needed.
void QuizHtml::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

// Lays the text out at the current width and fixes the widget's height to the result. Before the
// widget has a width, four fifths of the kit width stand in for it.
void QuizHtml::fitHeight() {
    document()->setTextWidth(viewport()->width() > 0 ? viewport()->width() : kitW() * 0.8);
    // A document 40.2 high is rounded up to 41 and gets 2 spare pixels, so 43. An empty text still
    // takes one line.
    const int tall = qMax(fontMetrics().lineSpacing(), int(std::ceil(document()->size().height())) + 2);
    // setFixedHeight leads back here through resizeEvent; the comparison ends that loop once the
    // height has settled.
    if (tall != height())
        setFixedHeight(tall);
}

// --- Question ---

namespace {

// The texts and sizes of the question's equation and of an answer's, as their labels draw them.
QString questionEquationText(const QString& equation) {
    // The question's equation arrives without marks and is wrapped here: "x^2" becomes "$$x^2$$".
    // An answer's equation is passed on unwrapped.
    return QStringLiteral("$$") + equation + QStringLiteral("$$");
}
// Used both for the prepared key and for the label, so the two ask for the same size. Change it
// here and not at one of the callers.
double questionEquationSize() {
    return kitW() / 22;
}
double answerEquationSize() {
    return kitW() / 26;
}

} // namespace

// Queues the equations of a question and its answers before their labels ask for them. Text, size
// and pixel ratio form the key, so they have to match what questionBody and ChoiceAnswerRow use.
// Missing and empty equations are skipped.
void prepareEquations(const models::question::Question& question, const QWidget* page) {
    const double ratio = page->devicePixelRatioF();
    QList<TexRenderQueue::Key> keys;
    if (const QString equation = question.equation.value_or(QString()); !equation.isEmpty())
        keys.append({questionEquationText(equation), questionEquationSize(), ratio});
    for (const models::Answers& answer : question.answers.value_or(QList<models::Answers>()))
        if (const QString equation = answer.equation.value_or(QString()); !equation.isEmpty())
            keys.append({equation, answerEquationSize(), ratio});
    TexRenderQueue::instance().prepare(keys);
}

// Stacks the picture, the text and the equation. The text widget is added even when the question
// has none; the other two are left out when empty.
QWidget* questionBody(const models::question::Question& question, QWidget* parent) {
    const double w = kitW();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("quizQuestion"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 40));
    const QList<models::media::Media> media = question.media.value_or(QList<models::media::Media>());
    // Just the first medium is considered, and it needs a non-empty url.
    if (!media.isEmpty() && media.first().url && !media.first().url->isEmpty()) {
        auto* picture = new AppImage(*media.first().url, w * 0.85, w / 2, w / 40, nullptr, box);
        picture->setObjectName(QStringLiteral("quizPicture"));
        picture->setAccessibleName(Translation::translate(QStringLiteral("Question picture")));
        // The picture is drawn whole: its box takes the picture's shape within the space given,
        // where the box's own shape would cut its top and bottom off.
        QObject::connect(picture, &AppImage::stateChanged, picture, [picture] {
            // The image is empty until it has loaded, and then the size is left alone. In a 340 by
            // 200 box an 800 by 400 picture becomes 340 by 170. A later state change scales from
            // that size and gives 340 by 170 again.
            const QSize natural = picture->image().size();
            if (!natural.isEmpty())
                picture->setFixedSize(natural.scaled(picture->size(), Qt::KeepAspectRatio));
        });
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    auto* text = new QuizHtml(question.question.value_or(QString()), w / 24, theme::darkGrey, box);
    text->setObjectName(QStringLiteral("quizQuestionText"));
    column->addWidget(text);
    const QString equation = question.equation.value_or(QString());
    if (!equation.isEmpty()) {
        auto* tex =
            new TexLabel(questionEquationText(equation), theme::darkGrey, questionEquationSize(), box);
        tex->setObjectName(QStringLiteral("quizQuestionEquation"));
        column->addWidget(tex, 0, Qt::AlignHCenter);
    }
    return box;
}

// An empty result means there is nothing to say about the answer; describe() relies on that to
// leave the name plain.
QString lookText(AnswerLook look) {
    switch (look) {
    case AnswerLook::Open:
        return {};
    case AnswerLook::Chosen:
        return Translation::translate(QStringLiteral("Your answer"));
    case AnswerLook::Right:
        return Translation::translate(QStringLiteral("Right answer"));
    case AnswerLook::Wrong:
        return Translation::translate(QStringLiteral("Wrong answer"));
    }
    return {};
}

namespace {

// Puts the look into words, since colour alone does not reach a screen reader: a right answer "12"
// is named "12, Right answer" in English.
void describe(QWidget* row, const QString& text, AnswerLook look) {
    const QString state = lookText(look);
    row->setAccessibleName(state.isEmpty() ? text : text + QStringLiteral(", ") + state);
    row->setAccessibleDescription(state);
}

// The two looks with a verdict. Chosen is not among them, so a chosen answer keeps dark text on
// white.
bool coloured(AnswerLook look) {
    return look == AnswerLook::Right || look == AnswerLook::Wrong;
}

} // namespace

// --- Multiple-choice row ---

ChoiceAnswerRow::ChoiceAnswerRow(const models::Answers& answer, AnswerLook look, QWidget* parent)
    : TapFrame(parent)
    , m_look(look) {
    setObjectName(QStringLiteral("quizChoice"));
    const double w = kitW();
    const QColor ink = coloured(look) ? QColor(Qt::white) : theme::darkGrey;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
    column->setSpacing(px(w / 80));
    const QString html = answer.answer.value_or(QString());
    auto* text = new QuizHtml(html, w / 28, ink, this);
    // Presses pass through the text to the row, which would otherwise lose them to the text
    // browser. Links inside an answer therefore do not react to the mouse.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(text);
    const QString equation = answer.equation.value_or(QString());
    if (!equation.isEmpty()) {
        // The answer's TeX as it came, equation marks and all.
        m_equation = new TexLabel(equation, coloured(look) ? QColor(Qt::white) : theme::subtleGrey,
                                  answerEquationSize(), this);
        m_equation->setObjectName(QStringLiteral("quizChoiceEquation"));
        m_equation->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(m_equation, 0, Qt::AlignHCenter);
    }
    // Starts from the text's name, which is already free of markup, and appends the raw TeX:
    // "Area" with "$x$" gives "Area $x$". An answer that is just an equation is named by its TeX
    // alone.
    QString name = text->accessibleName();
    if (!equation.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + equation;
    describe(this, name, look);
    setCursor(look == AnswerLook::Open ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Open and Chosen both stay white; paintEvent tells them apart by the border.
QColor ChoiceAnswerRow::fill() const {
    switch (m_look) {
    case AnswerLook::Right:
        return rightGreen;
    case AnswerLook::Wrong:
        return wrongRed;
    case AnswerLook::Open:
    case AnswerLook::Chosen:
        break;
    }
    return Qt::white;
}

void ChoiceAnswerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = openGrey;
    if (coloured(m_look))
        border = fill();
    else if (m_look == AnswerLook::Chosen)
        border = reviewedBlue;
    painter.setPen(QPen(border, m_look == AnswerLook::Chosen ? 2 : 1));
    painter.setBrush(fill());
    const qreal radius = kitW() / 40;
    // A pen is centred on its path, so the 2 pixel border of a chosen row reaches 1 pixel
    // outwards. The inset of 1 keeps it inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
}

// --- Right-or-wrong row ---

MarkAnswerRow::MarkAnswerRow(const models::Answers& answer, AnswerLook look, QWidget* parent)
    : TapFrame(parent)
    , m_look(look)
    , m_box(px(kitW() / 16)) {
    setObjectName(QStringLiteral("quizMark"));
    const double w = kitW();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 30) + m_box + px(w / 30), px(w / 40), px(w / 30), px(w / 40));
    const QString text = answer.answer.value_or(QString());
    auto* label = new QLabel(text, this);
    // Unlike a choice row, this one shows its answer as plain text, so markup in it would appear
    // as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(theme::font(w / 26, QFont::Bold));
    label->setAccessibleName(text);
    card_parts::setTextColour(label, theme::darkGrey);
    row->addWidget(label, 1);
    // The box is painted, not laid out, so the layout does not know its height; without this
    // minimum a one-line answer could be too low for it.
    setMinimumHeight(m_box + px(w / 20));
    describe(this, text, look);
    setCursor(look == AnswerLook::Open ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Here Chosen has a fill of its own, whereas ChoiceAnswerRow::fill leaves it white.
QColor MarkAnswerRow::boxFill() const {
    switch (m_look) {
    case AnswerLook::Right:
        return rightGreen;
    case AnswerLook::Wrong:
        return wrongRed;
    case AnswerLook::Chosen:
        return reviewedBlue;
    case AnswerLook::Open:
        break;
    }
    return Qt::white;
}

void MarkAnswerRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = kitW();
    const int start = px(w / 30);
    const int x = layoutDirection() == Qt::RightToLeft ? width() - start - m_box : start;
    const QRectF box(x, (height() - m_box) / 2.0, m_box, m_box);
    painter.setPen(QPen(m_look == AnswerLook::Open ? theme::darkGrey : boxFill(), 1.5));
    painter.setBrush(boxFill());
    // The inset is half the 1.5 pen width, which keeps the outline within the box.
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), m_box / 6.0, m_box / 6.0);
    // A chosen answer without a verdict stays a plain blue box, and an open one a white box.
    if (!coloured(m_look))
        return;
    QPen mark(Qt::white, qMax(2.0, m_box / 8.0));
    mark.setCapStyle(Qt::RoundCap);
    painter.setPen(mark);
    // A quarter is taken off each side, so a box of 32 leaves a square of 16 for the mark.
    const QRectF in = box.adjusted(m_box / 4.0, m_box / 4.0, -m_box / 4.0, -m_box / 4.0);
    if (m_look == AnswerLook::Right) {
        // In a square of 16 the tick runs from (0, 8) down to (6.4, 16) and up to (16, 0).
        QPainterPath check;
        check.moveTo(in.left(), in.center().y());
        check.lineTo(in.left() + in.width() * 0.4, in.bottom());
        check.lineTo(in.right(), in.top());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else {
        painter.drawLine(in.topLeft(), in.bottomRight());
        painter.drawLine(in.topRight(), in.bottomLeft());
    }
}

// --- Circles ---

QuestionCircle::QuestionCircle(int number, QColor fill, QColor numberColour, const QString& state, int side,
                               QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_number(numberColour) {
    setObjectName(QStringLiteral("quizCircle"));
    setText(QString::number(number));
    setFixedSize(side, side);
    const QString name = Translation::translate(QStringLiteral("Question")) + u' ' + QString::number(number);
    setAccessibleName(state.isEmpty() ? name : name + QStringLiteral(", ") + state);
    setAccessibleDescription(state);
    setFont(theme::font(side / 2.6, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the circle, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

QSize QuestionCircle::sizeHint() const {
    return size();
}

void QuestionCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white circle would vanish on a white page, so it gets a grey outline; others are outlined
    // in their own fill.
    painter.setPen(QPen(m_fill == QColor(Qt::white) ? openGrey : m_fill, 1));
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    painter.setPen(m_number);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// Lays the questions out six to a row, numbered from 1 in list order. A click asks the controller
// for the question by its id, not by the number shown.
QWidget* questionCircles(const QList<models::QuestionsScore>& questions,
                         const std::function<QColor(const models::QuestionsScore&)>& colour,
                         std::shared_ptr<QuizzeController> quiz, QWidget* parent) {
    const double w = kitW();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("quizCircles"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(px(w / 40));
    constexpr int perRow = 6;
    const int side = px(w / 9.5);
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const models::QuestionsScore& item = questions[i];
        const QColor fill = colour(item);
        const bool white = fill == QColor(Qt::white);
        // The spoken state is read back from the colour, so the callback has to return exactly one
        // of these constants for it to be named. Another colour leaves the state empty.
        QString state;
        if (fill == reviewedBlue)
            state = Translation::translate(QStringLiteral("Under review"));
        else if (fill == rightGreen)
            state = Translation::translate(QStringLiteral("Right answer"));
        else if (fill == wrongRed)
            state = Translation::translate(QStringLiteral("Wrong answer"));
        auto* circle = new QuestionCircle(int(i + 1), fill, white ? theme::darkGrey : QColor(Qt::white),
                                          state, side, box);
        const qint64 id = item.id.value_or(0);
        // The id and the shared pointer are captured by value: the list may be gone by the time of
        // the click, and the controller is kept alive as long as the connection.
        QObject::connect(circle, &QAbstractButton::clicked, box,
                         [quiz, id] { engine::detach(quiz.get(), quiz->showQuestion(id)); });
        // Index 7 goes to row 1, column 1, counted from 0, and shows the number 8.
        grid->addWidget(circle, int(i / perRow), int(i % perRow), Qt::AlignCenter);
    }
    return box;
}

QColor reviewCircleColour(const models::QuestionsScore& item, const models::question::Question& reviewed) {
    // Being under review wins over right and wrong. The value is tested first because two missing
    // ids would compare equal and mark a question without an id as under review.
    const std::optional<qint64> underReview = reviewed.studentAnswer.quizzQuestionId;
    if (underReview && item.id == underReview)
        return reviewedBlue;
    return item.correct.value_or(0) != 0 ? rightGreen : wrongRed;
}

// The student's own answer is judged by the mark stored with it, the others by their own correct
// flag. If answer 7 was given and was wrong while 9 is right, 7 looks Wrong, 9 Right and the rest
// Open. With no answer given, just the right one stands out.
AnswerLook reviewLook(const models::Answers& answer, const models::question::Question& reviewed) {
    const models::StudentAnswer& given = reviewed.studentAnswer;
    if (given.quizzAnswerId && answer.id == given.quizzAnswerId)
        return given.correct.value_or(0) == 1 ? AnswerLook::Right : AnswerLook::Wrong;
    return answer.correct.value_or(0) == 1 ? AnswerLook::Right : AnswerLook::Open;
}

// --- Buttons ---

QVBoxLayout* whitePage(QWidget* page, const QString& title, const CusAppbarOptions& bar) {
    // The page must not have a layout yet, since it gets its one layout here. Callers add their
    // content below the bar through the pointer returned.
    page->setLayoutDirection(kitDirection());
    card_parts::fill(page, Qt::white);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(title, bar, page));
    return layout;
}

// Returns an empty body without a layout, which the caller fills. The room below it is part of the
// scrolled content, so it appears at the end of the scroll.
QWidget* scrolledBody(QWidget* page, QVBoxLayout* pageLayout, const QString& bodyName, int roomBelow) {
    const double w = kitW();
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("quizScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(px(w / 20), px(w / 30), px(w / 20), 0);
    auto* body = new QWidget(content);
    body->setObjectName(bodyName);
    column->addWidget(body);
    if (roomBelow > 0)
        column->addSpacing(roomBelow);
    // Takes up spare height, so a short body stays at the top.
    column->addStretch(1);
    scroll->setWidget(content);
    // The page's controls take the keys; the scroll area itself is no stop of Tab.
    scroll->setFocusPolicy(Qt::NoFocus);
    pageLayout->addWidget(scroll, 1);
    return body;
}

namespace {

// The last press on a page button: which one and when, in the mouse events' own time.
struct LastPress {
    // Compared by address and never dereferenced, so it does no harm if the button has been
    // deleted since.
    const QObject* button = nullptr;
    quint64 at = 0;
    // Tells "no press yet" apart from a press at time 0.
    bool any = false;
};

// One record shared by the buttons that pageButton makes, which is how a press on one can be seen
// from another.
LastPress& lastPress() {
    static LastPress press;
    return press;
}

// Notes the time of a press and lets the event go on to the button, since the filter returns
// false.
class PressClock : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt delivers the second press of a quick pair as a double click, so both types count as
        // presses.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            lastPress() = {watched, static_cast<QMouseEvent*>(event)->timestamp(), true};
        return false;
    }
};

} // namespace

// Tells whether a press follows one on a different page button within the double-click interval.
// With an interval of 400 and another button pressed at 1000, 1250 gives true and 1400 gives
// false.
bool continuesAnotherClick(const QObject* button, quint64 timestamp) {
    const LastPress& last = lastPress();
    // The times are unsigned, so an earlier timestamp has to be turned away before the
    // subtraction, which would wrap round to a huge number.
    if (!last.any || last.button == button || timestamp < last.at)
        return false;
    return timestamp - last.at < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

QAbstractButton* pageButton(const QString& key, bool filled, QWidget* parent) {
    const double w = kitW();
    QAbstractButton* button =
        kitButton(Translation::translate(key), filled ? theme::darkBlue : QColor(Qt::white),
                  filled ? QColor(Qt::white) : theme::darkBlue, theme::darkBlue, kitH() / 16, w / 26,
                  px(w / 30), QFont::Bold, parent);
    button->setAccessibleName(Translation::translate(key));
    // The filter is a child of the button it watches and is deleted with it.
    button->installEventFilter(new PressClock(button));
    return button;
}

QAbstractButton* doneButton(std::shared_ptr<QuizzeController> quiz, QWidget* parent) {
    QAbstractButton* done = pageButton(QStringLiteral("I'm done"), false, parent);
    done->setObjectName(QStringLiteral("quizDone"));
    // The lambda shares ownership of the controller, so it is still there when the button is
    // clicked.
    QObject::connect(done, &QAbstractButton::clicked, done,
                     [quiz] { engine::detach(quiz.get(), quiz->finish()); });
    return done;
}

std::shared_ptr<QuizzeController> registeredQuiz() {
    return engine::registry().find<QuizzeController>();
}

} // namespace quiz_parts
