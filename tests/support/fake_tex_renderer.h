#pragma once

// For suites that link AppCore: a TeX renderer that draws each text as an opaque block, one pass at a
// time, answering on a later turn of the event loop as the real one does.

#include "widgets/tex_renderer.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace testing {

class FakeTexRenderer final : public TexRenderer {
public:
    struct Log {
        // The texts of each pass, joined back from their runs ("w:" before words, "t:" before TeX).
        std::vector<QStringList> passes;
        int answered = 0;
    };

    explicit FakeTexRenderer(std::shared_ptr<Log> log, bool answers = true)
        : m_log(std::move(log))
        , m_answers(answers) {}

    // A text whose runs hold this is not drawn (a null picture).
    static constexpr auto unDrawable = "\\undrawable";

    void render(std::vector<TexRequest> batch, Done done) override {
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
        QTimer::singleShot(0, &m_alive, [log = m_log, batch = std::move(batch), done = std::move(done)] {
            std::vector<QImage> pictures;
            for (const TexRequest& request : batch)
                pictures.push_back(picture(request));
            ++log->answered;
            done(std::move(pictures));
        });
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
