#include "engine/host/shared_gl_context.h"

#include <QGuiApplication>

#if QT_CONFIG(opengl)
#include <QOpenGLContext>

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

} // namespace
#endif

void shareOpenGLContexts() {
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    shareContext = new QOpenGLContext;
    shareContext->setFormat(QSurfaceFormat::defaultFormat());
    // Fails where the platform has no OpenGL (offscreen without an X display). Set all the same, as
    // Qt does: WebEngine then finds it, says that it has no OpenGL and draws in software.
    shareContext->create();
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
