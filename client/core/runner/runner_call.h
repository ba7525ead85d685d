#pragma once
// What one request runner call keeps across its attempts (runner.cpp, runner_conflicts.cpp).

#include "client/core/runner/runner.h"

namespace silta {

// Everything one Run keeps: the context and report data of its attempts, and the values
// the record is pointed at.
struct CSiltaRequestRunner::Call {
    Call(CSiltaSCommand::CIn& r, int m)
        : record(r),
          mode(m),
          point(dynamic_cast<CSiltaSCommand::CInConnectionPoint*>(&r)),
          setup(dynamic_cast<CSiltaSCommand::CInGlobalSetup*>(&r)),
          reporter(StatusReporter(data)) {}
    // The reporter refers to this call's report data.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    CSiltaSCommand::CIn& record;
    const int mode;
    CSiltaSCommand::CInConnectionPoint* const point;
    CSiltaSCommand::CInGlobalSetup* const setup;
    RequestReportData data;
    RequestReporter reporter;
    RequestContext context;
    CSiltaConnectionPoint connectionPoint;
    CSiltaSystemSetup systemSetup;
    CSiltaAudioInputMap inputMap;
    uint32_t multiEmulation = 0;
};

}  // namespace silta
