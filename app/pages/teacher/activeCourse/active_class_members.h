#pragma once

#include <QWidget>

#include <memory>

class ActiveClassController;

// The members of a paid class ("/ActiveClassMembers"), of the whole class or of one session, as the
// details page below it loaded them: a running number, the name and the phone of each.
class ActiveClassMembers : public QWidget {
    Q_OBJECT
public:
    enum class Mode { WholeClass, Session };
    // `session`: the session's place in the class's sessions, in the session mode.
    ActiveClassMembers(Mode mode, int session, QWidget* parent = nullptr);
    ~ActiveClassMembers() override;

    // The route's arguments: the mode (0 the whole class, 1 a session) and the session's place.
    static QWidget* fromArguments(const QVariant& arguments);

private:
    Mode m_mode;
    int m_session;
    std::shared_ptr<ActiveClassController> m_controller;
};
