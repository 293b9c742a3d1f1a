#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// One exchange with a server as the REST client hands it to the network library (VaskNet) and gets
// it back. Plain values only: they cross from App into the library and back.

using HeaderSet = QList<std::pair<QByteArray, QByteArray>>;

// A file sent as one part of a multipart body, streamed from disk.
struct FilePart {
    QString path;
    QString fileName;    // the part's file name; the file's own name when empty
    QString contentType; // guessed from the file name when empty
};
Q_DECLARE_METATYPE(FilePart)

// A multipart body: text fields and file parts, in the order they were added.
class MultipartForm {
public:
    struct Part {
        QString key;
        QString text;
        std::optional<FilePart> file;
    };

    void addField(const QString& key, const QString& value) { m_parts.append({key, value, std::nullopt}); }
    void addFile(const QString& key, const FilePart& file) { m_parts.append({key, {}, file}); }
    const QList<Part>& parts() const { return m_parts; }

private:
    QList<Part> m_parts;
};

// Zero is no limit.
struct HttpLimits {
    std::chrono::milliseconds total{0};     // the whole attempt
    std::chrono::milliseconds firstByte{0}; // until the first byte goes or comes
    std::chrono::milliseconds idle{0};      // between bytes after that
};

enum class RedirectMode {
    Follow,     // the transport's default
    SameOrigin, // a request that carries a secret header
    Manual,     // a redirect comes back as the reply
};

struct HttpRequest {
    QByteArray method; // "GET" or "POST"
    QUrl url;
    HeaderSet headers;
    QByteArray body;
    // When set, the body: its "Content-Type" header gets the form's boundary.
    std::optional<MultipartForm> multipart;
    HttpLimits limits;
    RedirectMode redirects = RedirectMode::Follow;
    // "<sent> Bytes of <total> Bytes - <percent> % uploaded" on the console while the body goes out.
    bool logUploadProgress = false;
    // Called with the bytes of the body sent so far and its size while it goes out.
    std::function<void(qint64 sent, qint64 total)> uploadProgress;
    // A file part goes out once: once some of its bytes were read, the network library does not
    // send the request again on a new connection (it fails instead).
};

// Socket and TimeOut may be tried again; TooLarge (a reply body longer than maxReplyBytes) and Other
// are final (TLS refused, redirect refused, a file of the form that cannot be read, the network
// library missing, the program quitting).
enum class HttpFailure { None, Socket, TimeOut, TooLarge, Other };

struct HttpExchange {
    HttpFailure failure = HttpFailure::None;
    int status = 0; // of a completed exchange, an error status too
    QByteArray body;
    int error = 0; // the QNetworkReply::NetworkError
    QString errorText;
};

// The longest reply body the REST client reads; no reply of the API comes near it (pictures are
// downloaded apart). A longer reply fails as HttpFailure::TooLarge, and its reading stops there.
inline constexpr qint64 maxReplyBytes = 16 * 1024 * 1024;

// QNetworkReply's codes that App itself reports.
inline constexpr int unknownNetworkError = 99;
inline constexpr int contentNotFoundError = 203;
// A body that could not be sent again after its connection closed.
inline constexpr int contentReSendError = 205;
