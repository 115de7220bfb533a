#pragma once
// Time since this process started, for the start-up figure the window logs.

namespace window {

// Milliseconds since the kernel started the process (10 ms steps); negative when unknown.
double MillisecondsSinceProcessStart();

}  // namespace window
