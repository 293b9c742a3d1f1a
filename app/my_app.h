#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ConnectivitySource;
class LocalStorageService;
class QAbstractScrollArea;

// The product's light theme, as the root object applies it to the whole application.
struct AppTheme {
    QString fontFamily;
    QColor primary; // also the focus colour
    QColor onPrimary;
    QColor secondary; // drawn at 80 % opacity
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor background; // background and surface
    QColor onBackground;
    QColor hint;
    QColor tabIndicator; // indicator and selected label
    QColor tabUnselected;
    QColor icon;
    QColor scaffoldBackground;

    static AppTheme light();
    QPalette palette() const;
    // The tab bar's colours, the one part the palette cannot carry.
    QString styleSheet() const;
};

// A favourite heart as the course cards show it: one of our own small animated drawings.
class HeartArtboard {
public:
    // The drawing in `svg`; none when it is not one.
    static std::optional<HeartArtboard> import(const QByteArray& svg);

    const QByteArray& svg() const { return m_svg; }
    // The drawing has the element "State Machine 1", the part that plays when the heart is tapped.
    bool hasStateMachine() const { return m_stateMachine; }

private:
    QByteArray m_svg;
    bool m_stateMachine = false;
};

// The heart of items whose favourite flag is 1, and the one of all other items; none until loaded.
extern std::optional<HeartArtboard> heartArtboardFavourite;
extern std::optional<HeartArtboard> heartArtboardPlain;
inline constexpr auto heartFavouriteAsset = ":/assets/rive/heart7.svg";
inline constexpr auto heartPlainAsset = ":/assets/rive/heart6.svg";

// Loads both hearts, each on its own; a file that does not load leaves its heart as it was.
[[nodiscard]] QCoro::Task<> getAriveFav();

// Lists and pages scroll when dragged with any pointer, a mouse or a trackpad too.
class MyCustomScrollBehavior : public QObject {
    Q_OBJECT
public:
    enum class PointerKind { Touch, Mouse, Stylus, Trackpad, Unknown };
    static QList<PointerKind> dragDevices();

    // Gives every scroll area that is shown from now on drag scrolling. Text fields keep their
    // mouse for selecting, also inside a view that drags (a form), and lists that drag their items
    // for reordering keep it for that.
    void install();
    static bool dragScrolls(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The state of the root object: the first-run set-up of the process.
class MyAppState : public QObject {
    Q_OBJECT
public:
    // Where the device's languages come from (QLocale by default); none: the device did not say.
    struct DeviceLocales {
        std::function<std::optional<QString>()> currentLocale;
        std::function<std::optional<QStringList>()> preferredLanguages;
    };

    MyAppState(std::function<void()> rebuild, DeviceLocales device,
               std::shared_ptr<ConnectivitySource> connectivity);

    void initState();

    [[nodiscard]] QCoro::Task<> _initPlatformState();
    // On the first run (no "lang" in the typed store), stores the device's language.
    [[nodiscard]] QCoro::Task<> _getCurrentLocale();
    [[nodiscard]] QCoro::Task<> _getPreferedLanguages();

private:
    void onCloseRequested();

    std::shared_ptr<LocalStorageService> localStorageService;
    std::function<void()> m_rebuild;
    DeviceLocales m_device;
    std::shared_ptr<ConnectivitySource> m_connectivity;
};

// The root application object: theme, locale, route table, initial binding and the home page
// Splash. It is built again whenever AppController.lang changes: every view is sent a
// QEvent::LanguageChange and shows its texts in the new language, while the page stack, the
// controllers and what the user typed stay as they are.
class MyApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        MyAppState::DeviceLocales device;                 // empty members: the device's own
        std::shared_ptr<ConnectivitySource> connectivity; // null: the platform's
        // The program's: the faces are registered once the first page is on screen, not before it.
        bool facesAfterFirstPage = false;
    };

    explicit MyApp(Options options, QObject* parent = nullptr);
    ~MyApp() override;

    // Runs the state's initState and the first build. AppController must be registered.
    void start();
    void build();
    int builds() const { return m_builds; }

    // The locale the client's own texts follow: AppController.lang.
    static QLocale locale();
    // The table a text missing in the current one is taken from: "ar_AR".
    static QString fallbackLocale();
    // The toolkit's own texts and the default layout direction follow these only: they stay English
    // and left to right in both languages. Views that need right-to-left order set it themselves.
    static QList<QLocale> supportedLocales() { return {QLocale(QLocale::English, QLocale::UnitedStates)}; }
    // Texts are drawn at the sizes the views give them, whatever the desktop's text scaling says.
    static constexpr double textScaleFactor = 1.0;

private:
    void buildOnce();

    std::unique_ptr<MyAppState> m_state;
    MyCustomScrollBehavior m_scrollBehavior;
    bool m_built = false;
    // Rebuilds asked for while initState runs wait for its end: the home page needs what it registers.
    bool m_initDone = false;
    bool m_facesAfterFirstPage = false;
    int m_builds = 0;
};

// Starts the root object for the process (start-up's last step).
void runApp();
