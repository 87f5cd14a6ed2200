#pragma once
#include <string>

namespace DmTest {

// A description of three one-shape list items with the texts "alpha",
// "beta" and "gamma", stacked vertically (list id 9, shapes 1 to 3), and
// one shape (id 20) with "Hello world" beside the list.
inline std::string ListSceneDescription() {
    std::string text = "<Dioramix majorVersion='1' minorVersion='500'><Scene>";
    const char* words[] = {"alpha", "beta", "gamma"};
    for (int i = 0; i < 3; ++i)
        text += "<Shape id='" + std::to_string(i + 1) + "' seq='" + std::to_string(i) +
                "' parentGroup='9' lastGroup='9' type='Rectangle'><Position position='0," +
                std::to_string(-60 * i) + ",0' size='88,44,10'/><Text>{\\rtf1\\ansi " + words[i] +
                "\\par}</Text></Shape>";
    text += "<List id='9' primaryItem='1' isCurrentlyGrouped='1' isVertical='1' gap='0,10,0'/>";
    text += "<Shape id='20' type='Rectangle'><Position position='200,0,0' size='88,44,10'/>"
            "<Text>{\\rtf1\\ansi Hello world\\par}</Text></Shape>";
    return text + "</Scene></Dioramix>";
}

} // namespace DmTest
