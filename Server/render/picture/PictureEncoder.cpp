#include "Server/render/picture/PictureEncoder.h"

#include "Server/model/base/MagickRuntime.h"

#include <Magick++.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace DmRenderer {

namespace {

static_assert(MAGICKCORE_QUANTUM_DEPTH == 16, "ImageMagick with 16-bit samples is assumed");

struct Rgb {
    std::uint8_t b, g, r;
};

// Which pixels of a frame are see-through: alpha 0, or in a frame without
// alpha pure white when white stands for the background.
struct SeeThrough {
    int channels;
    bool white;
    bool operator()(const std::uint8_t* p) const {
        return channels == 4 ? p[3] == 0 : white && p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
};

// At most `limit` colours that stand for the opaque pixels of a frame,
// chosen by ImageMagick's colour reduction (no dithering) from an even
// sample of them.
std::vector<Rgb> ChoosePalette(const PictureFrame& frame, int limit, SeeThrough seeThrough) {
    constexpr std::size_t kMaxSample = 1u << 16;
    const std::size_t total =
        static_cast<std::size_t>(frame.Width()) * static_cast<std::size_t>(frame.Height());
    const std::size_t step = std::max<std::size_t>(1, (total + kMaxSample - 1) / kMaxSample);
    const std::size_t channels = static_cast<std::size_t>(frame.Channels());

    std::vector<std::uint8_t> sample;
    sample.reserve((total / step + 1) * 3);
    for (std::size_t i = 0; i < total; i += step) {
        const std::uint8_t* p = frame.Data() + i * channels;
        if (seeThrough(p))
            continue;
        sample.insert(sample.end(), p, p + 3);
    }
    if (sample.empty())
        return {};

    const std::size_t count = sample.size() / 3;
    const std::size_t width = std::min<std::size_t>(count, 1024);
    const std::size_t height = (count + width - 1) / width;
    // Fill the last row with copies of the last pixel.
    while (sample.size() < width * height * 3)
        sample.insert(sample.end(), sample.end() - 3, sample.end());

    Magick::Image image =
        MakeMagickImage(sample.data(), static_cast<int>(width), static_cast<int>(height), 3);
    image.quantizeColors(static_cast<std::size_t>(limit));
    image.quantizeDither(false);
    image.quantize(false);

    const MagickCore::Image* core = image.constImage();
    std::vector<Rgb> palette;
    if (core->storage_class == MagickCore::PseudoClass && core->colormap) {
        for (std::size_t i = 0; i < core->colors && palette.size() < static_cast<std::size_t>(limit); ++i) {
            const auto& c = core->colormap[i];
            palette.push_back({static_cast<std::uint8_t>(c.blue / 257),
                               static_cast<std::uint8_t>(c.green / 257),
                               static_cast<std::uint8_t>(c.red / 257)});
        }
    }
    if (palette.empty())
        palette.push_back({sample[0], sample[1], sample[2]});
    return palette;
}

// The nearest palette entry of each colour met, remembered in a table
// indexed by a hash of the colour. One map serves frame after frame.
class PaletteMap {
public:
    PaletteMap() : cells_(kCells, Cell{kNone, 0}) {}

    // Forgets the colours of the palette before.
    void Reset(const std::vector<Rgb>& palette) {
        palette_ = &palette;
        std::fill(cells_.begin(), cells_.end(), Cell{kNone, 0});
    }

    std::uint8_t Index(const std::uint8_t* bgr) {
        const std::uint32_t key =
            static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
        Cell& cell = cells_[(key * 2654435761u) >> (32 - kBits)];
        if (cell.key != key)
            cell = Cell{key, Nearest(bgr[2], bgr[1], bgr[0])};
        return cell.index;
    }

private:
    static constexpr int kBits = 16;
    static constexpr std::size_t kCells = std::size_t{1} << kBits;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu; // no colour has this key
    struct Cell {
        std::uint32_t key;
        std::uint8_t index;
    };

    std::uint8_t Nearest(int r, int g, int b) const {
        const std::vector<Rgb>& palette = *palette_;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const int dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return static_cast<std::uint8_t>(best);
    }

