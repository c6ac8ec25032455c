#pragma once

#include <optional>

// The rules both engines share for what they remember of an on-demand title.
namespace PlaybackProgress {

// Progress is reported (and saved on stop) only for titles longer than a minute, once past their first 5 s.
inline bool shouldReport(bool isLive, double position, double duration)
{
    return !isLive && duration > 60 && position > 5;
}

// A resume position is applied only when it is above 10 s; earlier, starting from the beginning is as good.
inline bool wantsResume(const std::optional<double> &resumeAt)
{
    return resumeAt && *resumeAt > 10;
}

} // namespace PlaybackProgress
