#pragma once

#include <QWidget>

#include <memory>

class MainController;

// The update page: asks the user to download the new build; for an optional update, "Skip" goes
// on into the application.
class Versioning : public QWidget {
    Q_OBJECT

public:
    explicit Versioning(QWidget* parent = nullptr);
    ~Versioning() override;

    // Opens the download link in the system browser when it is an https address.
    static void downloadNow();
    // Goes on to the home of the role, or to the wizard when the category choice is incomplete.
    static void skip();

private:
    std::shared_ptr<MainController> m_main;
};
