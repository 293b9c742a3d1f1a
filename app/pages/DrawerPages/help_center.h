#pragma once

#include "engine/async/in_flight.h"
#include "models/faqs.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class MyDrawerController;

// The help centre: the questions of the drawer controller, each opened to read its answer and to
// play its video, loaded afresh at each opening. One video at a time: a second play tap while
// one is starting or showing does nothing.
class HelpCenter : public QWidget {
    Q_OBJECT

public:
    explicit HelpCenter(QWidget* parent = nullptr);
    ~HelpCenter() override;

    // Plays the entry's video: a hosted one in the hosted-video window, a file in the video viewer
    // page, which owns its player. Ends when the viewer has been left.
    [[nodiscard]] QCoro::Task<> play(models::faqs::Faqs entry);
    bool isPlaying() const { return m_playing.running(); }

private:
    void build(QWidget* body);
    void load();

    std::shared_ptr<MyDrawerController> m_controller;
    engine::InFlight m_playing;
};
