/*
 * Moves single pictures of a batch job between two processes: one side encodes a request and sends
 * it as a framed message over a socket, the other decodes it, draws the picture and answers in the
 * same way. The encoded fields carry no tags, so each Encode function and its Decode partner must
 * handle the same fields in the same order. The loop in RunBatchPictureProcess takes one job at a
 * time and answers it before reading the next. The picture itself goes to the job's output file;
 * the socket carries only the outcome and the messages.
 */
#include "Server/link/BatchPicture.h"

#include "Platform/automation/Bytes.h"
#include "Platform/automation/HostSocket.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/render/picture/DescriptionPicture.h"
#include "Server/render/picture/PicturePhases.h"

#include <bit>
#include <cstdint>

namespace DmRenderer {

namespace {

// Frame kinds between a batch job and its picture processes.
constexpr std::uint8_t JobFrame = 1;
constexpr std::uint8_t ResultFrame = 2;

// Sends the bit pattern, so the value arrives exactly: 720.0 travels as 0x4086800000000000.
void PutDouble(Automation::ByteWriter& w, double v) {
    w.U64(std::bit_cast<std::uint64_t>(v));
}

double GetDouble(Automation::ByteReader& r) {
    return std::bit_cast<double>(r.U64());
}

// Keeps every message instead of showing it; questions are answered as a
// job without a display answers them.
class CollectedMessages : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned flags) override {
        messages.push_back(text);
        // The low four bits choose the buttons; masking keeps other flags from hiding a yes/no
        // question.
        switch (flags & 0xF) {
        case DmControl::MbYesNo:
        case DmControl::MbYesNoCancel:
            return DmControl::IdYes;
        default:
            return DmControl::IdOk;
        }
    }
    std::vector<std::string> messages;
};

} // namespace

bool SendBatchPictureJob(int fd, const BatchPictureJob& job) {
    return Automation::HostSocket::Send(fd, JobFrame, EncodeBatchPictureJob(job));
}

