/*
 * Decides which key presses mean going back and carries that out on a page. Both ways of going
 * back are stored on the widgets themselves: a dynamic property marks the arrow button, and a
 * named child object holds the handler. goBackOn() looks for the arrow first and runs the handler
 * only when it finds no usable arrow.
 */
#include "engine/navigation/back_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace engine {

namespace {

constexpr const char* backControlProperty = "engineBackControl";
constexpr const char* handlerName = "engineBackHandler";

// Kept on the page, so that it goes with it.
class BackHandler : public QObject {
public:
    BackHandler(QWidget* page, std::function<void()> run)
        : QObject(page)
        , run(std::move(run)) {
        setObjectName(QString::fromLatin1(handlerName));
    }
    std::function<void()> run;
};

} // namespace

void markBackControl(QAbstractButton* control) {
    control->setProperty(backControlProperty, true);
}

bool isBackControl(const QAbstractButton* control) {
    return control && control->property(backControlProperty).toBool();
}

void setBackHandler(QWidget* page, std::function<void()> handler) {
    // A page keeps one handler: the old one is deleted at once, and an empty `handler` just
    // removes it.
    for (QObject* old :
         page->findChildren<QObject*>(QString::fromLatin1(handlerName), Qt::FindDirectChildrenOnly))
        delete old;
    if (handler)
        new BackHandler(page, std::move(handler));
}

bool isBackKey(const QKeyEvent& event, const QWidget* focus) {
    // The keypad flag is ignored, so Alt with the keypad's Left counts too, while Shift+Escape
    // does not.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Left:
        return modifiers == Qt::AltModifier;
    case Qt::Key_Backspace:
        // In a text field it deletes what was typed.
        return modifiers == Qt::NoModifier && !(focus && focus->testAttribute(Qt::WA_InputMethodEnabled));
    default:
        return false;
    }
}

QAbstractButton* backControlOf(QWidget* page) {
    if (!page)
        return nullptr;
    // isVisibleTo() looks no further up than the page, so an arrow counts even while the page
    // itself is hidden.
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        if (isBackControl(button) && button->isVisibleTo(page) && button->isEnabled())
            return button;
    return nullptr;
}

bool goBackOn(QWidget* page) {
    if (QAbstractButton* arrow = backControlOf(page)) {
        arrow->click();
        return true;
    }
    if (!page)
        return false;
    // BackHandler has no Q_OBJECT, so it is found by name and dynamic_cast confirms its type.
    const auto* handler = dynamic_cast<const BackHandler*>(
        page->findChild<QObject*>(QString::fromLatin1(handlerName), Qt::FindDirectChildrenOnly));
    if (!handler || !handler->run)
        return false;
    const std::function<void()> run = handler->run; // the handler may replace itself
    run();
    return true;
}

} // namespace engine
