#pragma once
// Ogg Vorbis files from float samples, through libvorbisenc.
#include <string>
#include <vector>

// Encodes planar samples (one vector per channel, all of one length, -1 to 1) at the
// sample rate and quality (-0.1 to 1) into the file; false, with the reason, when it
// cannot be written.
bool WriteOgg(const std::string& path, int rate, const std::vector<std::vector<float>>& channels, float quality,
              std::string* error);
