#include "engine/host/shared_gl_context.h"

#include <QDebug>
#include <QGuiApplication>

#if QT_CONFIG(opengl)
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

// The setter behind QOpenGLContext::globalShareContext(): exported by Qt GUI without a header, and
// the one Qt WebEngine itself uses for this job.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE
#endif

namespace engine {

#if QT_CONFIG(opengl)
namespace {

// Ours until the application ends. Not a child of the application: it has to go while the platform's
// windowing still exists, which a post routine's time is and the application's children's is not.
QOpenGLContext* shareContext = nullptr;

void dropShareContext() {
    if (QOpenGLContext::globalShareContext() == shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete shareContext;
    shareContext = nullptr;
}

QtMessageHandler previousHandler = nullptr;

void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts must be set before")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// What `context` draws with; none when it is not valid or cannot be made current.
std::optional<OpenGLDriver> driverOf(QOpenGLContext& context) {
    if (!context.isValid())
        return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return std::nullopt;
    QOpenGLFunctions* gl = context.functions();
    const auto text = [gl](GLenum name) {
        return QString::fromLatin1(reinterpret_cast<const char*>(gl->glGetString(name)));
    };
    OpenGLDriver driver{text(GL_VENDOR), text(GL_RENDERER)};
    context.doneCurrent();
    return driver;
}

void chooseSoftwareQuickWhereNeeded(QOpenGLContext& context) {
    // The user's own choice stands.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        return;
    const std::optional<OpenGLDriver> driver = driverOf(context);
    if (!drawsInSoftware(driver))
        return;
    qputenv("QT_QUICK_BACKEND", "software");
    qInfo().noquote() << QStringLiteral("web views draw in software: %1")
                             .arg(driver ? driver->renderer : QStringLiteral("no OpenGL"));
}

} // namespace
#endif

bool drawsInSoftware(const std::optional<OpenGLDriver>& driver) {
    if (!driver || driver->renderer.trimmed().isEmpty())
        return true;
    // Windows' own OpenGL 1.1, below what Qt Quick needs.
    return driver->renderer.contains(QLatin1String("GDI Generic"), Qt::CaseInsensitive);
}

void shareOpenGLContexts() {
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    shareContext = new QOpenGLContext;
    shareContext->setFormat(QSurfaceFormat::defaultFormat());
    // Fails where the platform has no OpenGL (offscreen without an X display). Set all the same, as
    // Qt does: WebEngine then finds it, says that it has no OpenGL and draws in software.
    shareContext->create();
    chooseSoftwareQuickWhereNeeded(*shareContext);
    qt_gl_set_global_share_context(shareContext);
    qAddPostRoutine(dropShareContext);
    // Read by QOpenGLWidget and QQuickWidget (inside WebEngine's view): with it they keep their
    // resources when moved to another window, as everything shares the context above. Qt warns that
    // it must be set before the application; what that guards, the context made at the application's
    // construction, is made above instead, so that one line is not passed on.
    previousHandler = qInstallMessageHandler(dropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previousHandler);
#endif
}

} // namespace engine
