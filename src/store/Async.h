#pragma once

// Work handed to the thread pool runs at one of two priorities: what the user is waiting for
// (reading and assembling a catalogue, folding names for search) before what nobody waits for
// (writing a catalogue cache).
namespace TaskPriority {
inline constexpr int userInitiated = 1;
inline constexpr int background = -1;
} // namespace TaskPriority
