#pragma once
// Starts the app in this process as `tovira --first-frame` does (its container from
// $TOVIRA_HOME) and writes what its first frame draws into the folder (FrameScript.h).
// Answers 0 when the frame was written.

#include <filesystem>

int recordFirstFrame(const std::filesystem::path& folder);
