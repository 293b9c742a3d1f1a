// Rules the compiler does not check: the layers' includes, the change counter controllers no longer
// keep, and awaits that GCC 12 miscompiles.
#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString sourceDir = QStringLiteral(VASK_SOURCE_DIR);

struct SourceFile {
    QString path; // relative to the source folder
    QString text; // comments and string literals blanked, lines kept
};

// Blanks comments and the insides of string and character literals, so that a rule never matches
// prose; line breaks are kept, so that line numbers stay right.
QString codeOnly(const QString& text) {
    QString out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            else if (c == u'"')
                state = String;
            else if (c == u'\'' && !(i > 0 && out[i - 1].isDigit())) // not a digit separator
                state = Char;
            continue;
        case Line:
            if (c == u'\n')
                state = Code;
            else
                out[i] = u' ';
            continue;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                state = Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            continue;
        case String:
        case Char:
            if (c == u'\\') {
                out[i] = u' ';
                if (i + 1 < out.size() && out[i + 1] != u'\n')
                    out[++i] = u' ';
            } else if ((state == String && c == u'"') || (state == Char && c == u'\'')) {
                state = Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            continue;
        }
    }
    return out;
}

QList<SourceFile> sources(const QStringList& folders) {
    QList<SourceFile> out;
    for (const QString& folder : folders) {
        QDirIterator it(sourceDir + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            out.append({path.mid(sourceDir.size() + 1), codeOnly(QString::fromUtf8(file.readAll()))});
        }
    }
    return out;
}

int lineOf(const QString& text, qsizetype offset) {
    return int(text.left(offset).count(u'\n')) + 1;
}

// The quoted includes of `text`, with their line numbers. Blanked strings hide the include's name, so
// the raw text is read for these lines.
QList<std::pair<int, QString>> includesOf(const QString& path) {
    QFile file(sourceDir + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(file.readAll());
    QList<std::pair<int, QString>> out;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.append({lineOf(text, m.capturedStart()), m.captured(1)});
    }
    return out;
}

// The folder of app/ that an include of app/ code names: "pages", "widgets", "models", …, "root" for
// the files at the top of app/; an include relative to its own file resolves against that file's folder.
QString appAreaOf(const QString& includer, const QString& include) {
    QString resolved = include;
    const QString own = includer.section(u'/', 0, -2);
    if (QFile::exists(sourceDir + u'/' + own + u'/' + include))
        resolved = QDir::cleanPath(own + u'/' + include).mid(QStringLiteral("app/").size());
    if (resolved.startsWith(QLatin1String("engine/")))
        return QStringLiteral("engine");
    if (!resolved.contains(u'/'))
        return QFile::exists(sourceDir + QStringLiteral("/app/") + resolved) ? QStringLiteral("root")
                                                                             : QString();
    return resolved.section(u'/', 0, 0);
}

// The area of app/ that a file of app/ lies in ("services", "Controller", …, "root").
QString areaOfFile(const QString& path) {
    return path.count(u'/') > 1 ? path.section(u'/', 1, 1) : QStringLiteral("root");
}

// Where `type` is built (a variable, a temporary, new, make_shared, make_unique) outside the area of
// app/ that declares it.
QStringList constructionsOutsideItsArea(const QList<SourceFile>& files, const QString& type) {
    const QString t = QRegularExpression::escape(type);
    const QRegularExpression declared(QStringLiteral("\\b(?:class|struct)\\s+%1\\s*[:{]").arg(t));
    const QRegularExpression built(
        QStringLiteral("\\b%1\\s+[A-Za-z_]\\w*\\s*[;({=]|(?<!class )(?<!struct )(?<!::)\\b%1\\s*[({]|"
                       "\\bnew\\s+%1\\b|\\bmake_(?:shared|unique)\\s*<\\s*%1\\s*>")
            .arg(t));
    QString home;
    for (const SourceFile& file : files)
        if (file.text.contains(declared))
            home = areaOfFile(file.path);
    QStringList found;
    if (home.isEmpty())
        return {QStringLiteral("%1 is declared nowhere").arg(type)};
    for (const SourceFile& file : files) {
        if (areaOfFile(file.path) == home)
            continue;
        for (auto it = built.globalMatch(file.text); it.hasNext();) {
            const auto m = it.next();
            found << QStringLiteral("%1:%2: %3 (only %4/ builds a %5)")
                         .arg(file.path)
                         .arg(lineOf(file.text, m.capturedStart()))
                         .arg(m.captured(0).simplified(), home, type);
        }
    }
    return found;
}

