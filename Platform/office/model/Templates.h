#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Office::Templates {

// The parts of a new, empty presentation (name, content): one master with
// title and body placeholders, three layouts (title, title and content,
// blank) and a theme, 720 x 540 points.
std::vector<std::pair<std::string, std::string>> NewPresentationParts();

// An empty slide.
std::string EmptySlide();

} // namespace Office::Templates
