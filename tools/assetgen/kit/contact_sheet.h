#pragma once
// The review picture beside the package: every fish, boss, cannon and panel piece side by side.
// Steps hand their pieces in while they draw; main composes the sheet after all steps ran.

#include <string>

#include "kit/draw.h"

namespace assetgen {

// group: the row it goes in ("fish", "boss", "cannon", "panel", ...). Safe from any thread.
void review(const std::string& group, const std::string& name, const Image& img);
// Composes every reviewed piece, groups in a fixed order then by name. Throws GenerationError.
void write_contact_sheet(const std::string& path);

}  // namespace assetgen
