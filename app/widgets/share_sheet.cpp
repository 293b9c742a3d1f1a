/*
 * Offers one of two pairs of buttons, chosen in the constructor by whether the request carries a
 * file. The handlers take what they need from the request, close the sheet and then act, apart
 * from the clipboard copy, which comes before the closing. Saving asks savePathAsker() for a
 * target; opening has to pass isOpenablePdf(). For both, the request's handedOn callback runs only
 * after success, so a cancelled dialog or a failed write leaves it uncalled.
 */
#include "widgets/share_sheet.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

void handOn(const engine::ShareRequest& request) {
    if (request.handedOn)
        request.handedOn();
}

// Writes a copy of the request's file where the user says; true when it was written.
bool saveCopy(const engine::ShareRequest& request, QWidget* parent) {
    const auto& ask = savePathAsker();
    // An empty asker ends like a cancelled dialog: both give an empty target and no message.
    QString target = ask ? ask(parent, ShareSheet::suggestedSavePath(request.file->name)) : QString();
    if (target.isEmpty())
        return false; // cancelled
    // A name typed without an extension gets one: "lesson" becomes "lesson.pdf", while
    // "lesson.txt" stays.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".pdf");
    QFile source(request.file->path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed copy
    // leaves a file already at the target as it was.
    QSaveFile copy(target);
    // The chain stops at its first failure. A short write counts as one, so commit() runs only
    // after the whole file went in.
    const bool written = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) &&
                         copy.write(source.readAll()) == source.size() && copy.commit();
    if (!written) {
        engine::showSnackBar(Translation::translate(QStringLiteral("The file could not be saved")));
        return false;
    }
    engine::showSnackBar(Translation::translate(QStringLiteral("The file was saved")), false);
    return true;
}

bool openFile(const engine::ShareRequest& request) {
    const QString path = request.file->path;
    // The check comes first, so a path it refuses never reaches the desktop. What is handed over
    // is the resolved path, not a link that leads to it.
    if (!ShareSheet::isOpenablePdf(path) ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()))) {
        engine::showSnackBar(Translation::translate(QStringLiteral("The file could not be opened")));
        return false;
    }
    return true;
}

} // namespace

ShareSheet::ShareSheet(engine::ShareRequest request, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request)) {
    const double w = kitW();
    QVBoxLayout* layout =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Share")), w / 22, w / 20);

    if (m_request.file) {
        const ConfirmButtons buttons =
            addConfirmButtons(layout, Translation::translate(QStringLiteral("Save a copy")), theme::darkBlue,
                              Translation::translate(QStringLiteral("Open")), theme::darkBlue);
        m_save = buttons.confirm;
        m_open = buttons.dismiss;
        connect(m_save, &QAbstractButton::clicked, this, [this] {
            // The sheet goes before the dialog opens; what follows needs none of it.
            const engine::ShareRequest request = m_request;
            // Taken while the sheet still belongs to its window; as a QPointer it gives the dialog
            // a null parent if the window has gone by then.
            const QPointer<QWidget> window = this->window();
            closeSheet(this);
            if (saveCopy(request, window))
                handOn(request);
        });
        connect(m_open, &QAbstractButton::clicked, this, [this] {
            const engine::ShareRequest request = m_request;
            closeSheet(this);
            if (openFile(request))
                handOn(request);
        });
        return;
    }

    const ConfirmButtons buttons =
        addConfirmButtons(layout, Translation::translate(QStringLiteral("Copy link")), theme::darkBlue,
                          Translation::translate(QStringLiteral("Send by e-mail")), theme::darkBlue);
    m_copy = buttons.confirm;
    m_mail = buttons.dismiss;

    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        if (auto* clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_request.text);
        closeSheet(this);
        engine::showToast(Translation::translate(QStringLiteral("Copied")));
    });
    connect(m_mail, &QAbstractButton::clicked, this, [this] {
        // Built before the sheet closes, because it reads the sheet's own request.
        const QUrl mail = mailUrl(m_request.subject, m_request.text);
        closeSheet(this);
        QDesktopServices::openUrl(mail);
    });
}

// For the body "a&b=1" the query holds "body=a%26b%3D1", so the mail program sees one value and
// not a second parameter.
QUrl ShareSheet::mailUrl(const QString& subject, const QString& body) {
    // Encoded whole before they go in: a link's own "%", "&" and "=" must reach the mail as typed.
    const auto encoded = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), encoded(subject));
    query.addQueryItem(QStringLiteral("body"), encoded(body));
    QUrl url(QStringLiteral("mailto:"));
    url.setQuery(query);
    return url;
}

bool ShareSheet::isOpenablePdf(const QString& path) {
    const QString cache =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).canonicalPath();
    // Links resolved: one inside the folder that points out of it is out.
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    // A file that does not exist has an empty real path and is refused. The added slash ends the
    // prefix at a folder name: with the cache at "/c/app", "/c/app/a.pdf" passes and
    // "/c/app-old/a.pdf" does not.
    if (cache.isEmpty() || real.isEmpty() || !real.startsWith(cache + u'/') || !QFileInfo(real).isFile())
        return false;
    QFile content(real);
    // The same test as the download's: a PDF begins so.
    return content.open(QIODevice::ReadOnly) && content.read(5) == QByteArrayLiteral("%PDF-");
}

QString ShareSheet::suggestedSavePath(const QString& name) {
    QString safe;
    // "a/b" becomes "a_b", so a name cannot lead into another folder.
    for (const QChar c : name)
        safe += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? u'_' : c;
    safe = safe.trimmed();
    // An empty name becomes "note" and ".pdf" becomes "note.pdf", so the suggestion is neither
    // blank nor a hidden file.
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe.prepend(QStringLiteral("note"));
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + safe;
}

void showShareSheet(const engine::ShareRequest& request) {
    // The request is copied into the builder, which may run after the caller's reference has gone.
    engine::detach(nullptr,
                   engine::navigator().showBottomSheet([request] { return new ShareSheet(request); }));
}

std::function<QString(QWidget* parent, const QString& suggested)>& savePathAsker() {
    // One object for the whole program, returned by reference, so an assignment through it
    // replaces the dialog for later saves.
    static std::function<QString(QWidget*, const QString&)> ask = [](QWidget* parent,
                                                                     const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, Translation::translate(QStringLiteral("Save a copy")),
                                            suggested, QStringLiteral("PDF (*.pdf)"));
    };
    return ask;
}
