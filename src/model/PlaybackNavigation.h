#pragma once

#include <QString>

#include <functional>
#include <optional>

// The previous and next episode around what is playing. Holds actions, so it is neither compared nor stored.
// A default-constructed value is the empty navigation of a movie.
struct PlaybackNavigation
{
    bool canPrevious = false;
    bool canNext = false;
    std::optional<QString> previousTitle;
    std::optional<QString> nextTitle;
    // The next episode's title alone, for the next-episode prompt.
    std::optional<QString> nextPlainTitle;
    // Empty when there is nothing to do.
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    bool autoPlayNext = true;
};
