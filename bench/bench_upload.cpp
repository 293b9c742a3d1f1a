// A 200 MB video (a sparse file in a temporary folder) uploaded to vask-sandbox, run as a program of
// its own beside this one, through the client's upload path (UploadWorker, NetworkService::upload,
// VaskNet's streamed multipart body), against a bare QHttpMultiPart upload of the same file with
// the same fields in the same run. Prints both throughputs, their ratio (target within 10 %) and
// how far this process's resident memory rose during the client's uploads (it should stay flat:
// the file is streamed, never read whole).
#include "engine/async/detach.h"

#include "../tests/core/fake_stores.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/upload_worker.h"
#include "constants/app_state.h"
#include "engine/registry/registry.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"
#include "services/network_service/network_service.h"
#include "services/service_locator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 fileBytes = 200LL * 1024 * 1024;
constexpr int rounds = 7;
constexpr qint64 lecture = 401; // the sandbox teacher's "Force vectors"

class Connected final : public ConnectivitySource {
public:
    QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        co_return ConnectivityState::Wifi;
    }
};

// This process's resident set, in KiB.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The highest resident set while it lives, sampled every 20 ms.
class PeakMemory {
public:
    PeakMemory() {
        m_peak = residentKiB();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_peak = std::max(m_peak, residentKiB()); });
        m_timer.start(20);
    }
    qint64 peak() const { return std::max(m_peak, residentKiB()); }

private:
    QTimer m_timer;
    qint64 m_peak = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void waitFor(QNetworkReply* reply) {
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Sandbox {
    QProcess process;
    QString apiBase;
    QString token;
};

// The sandbox on a free port, its uploads in `files`, and the teacher signed in.
bool startSandbox(Sandbox& s, const QString& files) {
    s.process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/vask-sandbox"));
    s.process.setArguments({QStringLiteral("--quiet"), QStringLiteral("--files"), files});
    s.process.start();
    if (!s.process.waitForStarted(10000))
        return false;
    while (s.apiBase.isEmpty() && s.process.waitForReadyRead(30000)) {
        while (s.process.canReadLine()) {
            const QString line = QString::fromUtf8(s.process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("VASK_SANDBOX_API=")))
                s.apiBase = line.mid(17);
        }
    }
    if (s.apiBase.isEmpty())
        return false;
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(s.apiBase + QStringLiteral("login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QJsonObject body{
        {"phone", "66654321"},     {"phone_code", "965"},          {"password", "teacher123"},
        {"saved_password", false}, {"device_number", "VSK-BENCH"}, {"device_token", ""},
        {"platform", "Mac"}};
    std::unique_ptr<QNetworkReply> reply(nam.post(request, QJsonDocument(body).toJson()));
    waitFor(reply.get());
    s.token = QJsonDocument::fromJson(reply->readAll()).object()["data"].toObject()["token"].toString();
    return !s.token.isEmpty();
}

// One upload by the client's worker; seconds.
double throughClient(const QString& path) {
    auto worker = registerOrKeep<UploadWorker>();
    models::UploadFileModel entry;
    entry.funType = QStringLiteral("create");
    entry.id = QStringLiteral("4711");
    entry.classId = lecture;
    entry.nameEn = QStringLiteral("Week 4 recording");
    entry.nameAr = QStringLiteral("تسجيل الأسبوع 4");
    entry.path = path;
    entry.fileNameToSend = QStringLiteral("video");
    entry.canShare = QStringLiteral("0");
    entry.type = QStringLiteral("video");
    entry.size = fileBytes;
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(worker.get(), &UploadWorker::uploaded, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    worker->enqueue(entry);
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        for (const UploadRow& row : worker->rows.value())
            if (!row.failure.isEmpty())
                qFatal("the client's upload failed: %s", qPrintable(row.failure));
    });
    guard.start(50);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    QObject::disconnect(done);
    return seconds;
}

