#pragma once
#include "Server/model/base/ColorHelpers.h"
#include "Server/render/picture/DescriptionPicture.h"

#include <string>
#include <vector>

namespace DmRenderer {

// One picture of a batch job to be made by a picture process: what the job
// read of the presentation for it (the description, the picture's frame and
// flags, the colour scheme and background of its slide) and the picture
// wanted.
struct BatchPictureJob {
    std::string description;
    float left = 0, top = 0, width = 0, height = 0; // the frame, points
    bool frameMarker = false;
    bool lowQuality = false;
    std::vector<DmData::COLORREF> schemeColors;
    // Behind the items when the scene has no colour of its own: the slide's,
    // so that the picture's edges blend with it.
    DmData::COLORREF background = 0xFFFFFF;
    int pictureWidth = 0, pictureHeight = 0;
    bool best = true;
    int antialiasLevel = 3;
    double slideWidth = 720.0, slideHeight = 540.0;
    std::string outputFile;
};

// What became of it: the picture file written (BMP or GIF, see pictureType)
// or why not, and every message shown while it was made, in order.
struct BatchPictureResult {
    bool ok = false;
    int pictureType = 0;
    bool complete = false;
    std::string error;
    std::vector<std::string> messages;
};

std::string EncodeBatchPictureJob(const BatchPictureJob& job);
BatchPictureJob DecodeBatchPictureJob(const std::string& bytes);
std::string EncodeBatchPictureResult(const BatchPictureResult& result);
BatchPictureResult DecodeBatchPictureResult(const std::string& bytes);

// One job to a picture process over the socket, and its answer; false when
// the process is gone.
bool SendBatchPictureJob(int fd, const BatchPictureJob& job);
bool ReceiveBatchPictureResult(int fd, BatchPictureResult& result);

// Makes the picture in this process as the batch job itself would: the
// context is reset, the description loaded with the frame as its target and
// applied under the job's colour scheme, then drawn off screen into the
// file. Uses the context's services; the messages are those the installed
// message boxes showed, which the caller collects.
BatchPictureResult MakeBatchPicture(const BatchPictureJob& job);
// The picture wanted, for the context's scene that holds the job's
// description applied.
DescriptionPictureJob PictureJobOf(const BatchPictureJob& job);

// A picture process's life: reads jobs from the socket `fd`, makes each one
// and answers with its result, until the socket closes. Messages are
// collected instead of shown. The exit code.
int RunBatchPictureProcess(int fd);

} // namespace DmRenderer
