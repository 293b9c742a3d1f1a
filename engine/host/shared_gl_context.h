#pragma once

#include <QString>

#include <optional>

namespace engine {

// The OpenGL that a context found: its GL_VENDOR and GL_RENDERER texts.
struct OpenGLDriver {
    QString vendor;
    QString renderer;
};

// Whether Qt Quick, and with it Qt WebEngine's views, should draw with its software back-end: there
// is no usable OpenGL (`driver` none: no context could be made, as on an X display without GLX or
// EGL, where the first web view ended the program), or only Windows' OpenGL 1.1. A software OpenGL
// of Mesa's (llvmpipe under Xvfb) draws the web views and keeps them on OpenGL.
bool drawsInSoftware(const std::optional<OpenGLDriver>& driver);

// Makes the process-wide OpenGL context that later contexts share with and turns on
// Qt::AA_ShareOpenGLContexts: what QGuiApplication does at its construction when that attribute is
// set before it, done later. Qt WebEngine needs both before its library is loaded (it warns, and its
// views share nothing with ours, when it finds no share context). Making the context loads the
// OpenGL driver, which under X costs more than twice a bare window's whole start-up, so the host
// never sets the attribute and the first user of WebEngine calls this instead, right before loading it.
// Where drawsInSoftware() says so of that context, it also chooses Qt Quick's software back-end
// (QT_QUICK_BACKEND=software, unless the user chose one), still before WebEngine reads it.
// Does nothing when a share context exists already (Qt's, or an earlier call's) or the application is
// not a QGuiApplication. GUI thread only.
void shareOpenGLContexts();

} // namespace engine
