/*
 * Answers the StoryWebView calls without a browser: what the page asks for is written to a shared
 * Log, and the test sets flags in that Log to steer the answers.
 */
#pragma once

#include "media/media_face.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace testing {

// A web view that answers at once (loads on the next turn of the loop) and shows the replay button
// when the test says so.
class FakeStoryWebView : public StoryWebView {
public:
    // Held by shared pointer, so the test can still read it after the page has destroyed its view.
    struct Log {
        QStringList scripts;
        QString loaded;
        int releases = 0;
        bool replay = false;
        bool failLoad = false;
    };

    explicit FakeStoryWebView(std::shared_ptr<Log> log)
        : m_log(std::move(log)) {}
    ~FakeStoryWebView() override { delete m_widget.data(); }

    void initialize(Done done) override {
        m_widget = new QWidget;
        m_widget->setObjectName(QStringLiteral("fakeWebView"));
        done({});
    }
    bool isInitialized() const override { return !m_widget.isNull(); }
    void loadUrl(const QUrl& url, Done done) override {
        m_log->loaded = url.toString();
        // The view is the timer's context, so a pending answer is dropped if the view goes first.
        // The flag is read when the answer fires.
        QTimer::singleShot(0, this,
                           [this, done] { done(m_log->failLoad ? QStringLiteral("refused") : QString()); });
    }
    void runScript(const QString& script, Answer answer) override {
        m_log->scripts << script;
        const bool check = script.contains(QLatin1String("replayIcon"));
        QTimer::singleShot(0, this,
                           [this, answer, check] { answer(check ? QVariant(m_log->replay) : QVariant()); });
    }
    bool isLoading() const override { return false; }
    QWidget* widget() override { return m_widget; }
    void release() override {
        ++m_log->releases;
        // The QPointer turns null here, so a second release or the destructor deletes nothing
        // twice.
        delete m_widget.data();
    }

private:
    std::shared_ptr<Log> m_log;
    QPointer<QWidget> m_widget;
};

} // namespace testing