    const std::vector<Rgb>* palette_ = nullptr;
    std::vector<Cell> cells_;
};

void PutU16(std::uint8_t* at, unsigned v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The 138-byte file and version 5 info header ImageMagick writes for a
// true-colour bitmap: bit fields for 32 bits, sRGB, intent "images".
constexpr std::size_t kBmpHeaderSize = 14 + 124;

void WriteBmpHeader(std::uint8_t* h, int width, int height, bool alpha, std::size_t imageSize) {
    std::memset(h, 0, kBmpHeaderSize);
    h[0] = 'B';
    h[1] = 'M';
    PutU32(h + 2, static_cast<std::uint32_t>(kBmpHeaderSize + imageSize));
    PutU32(h + 10, kBmpHeaderSize);
    PutU32(h + 14, 124);
    PutU32(h + 18, static_cast<std::uint32_t>(width));
    PutU32(h + 22, static_cast<std::uint32_t>(height));
    PutU16(h + 26, 1);
    PutU16(h + 28, alpha ? 32 : 24);
    PutU32(h + 30, alpha ? 3 : 0); // bit fields : plain RGB
    PutU32(h + 34, static_cast<std::uint32_t>(imageSize));
    PutU32(h + 54, 0x00FF0000u);
    PutU32(h + 58, 0x0000FF00u);
    PutU32(h + 62, 0x000000FFu);
    PutU32(h + 66, 0xFF000000u);
    PutU32(h + 70, 0x73524742u); // 'sRGB'
    PutU32(h + 122, 4);
}

// The string table of the LZW coder: (prefix code, byte) to code, each
// entry one word, open addressing over twice as many slots as codes, small
// enough to stay in the nearest cache. One table serves frame after frame.
class LzwTable {
public:
    LzwTable() : slots_(kSlots, 0u) {}

    void Clear() { std::fill(slots_.begin(), slots_.end(), 0u); }

    // The code of the string, or -1 with slot where it would go.
    int Find(int prefix, int byte, std::size_t& slot) const {
        const std::uint32_t pair = static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(byte);
        std::size_t k = (pair * 2654435761u) >> (32 - kSlotBits);
        for (;;) {
            const std::uint32_t entry = slots_[k];
            if (entry == 0) {
                slot = k;
                return -1;
            }
            if (entry >> kCodeBits == pair)
                return static_cast<int>(entry & kCodeMask);
            k = (k + 1) & (kSlots - 1);
        }
    }

    // Codes start above the clear and end codes, so no entry is 0.
    void Add(std::size_t slot, int prefix, int byte, int code) {
        slots_[slot] = (static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(byte))
                           << kCodeBits |
                       static_cast<std::uint32_t>(code);
    }

private:
    static constexpr int kCodeBits = 12; // above them a 12-bit prefix and a byte
    static constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
    static constexpr int kSlotBits = 13;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    std::vector<std::uint32_t> slots_;
};

// GIF image data: variable-length LZW codes of up to 12 bits, the table
// restarting with a clear code once it holds 4096 entries, packed into
// sub-blocks of 254 bytes.
class LzwWriter {
public:
    LzwWriter(std::vector<std::uint8_t>& out, int minimumCodeSize, LzwTable& table)
        : out_(out), table_(table), dataSize_(minimumCodeSize + 1), clearCode_(1 << minimumCodeSize) {
        table_.Clear();
        out_.push_back(static_cast<std::uint8_t>(minimumCodeSize));
        Restart();
        Output(clearCode_);
    }

    void Put(std::uint8_t index) {
        if (!started_) {
            waiting_ = index;
            started_ = true;
            return;
        }
        std::size_t slot = 0;
        const int code = table_.Find(waiting_, index, slot);
        if (code >= 0) {
            waiting_ = code;
            return;
        }
        Output(waiting_);
        if (freeCode_ < kTableSize) {
            table_.Add(slot, waiting_, index, freeCode_++);
        } else {
            table_.Clear();
            freeCode_ = clearCode_ + 2;
            Output(clearCode_);
            Restart();
        }
        waiting_ = index;
    }

    void Finish() {
        if (started_)
            Output(waiting_);
        Output(clearCode_ + 1);
        if (bits_ > 0)
            Byte(static_cast<std::uint8_t>(datum_ & 0xFF));
        if (length_ > 0)
            Flush();
        out_.push_back(0); // block terminator
    }

private:
    static constexpr int kMaxBits = 12;
    static constexpr int kTableSize = 1 << kMaxBits;

    void Restart() {
        bitsPerCode_ = dataSize_;
        maxCode_ = (1 << bitsPerCode_) - 1;
        freeCode_ = std::max(freeCode_, clearCode_ + 2);
    }

    void Output(int code) {
        datum_ |= static_cast<std::uint64_t>(code) << bits_;
        bits_ += bitsPerCode_;
        while (bits_ >= 8) {
            Byte(static_cast<std::uint8_t>(datum_ & 0xFF));
            datum_ >>= 8;
            bits_ -= 8;
        }
        if (freeCode_ > maxCode_) {
            ++bitsPerCode_;
            maxCode_ = bitsPerCode_ == kMaxBits ? kTableSize : (1 << bitsPerCode_) - 1;
        }
    }

    void Byte(std::uint8_t b) {
        packet_[length_++] = b;
        if (length_ >= 254)
            Flush();
    }

    void Flush() {
        out_.push_back(static_cast<std::uint8_t>(length_));
        out_.insert(out_.end(), packet_, packet_ + length_);
        length_ = 0;
    }

    std::vector<std::uint8_t>& out_;
    LzwTable& table_;
    const int dataSize_;
    const int clearCode_;
    int bitsPerCode_ = 0;
    int maxCode_ = 0;
    int freeCode_ = 0;
    std::uint64_t datum_ = 0;
    int bits_ = 0;
    std::uint8_t packet_[256] = {};
    int length_ = 0;
    bool started_ = false;
    int waiting_ = 0;
};

} // namespace

std::vector<DmData::FilePart> BmpFileParts(const PictureFrame& frame, std::vector<std::uint8_t>& header) {
    static constexpr std::uint8_t kPadding[3] = {};
    const bool alpha = frame.HasAlpha();
    const int width = frame.Width(), height = frame.Height();
    const std::size_t row = static_cast<std::size_t>(width) * (alpha ? 4 : 3);
    const std::size_t stride = (row + 3) / 4 * 4;
    header.resize(kBmpHeaderSize);
    WriteBmpHeader(header.data(), width, height, alpha, stride * static_cast<std::size_t>(height));
    std::vector<DmData::FilePart> parts{{header.data(), header.size()}};
    // Rows bottom-up, padded with zeros; the frame's pixels are already
    // blue, green, red (alpha). Rows that follow each other in memory, as a
    // rendered bitmap's do, make one part.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* from = frame.Row(y);
        DmData::FilePart& last = parts.back();
        if (stride == row && parts.size() > 1 &&
            static_cast<const std::uint8_t*>(last.data) + last.size == from)
            last.size += row;
        else
            parts.push_back({from, row});
        if (stride > row)
            parts.push_back({kPadding, stride - row});
    }
    return parts;
}

std::vector<std::uint8_t> EncodeBmp(const PictureFrame& frame) {
    std::vector<std::uint8_t> header;
    const std::vector<DmData::FilePart> parts = BmpFileParts(frame, header);
    std::size_t size = 0;
    for (const DmData::FilePart& part : parts)
        size += part.size;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    for (const DmData::FilePart& part : parts) {
        const auto* from = static_cast<const std::uint8_t*>(part.data);
        bytes.insert(bytes.end(), from, from + part.size);
    }
    return bytes;
}

// One frame reduced to its own palette and compressed.
struct AnimatedGifWriter::Encoded {
    std::vector<Rgb> palette; // without the see-through entry
    bool transparent = false; // the see-through entry follows the palette
    int bitsPerPixel = 1;
    std::vector<std::uint8_t> data; // LZW image data with its sub-blocks

