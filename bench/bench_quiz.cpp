// A multiple-choice question of five answers, each with an equation, from the current-question reply
// of the scripted server to the page drawn with every equation rendered by KaTeX (each TexLabel has
// its picture, then one grab of the page), against the same question with plain-text answers drawn
// in the same run. Every run's answers carry TeX never asked for before, so the pictures kept for
// the process hide no render. Prints the first (cold: the renderer's start, its page load and its
// warm-up pass included) and the median run of each, their ratio, and the renderer's passes per
// question.
// Target: the equation page under 3x the plain page (medians), and one render pass per question.
#include "core/fake_stores.h"
#include "support/scripted_server.h"
#include "support/test_host.h"

#include "Controller/quizze_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/later_turn.h"
#include "engine/host/host.h"
#include "engine/registry/registry.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_question_pages.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"
#include "services/service_locator.h"
#include "widgets/tex_label.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int AnswerCount = 5;
// Long enough for Qt WebEngine's first start on a busy machine.
constexpr qint64 WaitMs = 60000;

class Connected final : public ConnectivitySource {
public:
    [[nodiscard]] QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        auto later = engine::laterTurn();
        co_await later;
        co_return ConnectivityState::Wifi;
    }
};

// Run `run`'s equation of answer `k`: a few lines of the usual quiz TeX, with numbers of the run.
QString equationOf(int run, int k) {
    const QString n = QString::number(run + 2);
    switch (k) {
    case 0:
        return QStringLiteral("\\frac{d}{dx}\\left(x^{%1}\\right) = %1x^{%1-1}").arg(n);
    case 1:
        return QStringLiteral("\\int_0^{%1} t^2\\,dt = \\frac{%1^3}{3}").arg(n);
    case 2:
        return QStringLiteral("\\sqrt{%1+\\sqrt{x_{%1}}}").arg(n);
    case 3:
        return QStringLiteral("\\sum_{i=1}^{%1} \\frac{1}{i^2}").arg(n);
    default:
        return QStringLiteral("\\lim_{n\\to\\infty}\\left(1+\\frac{1}{n}\\right)^{%1n}").arg(n);
    }
}

