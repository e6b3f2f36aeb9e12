// The crash reports the app keeps, made reachable from its engine for the components
// that show them to testers. The app owns the CrashReports; none set means none kept.
//
//   KeptCrashReports::of(engine).use(&crashes);                   // app start-up
//   if (auto* r = KeptCrashReports::of(engine).reports()) r->list();
#pragma once

#include "engine/core/engine.h"
#include "engine/device/crash_reports.h"

namespace eng {

class KeptCrashReports final : public EngineService {
public:
    static KeptCrashReports& of(Engine& engine) { return engine.service<KeptCrashReports>(); }

    explicit KeptCrashReports(Engine& /*engine*/) {}

    // Not owned; must outlive the engine.
    void use(const CrashReports* reports) { reports_ = reports; }
    const CrashReports* reports() const { return reports_; }

private:
    const CrashReports* reports_ = nullptr;
};

} // namespace eng