    std::size_t Entries() const { return palette.size() + (transparent ? 1 : 0); }
    bool SameTable(const Encoded& other) const {
        return transparent == other.transparent && bitsPerPixel == other.bitsPerPixel &&
               palette.size() == other.palette.size() &&
               std::equal(palette.begin(), palette.end(), other.palette.begin(),
                          [](const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; });
    }
};

// What a worker keeps from one frame to the next.
struct AnimatedGifWriter::Scratch {
    PaletteMap map;
    LzwTable table;
};

namespace {

// Frames are reduced beside the drawing, which keeps the cores busy: a
// worker for every two cores left free, at least one and at most two (one
// keeps up with the drawing; the second covers a slow frame).
std::size_t EncoderWorkers() {
    const double cores = std::max(1u, std::thread::hardware_concurrency());
    double load = 0.0;
    if (getloadavg(&load, 1) != 1)
        load = 0.0;
    return static_cast<std::size_t>(std::clamp((cores - load) / 2.0, 1.0, 2.0));
}

} // namespace

AnimatedGifWriter::AnimatedGifWriter(int colours, int delay, int disposal, bool whiteSeeThrough)
    : colours_(std::clamp(colours, 2, 256)), delay_(delay), disposal_(disposal),
      whiteSeeThrough_(whiteSeeThrough), workers_(EncoderWorkers()) {
    InitializeMagickOnce();
}

AnimatedGifWriter::~AnimatedGifWriter() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

AnimatedGifWriter::Encoded AnimatedGifWriter::Encode(const PictureFrame& frame, int colours,
                                                     bool whiteSeeThrough, Scratch& scratch) {
    Encoded e;
    const std::size_t pixels =
        static_cast<std::size_t>(frame.Width()) * static_cast<std::size_t>(frame.Height());
    const int channels = frame.Channels();
    const SeeThrough seeThrough{channels, whiteSeeThrough};
    if (frame.HasAlpha() || whiteSeeThrough)
        for (std::size_t i = 0; i < pixels && !e.transparent; ++i)
            e.transparent = seeThrough(frame.Data() + i * static_cast<std::size_t>(channels));
    e.palette = ChoosePalette(frame, e.transparent ? colours - 1 : colours, seeThrough);
    while (e.bitsPerPixel < 8 && (std::size_t{1} << e.bitsPerPixel) < e.Entries())
        ++e.bitsPerPixel;
    const std::uint8_t transparentIndex = static_cast<std::uint8_t>(e.palette.size());
    scratch.map.Reset(e.palette);
    LzwWriter lzw(e.data, std::max(e.bitsPerPixel, 2), scratch.table);
    const std::uint8_t* p = frame.Data();
    // Runs of one colour are common: a pixel like the one before has its index.
    std::uint64_t lastPixel = ~std::uint64_t{0}; // no pixel has this value
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < pixels; ++i, p += channels) {
        std::uint32_t pixel = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                              static_cast<std::uint32_t>(p[2]) << 16;
        if (channels == 4)
            pixel |= static_cast<std::uint32_t>(p[3]) << 24;
        if (pixel != lastPixel) {
            lastPixel = pixel;
            lastIndex = seeThrough(p) ? transparentIndex : scratch.map.Index(p);
        }
        lzw.Put(lastIndex);
    }
    lzw.Finish();
    return e;
}