// A closed socket, a frame of another kind and an undecodable payload all give false. The caller's
// result is assigned only after decoding succeeds, so it keeps its old value otherwise.
bool ReceiveBatchPictureResult(int fd, BatchPictureResult& result) {
    std::uint8_t kind = 0;
    std::string payload;
    if (!Automation::HostSocket::Receive(fd, kind, payload) || kind != ResultFrame)
        return false;
    try {
        result = DecodeBatchPictureResult(payload);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string EncodeBatchPictureJob(const BatchPictureJob& job) {
    Automation::ByteWriter w;
    w.Str(job.description);
    // Widening a float to double is exact, so the decoder's cast back restores the same float.
    for (float v : {job.left, job.top, job.width, job.height})
        PutDouble(w, v);
    w.U8(job.frameMarker ? 1 : 0);
    w.U8(job.lowQuality ? 1 : 0);
    w.U32(static_cast<std::uint32_t>(job.schemeColors.size()));
    for (DmData::COLORREF c : job.schemeColors)
        w.U32(c);
    w.U32(job.background);
    w.I32(job.pictureWidth);
    w.I32(job.pictureHeight);
    w.U8(job.best ? 1 : 0);
    w.I32(job.antialiasLevel);
    PutDouble(w, job.slideWidth);
    PutDouble(w, job.slideHeight);
    w.Str(job.outputFile);
    return w.Take();
}

BatchPictureJob DecodeBatchPictureJob(const std::string& bytes) {
    Automation::ByteReader r(bytes);
    BatchPictureJob job;
    job.description = r.Str();
    for (float* v : {&job.left, &job.top, &job.width, &job.height})
        *v = static_cast<float>(GetDouble(r));
    job.frameMarker = r.U8() != 0;
    job.lowQuality = r.U8() != 0;
    const std::uint32_t colors = r.U32();
    // A colour takes four bytes, so the count is held against what is left before the list grows:
    // with 20 bytes left, 5 colours pass and 6 are refused.
    if (colors > r.Left() / 4)
        Automation::ByteReader::Bad();
    for (std::uint32_t i = 0; i < colors; ++i)
        job.schemeColors.push_back(r.U32());
    job.background = r.U32();
    job.pictureWidth = r.I32();
    job.pictureHeight = r.I32();
    job.best = r.U8() != 0;
    job.antialiasLevel = r.I32();
    job.slideWidth = GetDouble(r);
    job.slideHeight = GetDouble(r);
    job.outputFile = r.Str();
    r.End();
    return job;
}

std::string EncodeBatchPictureResult(const BatchPictureResult& result) {
    Automation::ByteWriter w;
    w.U8(result.ok ? 1 : 0);
    w.I32(result.pictureType);
    w.U8(result.complete ? 1 : 0);
    w.Str(result.error);
    w.U32(static_cast<std::uint32_t>(result.messages.size()));
    for (const std::string& m : result.messages)
        w.Str(m);
    return w.Take();
}

BatchPictureResult DecodeBatchPictureResult(const std::string& bytes) {
    Automation::ByteReader r(bytes);
    BatchPictureResult result;
    result.ok = r.U8() != 0;
    result.pictureType = r.I32();
    result.complete = r.U8() != 0;
    result.error = r.Str();
    const std::uint32_t n = r.U32();
    // The same check as for colours, counting at least four bytes for a message, even an empty
    // one.
    if (n > r.Left() / 4)
        Automation::ByteReader::Bad();
    for (std::uint32_t i = 0; i < n; ++i)
        result.messages.push_back(r.Str());
    r.End();
    return result;
}

BatchPictureResult MakeBatchPicture(const BatchPictureJob& job) {
    BatchPictureResult result;
    DmControl::Context& context = DmControl::Context::Instance();
    DmData::Dioramix* description = context.GetImageDescription();
    // The description is fetched before the reset and used after it, so Reset must keep that
    // object alive.
    context.Reset();
    if (!description) {
        result.error = "No renderer is available.";
        return result;
    }
    description->SetTarget(job.left, job.top, job.width, job.height, job.frameMarker, job.lowQuality, false);
    // Text that loads but yields no variations counts as unreadable too, so nothing is applied or
    // drawn from it.
    if (!description->LoadXmlText(job.description, 0) || description->GetVariations().empty()) {
        result.error = "The description could not be read.";
        return result;
    }
    // The colour table is shared by the whole process; it is set for each job, before Apply, so
    // that a picture doesn't take the colours of the one before.
    DmData::SchemeColorTable::SetSchemeColors(job.schemeColors);
    description->Apply(-1);
    const DescriptionPictureJob picture = PictureJobOf(job);
    result.ok = RenderDescriptionPicture(picture, result.error, &result.pictureType, &result.complete);
    return result;
}

DescriptionPictureJob PictureJobOf(const BatchPictureJob& job) {
    DescriptionPictureJob picture;
    // The scene is already in the context, so call this only after the description has been
    // applied.
    picture.sceneLoaded = true;
    picture.best = job.best;
    picture.antialiasLevel = job.antialiasLevel;
    picture.width = job.pictureWidth;
    picture.height = job.pictureHeight;
    picture.target = {true, job.left, job.top, job.width, job.height};
    picture.slideWidth = job.slideWidth;
    picture.slideHeight = job.slideHeight;
    picture.background = job.background;
    picture.outputFile = job.outputFile;
    return picture;
}

// Returns 0 when receiving fails, which is taken as the job's normal end, and 1 for an unexpected
// frame kind or an answer that can't be sent. Every way out of the loop passes the clean-up below
// it.
int RunBatchPictureProcess(int fd) {
    CollectedMessages collected;
    DmControl::SetMessageBoxService(&collected);
    // One connection to the presentation for the job, and one look for its
    // data slide, as the job itself does.
    const PPHelper::ApplicationSession session;
    DmControl::Context& context = DmControl::Context::Instance();
    if (DmData::Scene* scene = context.GetScene())
        scene->KeepDataSlideLookup(true);
    // As the batch job does, fonts are kept from one picture to the next.
    if (Renderer* renderer = context.GetRenderer())
        renderer->SetKeepFonts(true);
    MarkPicturePhase("ready");
    int code = 0;
    for (;;) {
        std::uint8_t kind = 0;
        std::string payload;
        if (!Automation::HostSocket::Receive(fd, kind, payload))
            break; // the job ended
        MarkPicturePhase("waited");
        if (kind != JobFrame) {
            code = 1;
            break;
        }
        BatchPictureResult result;
        // A job that throws, in decoding or in drawing, becomes a failed result with the
        // exception's text; the process still answers and goes on to the next job.
        try {
            const BatchPictureJob job = DecodeBatchPictureJob(payload);
            // Drops messages shown before this job, such as during start-up, so that they aren't
            // reported as its own.
            collected.messages.clear();
            result = MakeBatchPicture(job);
        } catch (const std::exception& failure) {
            result.ok = false;
            result.error = failure.what();
        }
        result.messages = std::move(collected.messages);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
        // next round.
        collected.messages.clear();
        if (!Automation::HostSocket::Send(fd, ResultFrame, EncodeBatchPictureResult(result))) {
            code = 1;
            break;
        }
    }
    // Renderer and scene are asked for again, not remembered from the start, because each job
    // resets the context in between.
    if (Renderer* renderer = context.GetRenderer())
        renderer->SetKeepFonts(false);
    if (DmData::Scene* scene = context.GetScene())
        scene->KeepDataSlideLookup(false);
    // The collector is a local object, so it must be unregistered before this function returns.
    DmControl::SetMessageBoxService(nullptr);
    return code;
}

} // namespace DmRenderer
