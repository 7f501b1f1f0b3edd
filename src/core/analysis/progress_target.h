// What the analysis stages report to: a stage bar, a general bar, and the
// display's showing and closing. The base class is a silent target.
#pragma once

class CProgressTarget {
public:
    virtual ~CProgressTarget() = default;
    // Puts the display up; false abandons the run.
    virtual bool Show() { return true; }
    virtual void Close() {}
    // Positions are passed on exactly as the stages compute them (0-100 is
    // the bar's range; nothing clamps them here).
    virtual void SetStagePos(int /*pos*/) {}
    virtual void SetGeneralPos(int /*pos*/) {}
};
