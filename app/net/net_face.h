#pragma once

// The one face of VaskNet, the only Qt Network code of the program: the exchange the REST client
// speaks, and the table of plain functions the library hands back.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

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

// A picture download under way; owned by the library.
struct NetFetch;

struct FetchedPicture {
    bool ok = false; // false: a transport error, an error status, or longer than maxPictureBytes
    QByteArray contentType;
    QByteArray body;
};

// The longest picture a download reads: far beyond any picture the API links, short of what would
// stall the window when decoded. A longer one fails, and its reading stops there.
inline constexpr qint64 maxPictureBytes = 10 * 1024 * 1024;

// The platform's view of the connection.
enum class NetMedium { Disconnected, Wifi, Cellular, Ethernet, Bluetooth, Other };

// What the VaskNet library hands back: the only Qt Network code of the program, kept out of App so
// that Qt Network and its dependencies load after the first frame. Plain functions only: no QObject
// of App's crosses into the library.
struct NetFunctions {
    // Bumped whenever this layout or a type it uses changes: App refuses a library built from other
    // sources.
    int abi;

    // One attempt, no retry. Never throws for a failed exchange: a failure comes back as a value.
    // Once the program is quitting, an exchange in flight ends as a failure and a new one fails at once.
    QCoro::Task<HttpExchange> (*exchange)(HttpRequest request);

    // A GET of a picture (30 s transfer limit, no redirect to a less safe scheme). `done` runs once,
    // on a later turn of the event loop, unless the fetch is cancelled first; the handle is gone
    // after either. Once the program is quitting `done` never runs, and the handle stays until it is
    // cancelled.
    NetFetch* (*fetchPicture)(const QUrl& url, std::function<void(FetchedPicture)> done);
    void (*cancelFetch)(NetFetch* fetch);

    // Loads the platform's connectivity backend once; without one the medium reads as Other.
    void (*loadConnectivity)();
    NetMedium (*connectivity)();
    // `changed` runs on every change of reachability or medium (nothing without a backend).
    void (*watchConnectivity)(std::function<void()> changed);

    // "localhost" in any case, or a loopback address.
    bool (*isLoopbackHost)(const QString& host);
};

inline constexpr int NetAbi = 3;
inline constexpr auto NetSymbol = "vaskNet";
using NetEntryPoint = const NetFunctions* (*)();

// App's side (services/net_library.cpp). The VaskNet library's functions, loaded from App's own
// folder on first use (null, with one console line, when it cannot be loaded); later calls give the
// same answer without trying again.
const NetFunctions* netLibrary();

// Loads the library from `folder` instead, and netLibrary() answers with the outcome from then on.
// For tests: a folder without the library gives the program's failure path.
const NetFunctions* loadNetLibraryFrom(const QString& folder);
