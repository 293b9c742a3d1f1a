#include "Controller/teacherController/quizz_teacher_controller.h"

struct QuizzTeacherController::Impl {};

QuizzTeacherController::QuizzTeacherController()
    : d(std::make_unique<Impl>()) {}

QuizzTeacherController::~QuizzTeacherController() = default;

void QuizzTeacherController::onInit() {
    resetQuestion();
}

void QuizzTeacherController::resetQuestion() {}

QCoro::Task<> QuizzTeacherController::getInitData(qint64) {
    co_return;
}
void QuizzTeacherController::updateContentQuestion() {}
QCoro::Task<> QuizzTeacherController::createQuizz(qint64) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::updateQuizz() {
    co_return;
}
void QuizzTeacherController::onItemReorderCurrentCourses(int, int, int, int) {}
void QuizzTeacherController::onListReorderCurrentCourses(int, int) {}
QCoro::Task<> QuizzTeacherController::showOrder(QList<qint64>) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::publishQuizz() {
    co_return;
}
QCoro::Task<bool> QuizzTeacherController::deleteItem(qint64, QString) {
    co_return false;
}
QCoro::Task<> QuizzTeacherController::createMultiAnswerQuestion(bool) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::updateMultiAnswerQuestion(qint64, bool) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::createRightRongQuestion(bool) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::updateRightRongQuestion(qint64, bool) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::saveRightWrongQuestion(std::optional<qint64>, bool) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::saveMultiAnswerQuestion(std::optional<qint64>, bool) {
    co_return;
}
QCoro::Task<> QuizzTeacherController::pickFile() {
    co_return;
}
void QuizzTeacherController::removeFile() {}
void QuizzTeacherController::initMultiAnswerQuestion(qint64) {}
void QuizzTeacherController::initRightWrongQuestion(qint64) {}
void QuizzTeacherController::setRight(bool) {}
void QuizzTeacherController::setWrong(bool) {}
void QuizzTeacherController::addNewAnswer(std::optional<qint64>) {}
void QuizzTeacherController::addAnswerTolistAnswer() {}
void QuizzTeacherController::addAnswerToCurrentQuesstion(qint64) {}
void QuizzTeacherController::updateListAnswer(int, const QString&, const QString&, const QString&) {}
void QuizzTeacherController::updateAnswer(int, qint64, const QString&, const QString&, const QString&) {}
void QuizzTeacherController::deleteAnswer(int) {}
void QuizzTeacherController::deleteAnswerFromCurrentQuestion(qint64, int) {}
qint64 QuizzTeacherController::lectureId() const {
    return 0;
}
