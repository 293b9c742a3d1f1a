#pragma once

#include <QString>

#include <functional>

// The places where the status policy of the REST client reaches into parts that are built on top
// of it (dialogs of the UI kit, the home and sign-in controllers). Each is replaceable; the
// defaults only print a console line.

// Shows the dialog of a reply: status 430 (payment), 431 (already joined), 432 (blocked), or any
// other status for the message dialog that a caller asks for, with the reply's "message". The
// dialog's "Done" opens "/home". Called without waiting for the dialog.
using StatusDialogPresenter = std::function<void(int status, const QString& message)>;
void setStatusDialogPresenter(StatusDialogPresenter presenter); // empty: back to the default
void presentStatusDialog(int status, const QString& message);

// Empties the category-section list of the home controller (status 410).
void setHomeSectionsReset(std::function<void()> reset);
void resetHomeSections();

// Starts the registration-code request of the sign-in controller (status 443 after a sign-in by
// one-time code); not awaited.
void setRegisterOtpSend(std::function<void()> send);
void registerOtpSend();
