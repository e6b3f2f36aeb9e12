#include "game/shell/exception_handler.h"

#include "engine/core/engine.h"

namespace game {

void ExceptionHandler::onCreated() {
    if (!IsHandler) return;
    listener_ = engine().log().addListener(
        [this](eng::LogLevel level, std::string_view message, std::string_view stackTrace) {
            Handler(message, stackTrace, level);
        });
}

void ExceptionHandler::onDestroyed() {
    if (listener_ != 0) engine().log().removeListener(listener_);
    listener_ = 0;
}

void ExceptionHandler::Handler(std::string_view /*logString*/, std::string_view /*stackTrace*/, eng::LogLevel type) {
    logType = std::string(eng::logLevelName(type));
    const bool fault =
        type == eng::LogLevel::Error || type == eng::LogLevel::Assert || type == eng::LogLevel::Exception;
    // The shipped desktop game counts as the phone here: a development editor never runs it.
    if (fault && IsQuitWhenException) engine().requestQuit();
}

} // namespace game
