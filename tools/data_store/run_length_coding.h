#pragma once
// The picture's run-length coding as the program expands it (screens/appended_picture.h): runs of
// three or more equal pixels become fills (skips for colour 0, which stays black), everything
// else copy runs.

#include <cstdint>
#include <span>
#include <vector>

std::vector<uint8_t> EncodeRunLength(std::span<const uint8_t> pixels);
