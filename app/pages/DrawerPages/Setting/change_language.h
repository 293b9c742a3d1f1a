#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class MyDrawerController;

// One choice of the language sheet: a rounded frame with a round mark and the language's name,
// checked while it is the language chosen.
class LanguageOption : public QAbstractButton {
    Q_OBJECT
public:
    LanguageOption(const QString& name, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The sheet behind "Language": English and Arabic. A choice switches the interface at once, is kept
// in both stores, closes the sheet and is then told to the server (as a guest or as the user).
class ChangeLanguage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeLanguage(QWidget* parent = nullptr);

    LanguageOption* option(int selected) const;
    // 1 English, 2 Arabic.
    int selectedLanguage() const { return m_selected; }

private:
    void choose(int selected);

    std::shared_ptr<MyDrawerController> m_drawer;
    int m_selected = 0;
    LanguageOption* m_english;
    LanguageOption* m_arabic;
};