QByteArray questionReply(int run, bool equations) {
    QJsonArray answers;
    for (int k = 0; k < AnswerCount; ++k) {
        QJsonObject answer{{"id", 11 + k},
                           {"answer", QStringLiteral("<p>Choice %1 of the five</p>").arg(k + 1)}};
        if (equations)
            answer.insert("equation", equationOf(run, k));
        answers.append(answer);
    }
    // A question of its own each run: the controller's field changes even when the answers do not.
    const QJsonObject question{{"id", 100 + run},
                               {"quizz_id", 5},
                               {"question", QStringLiteral("<p>Which expression has the largest value?</p>")},
                               {"multi", 1},
                               {"has_next", false},
                               {"current_question", 1},
                               {"total_question", 5},
                               {"answers", answers}};
    const QJsonObject reply{{"success", true}, {"message", ""}, {"data", question}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

struct Run {
    double ms = 0;
    int passes = 0;
};

class QuizBench {
public:
    QuizBench(testing::ScriptedServer& server, std::shared_ptr<QuizzeController> quiz, QWidget& page)
        : m_server(server)
        , m_quiz(std::move(quiz))
        , m_page(page) {
        m_quizze.id = 5;
        m_quizze.name.en = QStringLiteral("Quiz 1");
        m_lecture.lecture.id = 31;
        m_lecture.lecture.name.en = QStringLiteral("Limits");
    }

    // One question from its reply to its drawn page; false when it did not get there.
    bool measure(bool equations, Run& out) {
        // Start where the last question leaves the page: its rows gone.
        m_quiz->displayedQuestion = QuizzeController::Question();
        if (!settle())
            return false;
        m_server.on(QStringLiteral("quizz"),
                    testing::ScriptedReply::json(200, questionReply(m_run++, equations)));
        QElapsedTimer clock;
        // The reply has been read once the controller holds its question.
        const QPropertyNotifier replied = m_quiz->currentQuestion.addNotifier([&clock] { clock.start(); });
        const int passesBefore = texRenderPasses();
        engine::detach(m_quiz.get(), m_quiz->getCurrentQuession(m_quizze, m_lecture, true));
        const auto drawn = [&] {
            if (m_quiz->quizLoading.value() ||
                m_page.findChildren<quiz_parts::ChoiceAnswerRow*>().size() != AnswerCount)
                return false;
            const QList<TexLabel*> labels = m_page.findChildren<TexLabel*>();
            if (labels.size() != (equations ? AnswerCount : 0))
                return false;
            return std::all_of(labels.cbegin(), labels.cend(),
                               [](const TexLabel* l) { return l->isRendered(); });
        };
        QElapsedTimer waited;
        waited.start();
        // Wakes the loop now and then, should no event come.
        QTimer guard;
        guard.start(100);
        while (!drawn() && waited.elapsed() < WaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!drawn() || !clock.isValid())
            return false;
        // The rows fit their texts and pictures over a few turns: the page is drawn once its layout
        // stopped moving.
        const bool settled = settle();
        const QPixmap frame = m_page.grab();
        out.ms = double(clock.nsecsElapsed()) / 1e6;
        out.passes = texRenderPasses() - passesBefore;
        return settled && !frame.isNull();
    }

private:
    // Runs the posted events until no widget of the page moves or resizes any more.
    bool settle() {
        QList<QRect> places;
        for (int turn = 0; turn < 50; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QList<QRect> now;
            for (const QWidget* child : m_page.findChildren<QWidget*>())
                now.append(QRect(child->mapTo(&m_page, QPoint(0, 0)), child->size()));
            if (now == places)
                return true;
            places = std::move(now);
        }
        return false;
    }

    testing::ScriptedServer& m_server;
    std::shared_ptr<QuizzeController> m_quiz;
    QWidget& m_page;
    models::Quizze m_quizze;
    models::lecture_details::LectureDetailsModel m_lecture;
    int m_run = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Qt WebEngine does not start as root with its sandbox on; the renderer's page is our own KaTeX.
    if (getuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    testing::TestHost host;
    host.window()->resize(460, 920);
    engine::attachHost(&host);
    testing::ScriptedServer server;
    apiBaseUrl = server.baseUrl().toString();
    setLanguageStore(std::make_shared<testing::MemoryKeyValueStore>());
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    locator.registerSingleton<LocalStorageService>(std::make_shared<LocalStorageService>(
        std::make_shared<testing::MemoryKeyValueStore>(), std::make_shared<testing::MemoryCredentialStore>(),
        locator.get<LogService>()));
    engine::registry().put(std::make_shared<ConnectionManagerController>(std::make_shared<Connected>()),
                           true);
    auto quiz = engine::registry().put(std::make_shared<QuizzeController>(), true);

    chooseTherRight page(QStringLiteral("Limits"), QStringLiteral("Quiz 1"));
    page.resize(460, 920);
    page.show();
    QuizBench bench(server, quiz, page);

    constexpr int Runs = 15;
    std::vector<double> plain;
    std::vector<double> equations;
    int mostPasses = 0;
    // The first of each is its cold run; then the two alternate, so a drift of the machine hits both.
    for (int i = 0; i <= Runs; ++i)
        for (const bool withEquations : {false, true}) {
            Run run;
            if (!bench.measure(withEquations, run)) {
                std::fprintf(stderr, "the question page was not drawn%s, or its layout never settled\n",
                             withEquations ? " with its equations (is KaTeX next to the binaries?)" : "");
                return 1;
            }
            (withEquations ? equations : plain).push_back(run.ms);
            if (withEquations)
                mostPasses = std::max(mostPasses, run.passes);
        }
    const double coldPlain = plain.front();
    const double coldEquations = equations.front();
    plain.erase(plain.begin());
    equations.erase(equations.begin());
    const double warmPlain = median(plain);
    const double warmEquations = median(equations);
    std::printf("quiz question, 5 answers with an equation each: %.2f ms median, %.2f ms cold (the "
                "renderer's start included); plain answers: %.2f ms median, %.2f ms cold; ratio "
                "equations/plain %.2f (target under 3); render passes per question at most %d "
                "(target 1)\n",
                warmEquations, coldEquations, warmPlain, coldPlain,
                warmPlain > 0 ? warmEquations / warmPlain : 0.0, mostPasses);
    return 0;
}
