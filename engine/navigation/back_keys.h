#pragma once

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace engine {

// The keys that go back: Escape, Alt+Left, the platform's Back key, and Backspace while no text
// field has focus. The navigator answers them for the top entry: a dismissible dialog or sheet
// closes; a page clicks its back arrow, so that the keys do exactly what the arrow does; a page
// without one runs its back handler; on any other page they go on to the page.

// Marks `control` as the back arrow of the page it sits on. A hidden or disabled arrow does nothing.
void markBackControl(QAbstractButton* control);
bool isBackControl(const QAbstractButton* control);

// What the back keys do on `page` when it shows no back arrow (the home's exit sheet). The
// handler lives as long as the page.
void setBackHandler(QWidget* page, std::function<void()> handler);

// Whether `event` is a back key while `focus` has the keyboard focus.
bool isBackKey(const QKeyEvent& event, const QWidget* focus);

// The back arrow `page` shows, or null.
QAbstractButton* backControlOf(QWidget* page);
// Runs what the back keys do on `page` (its arrow, else its handler); false when it has neither.
bool goBackOn(QWidget* page);

} // namespace engine
