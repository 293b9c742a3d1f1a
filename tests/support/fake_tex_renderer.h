#pragma once

// For suites that link AppCore: a TeX renderer that draws each text as an opaque block, one pass at a
// time, answering on later turns of the event loop as the real one does: the sizes on one, the
// pictures on the next.

#include "media/media_face.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace testing {

class FakeTexRenderer final : public TexRenderer {
public:
    struct Log {
        // The texts of each pass, joined back from their runs ("w:" before words, "t:" before TeX).
        std::vector<QStringList> passes;
        int answered = 0;
        // While set, the pictures wait after the sizes until released.
        bool holdPictures = false;
        std::vector<std::function<void()>> held;
        void releasePictures() {
            for (auto& answer : std::exchange(held, {}))
                QTimer::singleShot(0, std::move(answer));
        }
    };

    explicit FakeTexRenderer(std::shared_ptr<Log> log, bool answers = true)
        : m_log(std::move(log))
        , m_answers(answers) {}

    // A text whose runs hold this is not drawn (a null picture).
    static constexpr auto unDrawable = "\\undrawable";

    void render(std::vector<TexRequest> batch, Sized sized, Done done) override {
        QStringList texts;
        for (const TexRequest& request : batch) {
            QString joined;
            for (const TexSegment& segment : request.segments)
                joined += (segment.isTex ? QStringLiteral("t:") : QStringLiteral("w:")) + segment.text;
            texts << joined;
        }
        m_log->passes.push_back(texts);
        if (!m_answers)
            return;
        QTimer::singleShot(
            0, &m_alive,
            [this, batch = std::move(batch), sized = std::move(sized), done = std::move(done)]() mutable {
                std::vector<QSize> sizes;
                for (const TexRequest& request : batch)
                    sizes.push_back(size(request));
                sized(std::move(sizes));
                auto pictures = [log = m_log, batch = std::move(batch), done = std::move(done)] {
                    std::vector<QImage> drawn;
                    for (const TexRequest& request : batch)
                        drawn.push_back(picture(request));
                    ++log->answered;
                    done(std::move(drawn));
                };
                if (m_log->holdPictures)
                    m_log->held.push_back(
                        [alive = QPointer<QObject>(&m_alive), pictures = std::move(pictures)] {
                            if (alive)
                                pictures();
                        });
                else
                    QTimer::singleShot(0, &m_alive, std::move(pictures));
            });
    }

    // The block's size, told before the picture, also for a text that then cannot be drawn (as when
    // the real one laid it out but lost its frame).
    static QSize size(const TexRequest& request) {
        qsizetype characters = 0;
        for (const TexSegment& segment : request.segments)
            characters += segment.text.size();
        return {int(characters * 8), int(request.pixelSize)};
    }

    // A block 8 device pixels wide per character of TeX and words, as high as the pixel size.
    static QImage picture(const TexRequest& request) {
        qsizetype characters = 0;
        for (const TexSegment& segment : request.segments) {
            if (segment.text.contains(QLatin1String(unDrawable)))
                return {};
            characters += segment.text.size();
        }
        const qreal ratio = request.devicePixelRatio;
        QImage mask(int(characters * 8 * ratio), int(request.pixelSize * ratio), QImage::Format_Alpha8);
        mask.fill(255);
        mask.setDevicePixelRatio(ratio);
        return mask;
    }

private:
    std::shared_ptr<Log> m_log;
    bool m_answers;
    // Answers still to come die with the renderer.
    QObject m_alive;
};

} // namespace testing
