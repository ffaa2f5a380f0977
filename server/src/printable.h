#pragma once
// Text from clients made safe for an operator's terminal and for line-based output: control
// bytes, C1 controls, bidirectional controls, stray bytes that are not UTF-8 and the backslash
// itself become \xNN, so a row cannot be forged or reordered and no escape sequence reaches the
// terminal.

#include <string>

namespace reefserver {

std::string printable(const std::string& text);

}  // namespace reefserver
