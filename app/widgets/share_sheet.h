#pragma once

#include "engine/share/share.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The application's share sheet (this platform has none). For a link: "Copy link" puts the text on
// the clipboard, "Send by e-mail" opens a new mail with the subject and the text as its body. For a
// file: "Save a copy" writes it where the system's save dialog says, "Open" hands it to the
// desktop's default application. The sheet sits at the bottom of the window, whatever anchor the
// request carries.
class ShareSheet : public QWidget {
    Q_OBJECT
public:
    explicit ShareSheet(engine::ShareRequest request, QWidget* parent = nullptr);

    // A link's buttons; null for a file.
    QAbstractButton* copyButton() const { return m_copy; }
    QAbstractButton* mailButton() const { return m_mail; }
    // A file's buttons; null for a link.
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* openButton() const { return m_open; }

    // The "mailto:" address of a new mail with `subject` and `body`.
    static QUrl mailUrl(const QString& subject, const QString& body);
    // Whether `path` may go to the desktop's default application: a file inside the application's
    // cache folder whose content starts as a PDF does. What the desktop maps to other files could
    // run anything.
    static bool isOpenablePdf(const QString& path);
    // The documents folder and `name`, its path separators and control characters replaced.
    static QString suggestedSavePath(const QString& name);

private:
    engine::ShareRequest m_request;
    QAbstractButton* m_copy = nullptr;
    QAbstractButton* m_mail = nullptr;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_open = nullptr;
};

// Opens the share sheet for `request` as a bottom sheet: the share backend the wiring installs.
void showShareSheet(const engine::ShareRequest& request);

// Asks where a copy of a PDF goes, suggesting `suggested`: the system's save dialog by default; an
// empty path when it was cancelled. Tests put their own answer here.
std::function<QString(QWidget* parent, const QString& suggested)>& savePathAsker();
