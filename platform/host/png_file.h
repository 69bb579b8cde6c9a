#pragma once
// RGB pictures as PNG files, for screenshots.

#include "platform/host/frame_presenter.h"

#include <string>

namespace platform {

// Writes the frame as an 8-bit RGB PNG. False (with nothing useful left behind) on an error.
bool WriteRgbPng(const std::string& path, const RgbFrame& frame);

} // namespace platform
