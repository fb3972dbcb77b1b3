#pragma once
#include <string>

// Replaces the file at the host path with the contents so that a crash or a power cut at
// any moment leaves either the old file or the whole new one: the contents go to
// "<path>.part", which reaches the disk before it is renamed over the old file, and the
// rename reaches the disk before this returns. False, with the reason, if the new file
// could not be written; the old one is then untouched.
bool ReplaceFile(const std::string& path, const std::string& contents, std::string& reason);