void AnimatedGifWriter::Work() {
    Scratch scratch;
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
        if (stop_)
            return;
        auto [index, frame] = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        hold.unlock();
        std::optional<Encoded> encoded;
        std::exception_ptr error;
        try {
            encoded = Encode(frame, colours_, whiteSeeThrough_, scratch);
        } catch (...) {
            error = std::current_exception();
        }
        // The frame's pixels go back before the next frame needs a block.
        frame = PictureFrame();
        hold.lock();
        --busy_;
        if (encoded)
            done_[static_cast<std::size_t>(index)] = std::move(*encoded);
        else if (!error_)
            error_ = error;
        finished_.notify_all();
    }
}

void AnimatedGifWriter::Wait(std::size_t inFlight) {
    std::unique_lock<std::mutex> hold(mutex_);
    finished_.wait(hold, [&] { return queue_.size() + busy_ <= inFlight; });
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
}

void AnimatedGifWriter::Add(PictureFrame frame) {
    if (frames_ == 0) {
        width_ = frame.Width();
        height_ = frame.Height();
    } else if (frame.Width() != width_ || frame.Height() != height_) {
        throw Magick::ErrorImage("the frames of the animation differ in size");
    }
    // The workers read pixels of the frame's own.
    frame.Own();
    // Frames are reduced while the next ones are drawn; one more than the
    // workers take may wait for them.
    Wait(workers_);
    {
        std::lock_guard<std::mutex> hold(mutex_);
        done_.emplace_back();
        queue_.emplace_back(frames_++, std::move(frame));
    }
    if (threads_.size() < workers_)
        threads_.emplace_back([this] { Work(); });
    wake_.notify_one();
}

