/*
 * Builds the dialogs for reply statuses and opens them through the navigator. showStatusDialog()
 * first rules out calls that have nothing to show, then gives the navigator a builder that calls
 * statusDialog(). The dialogs share one build: coloured parts become one label, the label goes
 * into a JoinedActiveClassWidget and that into a CustomDialog, with either an icon or the
 * animation as its header.
 */
#include "widgets/status_dialogs.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "widgets/custom_dialog.h"
#include "widgets/joined_active_class_widget.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>

namespace {

struct Part {
    QString text;
    QColor colour;
};

// One centred bold text whose parts have their own colours; the accessible name is the plain text.
QLabel* statusText(const QList<Part>& parts, double size) {
    QString html;
    QString plain;
    for (const Part& part : parts) {
        // The text is escaped because a message may hold "<" or "&". Both arguments go in with one
        // arg() call, so a "%1" inside the text is not taken for a placeholder.
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(theme::css(part.colour), part.text.toHtmlEscaped());
        plain += part.text;
    }
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    label->setAccessibleName(plain);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(size, QFont::Bold));
    return label;
}

QWidget* animation() {
    auto* view = new SvgView(QString::fromLatin1(statusAnimationAsset), QStringLiteral("Done"));
    view->setFixedSize(50, 50);
    return view;
}

// Callers give an icon path or a header widget, not both; the flag is true just when there is no
// header.
QWidget* dialog(const QString& icon, QWidget* header, QLabel* text) {
    return new CustomDialog(icon, header == nullptr, new JoinedActiveClassWidget(text), header);
}

} // namespace

QWidget* messageDialog(const QString& message) {
    return dialog({}, animation(), statusText({{message, theme::darkGrey}}, kitW() / 16.6));
}

QWidget* statusDialog(int status, const QString& message) {
    const double w = kitW();
    switch (status) {
    case 430:
        return dialog(QStringLiteral("assets/images/term_and_condition.svg"), nullptr,
                      statusText({{QStringLiteral("Go to the administration to complete"), theme::darkGrey},
                                  {QStringLiteral(" payment"), theme::statusGreen}},
                                 w / 14.8));
    case 431:
        return dialog({}, animation(),
                      statusText({{QStringLiteral("You are already "), theme::darkGrey},
                                  {QStringLiteral("joined"), theme::statusGreen},
                                  {QStringLiteral(" this session"), theme::darkGrey}},
                                 w / 14.8));
    case 432:
        return dialog(QStringLiteral("assets/images/error.svg"), nullptr,
                      statusText({{QStringLiteral("You account is "), theme::darkGrey},
                                  {QStringLiteral("blocked"), theme::statusRed},
                                  {QStringLiteral(" Please pay all debts first"), theme::darkGrey}},
                                 w / 16.6));
    default:
        // Null and empty differ here: an empty message that is not null still opens a dialog.
        return message.isNull() ? nullptr : messageDialog(message);
    }
}

bool showStatusDialog(int status, const QString& message) {
    // Must cover the same statuses as the cases in statusDialog(), so that the builder below does
    // not return null. Status 200 with a null message stops here; 431 goes on without one.
    if (status < 430 || status > 432) {
        if (message.isNull())
            return false;
    }
    engine::detach(
        nullptr, engine::navigator().showDialog([status, message] { return statusDialog(status, message); }));
    return true;
}