// Where a function `name` without arguments is declared or called (`name()`, `x->name()`, `emit name()`).
QStringList callsOf(const QList<SourceFile>& files, const QString& name) {
    const QRegularExpression call(
        QStringLiteral("\\b%1\\s*\\(\\s*\\)").arg(QRegularExpression::escape(name)));
    QStringList found;
    for (const SourceFile& file : files)
        for (auto it = call.globalMatch(file.text); it.hasNext();)
            found << QStringLiteral("%1:%2: %3()")
                         .arg(file.path)
                         .arg(lineOf(file.text, it.next().capturedStart()))
                         .arg(name);
    return found;
}

// Where a controller is registered: `registerOrKeep<T>()`, `lazyPut<T>(…)`, or the registry's `put`.
QStringList registrationsOf(const QList<SourceFile>& files) {
    static const QRegularExpression registration(
        QStringLiteral("\\bregisterOrKeep\\s*<|\\blazyPut\\s*<|"
                       "\\bregistry\\s*(?:\\(\\s*\\))?\\s*(?:\\.|->)\\s*put\\s*[<(]"));
    QStringList found;
    for (const SourceFile& file : files)
        for (auto it = registration.globalMatch(file.text); it.hasNext();) {
            const auto m = it.next();
            found << QStringLiteral("%1:%2: %3 (a route's binding or the start registers controllers)")
                         .arg(file.path)
                         .arg(lineOf(file.text, m.capturedStart()))
                         .arg(m.captured(0).simplified());
        }
    return found;
}

// Where a handler catches what a request can throw (`catch (const std::exception&)`, the REST
// client's exceptions, or anything at all).
QStringList transportCatchesOf(const QList<SourceFile>& files) {
    static const QRegularExpression caught(QStringLiteral(
        "\\bcatch\\s*\\(\\s*(?:\\.\\.\\.|(?:const\\s+)?(?:std::exception|std::runtime_error|ApiException|"
        "FetchDataException|TimeOutException|BadRequestException|UnauthorisedException|"
        "TransportException|ReplyFormatException)\\b[^)]*)\\)"));
    QStringList found;
    for (const SourceFile& file : files)
        for (auto it = caught.globalMatch(file.text); it.hasNext();) {
            const auto m = it.next();
            found << QStringLiteral("%1:%2: %3")
                         .arg(file.path)
                         .arg(lineOf(file.text, m.capturedStart()))
                         .arg(m.captured(0).simplified());
        }
    return found;
}

// Each finding on a line of its own (a failure message alone would be cut short).
void report(const QStringList& found) {
    for (const QString& line : found)
        qWarning().noquote() << line;
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 places break the rule").arg(found.size())));
}

} // namespace

class TestSourceRules : public QObject {
    Q_OBJECT

private slots:
    // GCC 12 may destroy the temporary task of `co_await f()` twice, which frees the frame of a
    // coroutine that is still suspended (a crash after the first real suspension). The task is named
    // first: `auto t = f(); co_await t;`.
    void awaitsNameTheirTask() {
        static const QRegularExpression await(QStringLiteral(
            "\\bco_await\\s+([A-Za-z_][\\w:]*(?:\\s*(?:\\.|->)\\s*[A-Za-z_]\\w*)*)\\s*([(<{]?)"));
        QStringList found;
        for (const SourceFile& file : sources({"engine", "app", "runner", "tools", "tests", "bench", "fuzz"}))
            for (auto it = await.globalMatch(file.text); it.hasNext();) {
                const auto m = it.next();
                if (!m.captured(2).isEmpty())
                    found << QStringLiteral("%1:%2: co_await %3%4…")
                                 .arg(file.path)
                                 .arg(lineOf(file.text, m.capturedStart()))
                                 .arg(m.captured(1), m.captured(2));
            }
        report(found);
    }

    // The same compiler also frees the frame when the await sits in a condition and its task is a
    // temporary or a parameter (`if (!co_await wipe)`): the result is taken first, then tested.
    void awaitsStandOutsideConditions() {
        static const QRegularExpression await(
            QStringLiteral("\\b(?:if|while|switch|for)\\s*\\([^;{}]*\\bco_await\\b"));
        QStringList found;
        for (const SourceFile& file : sources({"engine", "app", "runner", "tools", "tests", "bench", "fuzz"}))
            for (auto it = await.globalMatch(file.text); it.hasNext();) {
                const auto m = it.next();
                found << QStringLiteral("%1:%2: %3")
                             .arg(file.path)
                             .arg(lineOf(file.text, m.capturedStart()))
                             .arg(m.captured(0).simplified());
            }
        report(found);
    }