std::vector<std::uint8_t> AnimatedGifWriter::Finish() {
    Wait(0);
    if (done_.empty())
        return {};
    std::size_t size = 1024;
    for (const Encoded& e : done_)
        size += e.data.size() + 3 * 256 + 32;
    std::vector<std::uint8_t> out;
    out.reserve(size);
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // A colour table; the see-through entry and the unused ones are black.
    auto table = [&](const Encoded& e) {
        for (std::size_t i = 0; i < (std::size_t{1} << e.bitsPerPixel); ++i) {
            if (i < e.palette.size()) {
                out.push_back(e.palette[i].r);
                out.push_back(e.palette[i].g);
                out.push_back(e.palette[i].b);
            } else {
                out.insert(out.end(), 3, 0);
            }
        }
    };
    const Encoded& global = done_.front();
    for (const char c : {'G', 'I', 'F', '8', '9', 'a'})
        out.push_back(static_cast<std::uint8_t>(c));
    u16(static_cast<unsigned>(width_));
    u16(static_cast<unsigned>(height_));
    out.push_back(static_cast<std::uint8_t>(0x80 | (7 << 4) | (global.bitsPerPixel - 1)));
    out.push_back(0); // background colour index
    out.push_back(0); // pixel aspect ratio
    table(global);
    for (std::size_t f = 0; f < done_.size(); ++f) {
        Encoded& e = done_[f];
        // Graphic control: disposal, delay and the see-through entry.
        out.insert(out.end(), {0x21, 0xF9, 0x04});
        out.push_back(static_cast<std::uint8_t>((disposal_ & 7) << 2 | (e.transparent ? 1 : 0)));
        u16(static_cast<unsigned>(delay_));
        out.push_back(static_cast<std::uint8_t>(e.transparent ? e.palette.size() : 0));
        out.push_back(0);
        if (f == 0 && done_.size() > 1) {
            // Loop for ever.
            const char* app = "NETSCAPE2.0";
            out.insert(out.end(), {0x21, 0xFF, 0x0B});
            out.insert(out.end(), app, app + 11);
            out.insert(out.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
        }
        out.push_back(0x2C);
        u16(0);
        u16(0);
        u16(static_cast<unsigned>(width_));
        u16(static_cast<unsigned>(height_));
        // A frame whose palette is not the first one's brings its own.
        if (f == 0 || e.SameTable(global)) {
            out.push_back(0);
        } else {
            out.push_back(static_cast<std::uint8_t>(0x80 | (e.bitsPerPixel - 1)));
            table(e);
        }
        out.insert(out.end(), e.data.begin(), e.data.end());
        if (f > 0)
            std::vector<std::uint8_t>().swap(e.data);
    }
    out.push_back(0x3B);
    done_.clear();
    return out;
}

std::vector<std::uint8_t> EncodeAnimatedGif(const std::vector<PictureFrame>& frames, int colours, int delay,
                                            int disposal) {
    AnimatedGifWriter writer(colours, delay, disposal);
    for (const PictureFrame& f : frames)
        writer.Add(f);
    return writer.Finish();
}

} // namespace DmRenderer
