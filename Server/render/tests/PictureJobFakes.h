#pragma once
#include "Server/model/MessageBoxService.h"
#include "Server/render/picture/PictureSource.h"

#include <functional>
#include <string>
#include <vector>

// A picture source that draws a grey frame a pass; onPass runs inside
// every pass (frame, pass index).
class PlainSource : public DmRenderer::PictureSource {
public:
    int frames = 1;
    int passes = 1;
    std::function<void(int frame, int pass)> onPass;

    Counts Prepare(int, int, int) override { return {frames, passes}; }
    void RequestFrame(int frameIndex, int) override { frame_ = frameIndex; }
    void RenderPass(bool, int passIndex, int) override {
        if (onPass)
            onPass(frame_, passIndex);
    }
    DmRenderer::BgrPixels Pixels() override { return {bits_.data(), kWidth, kHeight, kWidth * 3}; }

private:
    static constexpr int kWidth = 8, kHeight = 6;
    int frame_ = 0;
    std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(kWidth * kHeight * 3, 128);
};

// Answers every box with answer and records the texts.
class ScriptedBoxes : public DmControl::MessageBoxService {
public:
    int answer = DmControl::IdNo;
    std::vector<std::string> shown;
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        return answer;
    }
};