    // Each layer includes only what lies below it.
    void layersIncludeOnlyWhatLiesBelow_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("forbidden"); // areas of app/ (or "engine"'s "app")
        const QStringList views{"pages", "widgets", "media"};
        QTest::newRow("engine knows nothing of the app") << "engine" << QStringList{"app"};
        // Only services/ build the REST client; a controller sends through its one RequestSender.
        QTest::newRow("only services construct the REST client")
            << "app" << QStringList{"constructs NetworkService"};
        QTest::newRow("models") << "app/models" << QStringList{"pages",    "widgets", "media",   "Controller",
                                                               "services", "router",  "binding", "constants",
                                                               "utils",    "Enums",   "net",     "root"};
        QTest::newRow("services") << "app/services" << views;
        QTest::newRow("controllers") << "app/Controller" << views;
        QTest::newRow("widgets") << "app/widgets" << QStringList{"pages"};
        // A view calls an operation and draws its result: the request, and its failure, stay below.
        QTest::newRow("pages send nothing themselves")
            << "app/pages" << QStringList{"services", "catches transport errors"};
        QTest::newRow("widgets send nothing themselves")
            << "app/widgets" << QStringList{"services", "catches transport errors"};
        QTest::newRow("constants use no helper") << "app/constants" << QStringList{"utils"};
        QTest::newRow("services reach no controller") << "app/services" << QStringList{"Controller"};
        QTest::newRow("utils serve every layer")
            << "app/utils" << QStringList{"pages", "widgets", "services", "root"};
        // VaskNet, VaskMedia, VaskPdf and VaskChart are loaded at run time: App sees each through its
        // one face header, and they build on nothing of App but that face and the pure helpers.
        QTest::newRow("the loaded libraries show one face each") << "app" << QStringList{"faces only"};
        const QStringList appAreas{"pages",  "widgets", "services",  "Controller", "models",
                                   "router", "binding", "constants", "Enums",      "root"};
        const QStringList libraries{"chart", "media", "net", "pdf"};
        for (const QString& library : libraries) {
            QStringList forbidden = appAreas + libraries;
            forbidden.removeOne(library);
            QTest::newRow(qPrintable(QStringLiteral("%1 builds on its face only").arg(library)))
                << QStringLiteral("app/%1").arg(library) << forbidden;
        }
        // Pages follow a controller's QProperty fields; a coarse "something changed" counter hides
        // which field a page draws from.
        QTest::newRow("controllers keep no change counter")
            << "app/Controller" << QStringList{"calls update()", "calls updates()", "calls updated()"};
        QTest::newRow("the base controller keeps no change counter")
            << "engine/registry" << QStringList{"calls update()", "calls updates()", "calls updated()"};
        // Views find their controllers; the binding of the route that opens them, or the start, registers
        // them.
        QTest::newRow("pages register no controller") << "app/pages" << QStringList{"registers a controller"};
        QTest::newRow("widgets register no controller")
            << "app/widgets" << QStringList{"registers a controller"};
    }
    void layersIncludeOnlyWhatLiesBelow() {
        QFETCH(QString, folder);
        QFETCH(QStringList, forbidden);
        QStringList found;
        const QList<SourceFile> files = sources({folder});
        for (const QString& entry : forbidden)
            if (entry.startsWith(QLatin1String("constructs ")))
                found << constructionsOutsideItsArea(files, entry.mid(QStringLiteral("constructs ").size()));
            else if (entry == QLatin1String("catches transport errors"))
                found << transportCatchesOf(files);
            else if (entry.startsWith(QLatin1String("calls ")))
                found << callsOf(files, entry.mid(QStringLiteral("calls ").size()).chopped(2));
            else if (entry == QLatin1String("registers a controller"))
                found << registrationsOf(files);
        for (const SourceFile& file : files)
            for (const auto& [line, include] : includesOf(file.path)) {
                if (include.endsWith(QLatin1String(".moc")))
                    continue;
                const QString area = appAreaOf(file.path, include);
                const bool wrongFace = forbidden.contains(QStringLiteral("faces only")) &&
                                       QStringList{"chart", "media", "net", "pdf"}.contains(area) &&
                                       areaOfFile(file.path) != area &&
                                       include != QStringLiteral("%1/%1_face.h").arg(area);
                const bool wrong = folder == QLatin1String("engine")
                                       ? !include.startsWith(QLatin1String("engine/"))
                                       : forbidden.contains(area) || wrongFace;
                if (wrong)
                    found << QStringLiteral("%1:%2: #include \"%3\"").arg(file.path).arg(line).arg(include);
            }
        report(found);
    }
};

QTEST_GUILESS_MAIN(TestSourceRules)
#include "tst_source_rules.moc"
