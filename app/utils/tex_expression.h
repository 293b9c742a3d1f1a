#pragma once

#include "utils/math_expression.h"

#include <QList>
#include <QString>

// The edits the math keyboard makes on the TeX text of a MathExpression. The text is read as a
// tree: atoms (a character, a command such as "\alpha", a stray brace) and templates (a command,
// "^", "_" or nothing, followed by its slots "{…}", and "[…]" for a root's index). The cursor only
// stops between the nodes of a sequence, at a slot's start and at its end, so it never lands
// inside a command or between a command and its braces. Any text is taken, whatever its origin:
// an unbalanced one still edits, it is only not readable.
namespace tex_expression {

// The places the cursor may stop at, in increasing order (always 0 and the text's length).
QList<int> cursorStops(const QString& tex);

// The nearest stop to `cursor` (the earlier one of two as near).
int snappedCursor(const QString& tex, int cursor);

// `snippet` put in at the cursor. A snippet with slots ("\frac{}{}") leaves the cursor in its
// first slot; any other leaves it after the snippet. A command is kept apart from a letter that
// follows it ("\alpha x"), so the TeX means what the keys said.
MathExpression inserted(const MathExpression& expression, const QString& snippet);

// The cursor one stop to the left or right: over a whole command, into and out of slots.
MathExpression movedLeft(const MathExpression& expression);
MathExpression movedRight(const MathExpression& expression);

// What Backspace does: the node before the cursor goes as a whole (a command, a character); a
// template goes only when all of its slots are empty, otherwise the cursor steps into its last
// slot; at a slot's start the cursor steps to the previous slot or out of the template, which
// goes when it is empty.
MathExpression backspaced(const MathExpression& expression);

// What typing does with TeX's own characters. A backslash starts a command's name (kept apart from a
// letter after the cursor); the name's letters go in as they are (`typedAsIs`), cursor after them.
MathExpression startedCommand(const MathExpression& expression);
MathExpression typedAsIs(const MathExpression& expression, const QString& characters);
// A "{" opens a group with the cursor in it, or does nothing at a slot's start, whose brace is
// there already (a power, a fraction).
MathExpression openedGroup(const MathExpression& expression);
// A "}" or "]" steps over the same closer at the cursor, or does nothing: a closer elsewhere would
// end its slot early.
MathExpression closedOver(const MathExpression& expression, QChar closer);

// The state the sheet starts from for an equation field's text: that text, cursor at its end.
MathExpression fromText(const QString& tex);

// Whether the TeX reads as a finished expression: braces closed, no empty slot, no script or
// command without its arguments, no operator left without an operand. An empty text reads (as
// the placeholder box).
bool isReadable(const QString& tex);

} // namespace tex_expression
