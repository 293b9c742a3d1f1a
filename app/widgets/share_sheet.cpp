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
#include <QGuiApplication>
#include <QUrlQuery>
#include <QVBoxLayout>

ShareSheet::ShareSheet(engine::ShareRequest request, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request)) {
    const double w = kitW();
    QVBoxLayout* layout =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Share")), w / 22, w / 20);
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
        const QUrl mail = mailUrl(m_request.subject, m_request.text);
        closeSheet(this);
        QDesktopServices::openUrl(mail);
    });
}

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

void showShareSheet(const engine::ShareRequest& request) {
    engine::detach(nullptr,
                   engine::navigator().showBottomSheet([request] { return new ShareSheet(request); }));
}
