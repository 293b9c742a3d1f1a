#include "Controller/teacherController/zeph_live_streaming_controller.h"

ZephLiveStreamingController::ZephLiveStreamingController() = default;
ZephLiveStreamingController::~ZephLiveStreamingController() = default;
