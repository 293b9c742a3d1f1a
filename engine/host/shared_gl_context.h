#pragma once

namespace engine {

// Makes the process-wide OpenGL context that later contexts share with and turns on
// Qt::AA_ShareOpenGLContexts: what QGuiApplication does at its construction when that attribute is
// set before it, done later. Qt WebEngine needs both before its library is loaded (it warns, and its
// views share nothing with ours, when it finds no share context). Making the context loads the
// OpenGL driver, which under X costs more than twice a bare window's whole start-up, so the host
// never sets the attribute and the first user of WebEngine calls this instead, right before loading it.
// Does nothing when a share context exists already (Qt's, or an earlier call's) or the application is
// not a QGuiApplication. GUI thread only.
void shareOpenGLContexts();

} // namespace engine
