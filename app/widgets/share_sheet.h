#pragma once

#include "engine/share/share.h"

#include <QUrl>
#include <QWidget>

class QAbstractButton;

// The application's share sheet (this platform has none): "Copy link" puts the text on the
// clipboard, "Send by e-mail" opens a new mail with the subject and the text as its body. The
// sheet sits at the bottom of the window, whatever anchor the request carries.
class ShareSheet : public QWidget {
    Q_OBJECT
public:
    explicit ShareSheet(engine::ShareRequest request, QWidget* parent = nullptr);

    QAbstractButton* copyButton() const { return m_copy; }
    QAbstractButton* mailButton() const { return m_mail; }

    // The "mailto:" address of a new mail with `subject` and `body`.
    static QUrl mailUrl(const QString& subject, const QString& body);

private:
    engine::ShareRequest m_request;
    QAbstractButton* m_copy;
    QAbstractButton* m_mail;
};

// Opens the share sheet for `request` as a bottom sheet: the share backend the wiring installs.
void showShareSheet(const engine::ShareRequest& request);
