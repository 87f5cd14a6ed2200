#pragma once
#include "Server/model/MessageBoxService.h"

#include <string>
#include <vector>

namespace DmTest {

// Message boxes that answer OK and keep what they were asked to show.
class RecordingMessageBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        return DmControl::IdOk;
    }
    std::vector<std::string> shown;
};

} // namespace DmTest