// The same upload with nothing but Qt Network: the same fields and headers, the file as a QFile.
double bare(QNetworkAccessManager& nam, const Sandbox& s, const QString& path) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QList<std::pair<QString, QByteArray>> fields{{"class_id", QByteArray::number(lecture)},
                                                       {"name_en", "Week 4 recording"},
                                                       {"name_ar", "تسجيل الأسبوع 4"},
                                                       {"type", "video"},
                                                       {"can_share", "0"}};
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value);
        form->append(part);
    }
    auto* file = new QFile(path, form);
    if (!file->open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"video\"; filename=\"lecture.mp4\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, "video/mp4");
    part.setBodyDevice(file);
    form->append(part);
    QNetworkRequest request(QUrl(s.apiBase + QStringLiteral("teacher/courses/elements/create")));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer " + s.token.toUtf8());
    request.setRawHeader("locale", "en");
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(nam.post(request, form));
    form->setParent(reply.get());
    waitFor(reply.get());
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!QJsonDocument::fromJson(reply->readAll()).object()["success"].toBool())
        qFatal("the bare upload was refused");
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The console lines stay on (their cost is part of the client) but are not printed.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lecture.mp4"));
    {
        QFile big(path);
        if (!big.open(QIODevice::WriteOnly) || !big.resize(fileBytes))
            qFatal("cannot make the file");
    }
    Sandbox sandbox;
    const QString files = folder.filePath(QStringLiteral("uploads"));
    if (!startSandbox(sandbox, files)) {
        std::fprintf(stderr, "bench_upload: vask-sandbox did not start beside this program\n");
        return 1;
    }

    apiBaseUrl = sandbox.apiBase;
    setLanguageStore(std::make_shared<testing::MemoryKeyValueStore>());
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    auto storage = std::make_shared<LocalStorageService>(std::make_shared<testing::MemoryKeyValueStore>(),
                                                         std::make_shared<testing::MemoryCredentialStore>(),
                                                         locator.get<LogService>());
    storage->saveToDisk(QStringLiteral("token"), sandbox.token);
    locator.registerSingleton<LocalStorageService>(storage);
    engine::registry().put(std::make_shared<ConnectionManagerController>(std::make_shared<Connected>()),
                           true);

    QNetworkAccessManager nam;
    // Warm both up (connections, the network library, first allocations), then alternate, so that
    // a slow spell of the machine weighs on both sides alike.
    throughClient(path);
    bare(nam, sandbox, path);
    std::vector<double> client, plain;
    qint64 before = residentKiB();
    qint64 peak = before;
    qint64 plainPeak = before;
    // Both sides are sampled alike, so the sampling weighs on both.
    for (int round = 0; round < rounds; ++round) {
        {
            PeakMemory memory;
            client.push_back(throughClient(path));
            peak = std::max(peak, memory.peak());
        }
        {
            PeakMemory memory;
            plain.push_back(bare(nam, sandbox, path));
            plainPeak = std::max(plainPeak, memory.peak());
        }
    }
    const double mb = fileBytes / (1024.0 * 1024.0);
    const double clientSeconds = median(client);
    const double plainSeconds = median(plain);
    std::printf("client upload of %.0f MB: %.2f s (%.0f MB/s), median of %d\n", mb, clientSeconds,
                mb / clientSeconds, rounds);
    std::printf("bare QHttpMultiPart upload: %.2f s (%.0f MB/s)\n", plainSeconds, mb / plainSeconds);
    // The sandbox's own reading of the body weighs on both; the best runs show the least noise.
    const double bestClient = *std::min_element(client.begin(), client.end());
    const double bestPlain = *std::min_element(plain.begin(), plain.end());
    std::printf("ratio client / bare: %.3f of the medians, %.3f of the best runs (%.2f s / %.2f s); "
                "target within 10 %%\n",
                clientSeconds / plainSeconds, bestClient / bestPlain, bestClient, bestPlain);
    std::printf("client's peak resident memory during its uploads: %.1f MB above the %.1f MB before "
                "(the file is %.0f MB; the bare uploads: %.1f MB above)\n",
                (peak - before) / 1024.0, before / 1024.0, mb, (plainPeak - before) / 1024.0);
    sandbox.process.terminate();
    sandbox.process.waitForFinished(5000);
    return 0;
}
