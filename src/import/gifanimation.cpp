#include "import/gifanimation.h"

#include "image/bitmap.h"
#include "image/extended.h"
#include "image/regularfile.h"
#include "import/convert.h"
#include "import/giflzw.h"

#include <QRegion>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace vorn {

// ---- thumbnail size ------------------------------------------------------------------------

QSize thumbnailSize(QSize screen, bool* shrunk) {
    // The quotients are extended; r is stored in single.
    int width = screen.width(), height = screen.height();
    bool steps = false;
    if (width > kThumbMaxWidth) {
        const float r = storedQuotient<float>(width, kThumbMaxWidth);
        width = kThumbMaxWidth;
        height = int(roundEven(Ext(height) / r));
        steps = true;
    }
    if (height > kThumbMaxHeight) {
        const float r = storedQuotient<float>(height, kThumbMaxHeight);
        height = kThumbMaxHeight;
        width = int(roundEven(Ext(width) / r));
        steps = true;
    }
    if (shrunk) *shrunk = steps;
    // A screen far longer than wide would round its short side to 0 and get no thumbnail.
    return {std::max(width, 1), std::max(height, 1)};
}

// ---- frame pictures --------------------------------------------------------------------------

namespace {

std::size_t partBytes(const QRect& area) { return 3 * std::size_t(area.width()) * std::size_t(area.height()); }

// Rows of `area` of a 24-bit picture to or from bytes packed row after row.
void packArea(const QImage& img, const QRect& area, std::uint8_t* out) {
    const std::size_t row = 3 * std::size_t(area.width());
    for (int y = 0; y < area.height(); ++y, out += row)
        std::memcpy(out, img.constScanLine(area.top() + y) + 3 * qsizetype(area.left()), row);
}
void unpackArea(const std::uint8_t* in, const QRect& area, QImage& img) {
    const std::size_t row = 3 * std::size_t(area.width());
    for (int y = 0; y < area.height(); ++y, in += row)
        std::memcpy(img.scanLine(area.top() + y) + 3 * qsizetype(area.left()), in, row);
}

}  // namespace

QImage GifFrames::thumbnail(int i) const {
    if (i < 0 || i >= int(thumbs_.size())) return {};
    // From the last whole one up to i, each part over the one before.
    const QRect whole(QPoint(0, 0), thumbSize_);
    int k = i;
    while (k > 0 && thumbs_[std::size_t(k)].area != whole) --k;
    QImage out(thumbSize_, kBitmapFormat);
    for (; k <= i; ++k) {
        const ThumbPart& part = thumbs_[std::size_t(k)];
        if (!part.area.isEmpty()) unpackArea(part.pixels, part.area, out);
    }
    return out;
}

std::size_t GifFrames::keptBytes() const {
    std::size_t n = frames_.capacity() * sizeof(Frame) + thumbs_.capacity() * sizeof(ThumbPart) +
                    colourTables_ * sizeof(Colours);
    for (const Frame& f : frames_) n += std::size_t(f.rect.width()) * std::size_t(f.rect.height());
    for (const ThumbPart& t : thumbs_) n += partBytes(t.area);
    return n;
}

std::size_t GifAnimation::keptBytes() const { return std::size_t(composition_.sizeInBytes()) + frames_->keptBytes(); }

bool GifAnimation::allocateScreen(QSize screen) {
    const qsizetype bpl = (3 * qsizetype(screen.width()) + 3) & ~qsizetype(3);
    // A lent area's rows are the screen's, bpl bytes apart, and a picture may read a whole
    // row's worth from where its last row starts (QImage::copy does): one row more keeps that
    // within the memory.
    const std::size_t rows = std::size_t(screen.height()) + 1;
    pixels_.reset(new (std::nothrow) std::uint8_t[std::size_t(bpl) * rows]);
    if (!pixels_) return false;
    std::memset(pixels_.get() + bpl * screen.height(), 0, std::size_t(bpl));
    composition_ = QImage(pixels_.get(), screen.width(), screen.height(), bpl, kBitmapFormat);
    return !composition_.isNull();
}

void GifAnimation::drawFrame(int Frame) {
    if (Frame < 0 || Frame >= frameCount()) return;
    const GifFrames::Frame& f = frames_->frames_[std::size_t(Frame)];
    if (f.rect.isEmpty()) return;
    const int w = f.rect.width();
    const std::uint32_t* colour = f.colour;
    for (int y = 0; y < f.rect.height(); ++y) {
        const std::uint8_t* in = f.pixels + std::size_t(y) * std::size_t(w);
        uchar* out = row(f.rect.top() + y) + 3 * qsizetype(f.rect.left());
        for (int x = 0; x < w; ++x, out += 3) {
            const std::uint32_t c = colour[in[x]];
            if (c & GifFrames::kSkip) continue;
            out[0] = uchar(c);
            out[1] = uchar(c >> 8);
            out[2] = uchar(c >> 16);
        }
    }
}

std::int64_t GifFrames::drawBytes(int first, int last) const {
    std::int64_t n = 0;
    for (int i = std::max(first, 0); i <= std::min(last, frameCount() - 1); ++i)
        n += std::int64_t(partBytes(frames_[std::size_t(i)].rect));
    return n;
}

std::optional<DrawUndo> GifAnimation::keepUnder(int first, int last) const {
    // The frames' rectangles as a region: overlapping frames keep their pixels once.
    QRegion covered;
    for (int i = std::max(first, 0); i <= std::min(last, frameCount() - 1); ++i)
        if (const QRect& r = frames_->frames_[std::size_t(i)].rect; !r.isEmpty()) covered += r;
    DrawUndo undo;
    for (const QRect& r : covered) {
        undo.rects_.push_back(r);
        undo.bytes_ += partBytes(r);
    }
    if (undo.bytes_ == 0) return undo;
    undo.pixels_.reset(new (std::nothrow) std::uint8_t[undo.bytes_]);
    if (!undo.pixels_) return std::nullopt;
    std::uint8_t* out = undo.pixels_.get();
    for (const QRect& r : undo.rects_) {
        packArea(composition_, r, out);
        out += partBytes(r);
    }
    return undo;
}

void GifAnimation::putBack(const DrawUndo& undo) {
    const std::uint8_t* in = undo.pixels_.get();
    for (const QRect& r : undo.rects_) {
        const std::size_t line = 3 * std::size_t(r.width());
        for (int y = 0; y < r.height(); ++y, in += line)
            std::memcpy(row(r.top() + y) + 3 * qsizetype(r.left()), in, line);
    }
}

void GifAnimation::GIF_GetFullFrame(int Frame, QImage& bmp) {
    if (Frame < 0 || Frame >= frameCount()) return;
    drawFrame(Frame);
    bmp = composition_.copy();
}

void GifAnimation::GIF_GetSumaFrame(int Frame, QImage& bmp) {
    if (Frame < 0 || Frame >= frameCount()) return;
    for (int i = 0; i <= Frame; ++i) drawFrame(i);
    bmp = composition_.copy();
}

void GifAnimation::GIF_GetFrame(int Frame, QImage& bmp) { GIF_GetFullFrame(Frame, bmp); }

void GifAnimation::GIF_GetStretchFrame(int Frame, QImage& bmp) {
    if (Frame < 0 || Frame >= frameCount()) return;
    drawFrame(Frame);
    bmp = makeBitmap(thumbSize().width(), thumbSize().height());
    RGB2PICX(composition_, bmp, 100, false, 0xFFFFFF, false);
}

QImage GifAnimation::compositionArea(QRect area) const {
    area &= composition_.rect();
    if (area.isEmpty()) return {};
    const qsizetype bpl = composition_.bytesPerLine();
    // The lent picture holds a share of the memory until its last copy is gone, so it cannot
    // outlive what it reads.
    auto* share = new std::shared_ptr<std::uint8_t[]>(pixels_);
    const auto release = [](void* p) { delete static_cast<std::shared_ptr<std::uint8_t[]>*>(p); };
    // Over const memory: writing to the picture makes a copy of its own instead of drawing into
    // the composition.
    const uchar* first = pixels_.get() + area.top() * bpl + 3 * qsizetype(area.left());
    return QImage(first, area.width(), area.height(), bpl, kBitmapFormat, release, share);
}

QImage GifAnimation::fullFrameArea(int Frame, QRect area) {
    if (Frame < 0 || Frame >= frameCount()) return {};
    drawFrame(Frame);
    return compositionArea(area).copy();
}

QImage GifAnimation::sumaFrameArea(int Frame, QRect area) {
    if (Frame < 0 || Frame >= frameCount()) return {};
    for (int i = 0; i <= Frame; ++i) drawFrame(i);
    return compositionArea(area).copy();
}

// ---- reading ------------------------------------------------------------------------------

std::int64_t GifAnimation::screenBytes(QSize screen) {
    const std::int64_t bpl = (3 * std::int64_t(screen.width()) + 3) & ~std::int64_t(3);
    return 2 * bpl * screen.height();
}

namespace {

constexpr std::int64_t kReadBlock = std::int64_t(64) << 10;   // giflib asks for a few bytes at a time
constexpr std::int64_t kStripeBytes = std::int64_t(4) << 20;  // screen work between two progress reports

// Where giflib's bytes come from: memory, or a file read block by block into `buffer` (a system
// call for every few bytes giflib asks for would cost more than decoding a small GIF), so that
// only the frames kept take memory.
struct Input {
    std::span<const std::uint8_t> bytes;  // not yet handed to giflib: in memory, or in the buffer
    RegularFile* file = nullptr;
    std::vector<std::uint8_t> buffer;
    QString fileError;
    std::int64_t read = 0, length = 0;  // bytes handed to giflib, of all there are
};

// Refills the buffer from the file; false at its end or on a fault.
bool refill(Input& in) {
    if (!in.file || !in.fileError.isEmpty()) return false;
    if (in.buffer.empty()) in.buffer.resize(std::size_t(std::clamp<std::int64_t>(in.length, 1, kReadBlock)));
    const Result<qint64> got = in.file->read(reinterpret_cast<char*>(in.buffer.data()), qint64(in.buffer.size()));
    if (!got) {
        in.fileError = got.error();
        return false;
    }
    in.bytes = std::span<const std::uint8_t>(in.buffer.data(), std::size_t(*got));
    return *got > 0;
}

int readInput(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<Input*>(gif->UserData);
    std::size_t given = 0;
    while (given < std::size_t(std::max(n, 0))) {
        if (in->bytes.empty() && !refill(*in)) break;
        const std::size_t k = std::min(std::size_t(n) - given, in->bytes.size());
        std::memcpy(buf + given, in->bytes.data(), k);
        in->bytes = in->bytes.subspan(k);
        given += k;
    }
    in->read += std::int64_t(given);
    return int(given);
}

struct GifCloser {
    void operator()(GifFileType* g) const { DGifCloseFile(g, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// giflib's error code in words. It leaves the code at 0 when the data ends right after an image
// descriptor.
QString giflibReason(int code) {
    switch (code) {
    case 0:
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON: return QStringLiteral("its data ends early");
    case D_GIF_ERR_NOT_GIF_FILE: return QStringLiteral("it is not a GIF file");
    case D_GIF_ERR_NO_SCRN_DSCR: return QStringLiteral("its screen descriptor is missing");
    case D_GIF_ERR_NO_IMAG_DSCR: return QStringLiteral("an image descriptor is missing");
    case D_GIF_ERR_NO_COLOR_MAP: return QStringLiteral("a colour table is missing");
    case D_GIF_ERR_WRONG_RECORD: return QStringLiteral("a block of an unknown kind follows");
    case D_GIF_ERR_DATA_TOO_BIG: return QStringLiteral("an image holds more data than its size");
    case D_GIF_ERR_NOT_ENOUGH_MEM: return QStringLiteral("there is not enough memory");
    case D_GIF_ERR_IMAGE_DEFECT: return QStringLiteral("an image is defective");
    default: break;
    }
    const char* s = GifErrorString(code);
    return s ? QString::fromUtf8(s) : QStringLiteral("a fault the decoder does not name");
}

// Stream row r of an image of `height` rows: its row on screen (interlaced: the four passes
// rows 0, 8, ..; 4, 12, ..; 2, 6, ..; 1, 3, ..).
int interlacedRow(int r, int height) {
    static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p) {
        const int inPass = (height - start[p] + step[p] - 1) / step[p];
        if (r < inPass) return start[p] + r * step[p];
        r -= inPass;
    }
    return height - 1;  // not reached: the passes hold every row
}

}  // namespace

class GifReader {
public:
    GifReader(Input& in, std::int64_t budget, const Progress& progress, std::int64_t held)
        : in_(in), budget_(budget), held_(std::max<std::int64_t>(held, 0)), progress_(progress) {}

    // Frames were left out, or the GIF refused, only because of what the import held already.
    bool heldInTheWay() const { return heldInTheWay_; }

    Result<GifLoad> read() {
        GifLoad out;
        int err = 0;
        GifHandle gif(DGifOpen(&in_, readInput, &err));
        if (!gif) return fail(decodeReason(err));

        const QSize screen(gif->SWidth, gif->SHeight);
        if (screen.isEmpty())
            return fail(
                QStringLiteral("the GIF's logical screen is %1 x %2 pixels").arg(screen.width()).arg(screen.height()));
        used_ = GifAnimation::screenBytes(screen);
        if (!fits(used_))
            return fail(QStringLiteral("the GIF's logical screen of %1 x %2 pixels would need %3")
                            .arg(screen.width())
                            .arg(screen.height())
                            .arg(megabytes(used_)) +
                        beyondBudget(used_, held_, budget_));

        anim_.reset(new GifAnimation);
        frames_ = std::make_shared<GifFrames>();
        frames_->screen_ = screen;
        anim_->frames_ = frames_;
        if (!anim_->allocateScreen(screen))
            return fail(QStringLiteral("there is not enough memory for a %1 x %2 picture")
                            .arg(screen.width())
                            .arg(screen.height()));
        screenPart_ = 3 * std::int64_t(screen.width()) * screen.height();
        if (!fillBackground(backgroundOf(gif.get()))) return cancelled();
        frames_->thumbSize_ = thumbnailSize(screen, &frames_->thumbsShrunk_);
        if (!startThumbnails()) return fail(QStringLiteral("there is not enough memory for the frames' thumbnails"));

        QString stop;  // why reading ended before the trailer, if it did
        Control control;
        for (bool more = true; more && stop.isEmpty();) {
            if (!report()) return cancelled();
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
                // Ending at a record boundary is only a missing trailer; anything else is damage.
                if (gif->Error != D_GIF_ERR_READ_FAILED || !in_.fileError.isEmpty()) stop = damage(gif.get());
                break;
            }
            switch (type) {
            case IMAGE_DESC_RECORD_TYPE:
                if (anim_->frameCount() == kGifMaxFrames) {
                    out.notice = QStringLiteral("The GIF has more than %1 frames; only the first %1 were loaded.")
                                     .arg(kGifMaxFrames);
                    more = false;
                    break;
                }
                if (DGifGetImageHeader(gif.get()) != GIF_OK) {
                    stop = damage(gif.get());
                    break;
                }
                if (const Result<void> frame = readFrame(gif.get(), control.transparent); !frame) {
                    if (stopped_) return cancelled();
                    stop = frame.error();
                    break;
                }
                control = {};  // a control block covers the one image after it
                break;
            case EXTENSION_RECORD_TYPE:
                if (!readExtension(gif.get(), control)) stop = damage(gif.get());
                break;
            case TERMINATE_RECORD_TYPE:
            default: more = false; break;
            }
        }

        if (!report()) return cancelled();  // all read: the bar is full
        const int n = anim_->frameCount();
        if (n == 0) return fail(stop.isEmpty() ? QStringLiteral("the GIF holds no frame") : stop);
        if (n == 1)
            return fail(stop.isEmpty() ? QStringLiteral("the GIF holds a single frame, and an animation "
                                                        "needs at least 2")
                                       : stop);
        if (!stop.isEmpty())
            out.notice = QStringLiteral("Only the first %1 frames of the GIF were loaded: %2.").arg(n).arg(stop);
        frames_->frames_.shrink_to_fit();
        out.gif = std::move(anim_);
        return out;
    }

private:
    // How far the load has come: the file's bytes read, then the screen's filled and reduced
    // for the first thumbnail.
    bool report() {
        stopped_ = !goOn(progress_, in_.read + screenDone_, std::max(in_.length, in_.read) + 2 * screenPart_);
        return !stopped_;
    }
    static Result<GifLoad> cancelled() { return fail(QStringLiteral("the load was cancelled")); }

    QString decodeReason(int code) const {
        if (!in_.fileError.isEmpty()) return in_.fileError;
        if (code == D_GIF_ERR_NOT_GIF_FILE) return QStringLiteral("it is not a GIF file");
        return QStringLiteral("the GIF cannot be decoded (%1)").arg(giflibReason(code));
    }

    // Damage met while reading the frame after the whole ones, named by its place.
    QString damaged(const QString& reason) const {
        const int whole = anim_->frameCount();
        if (whole == 0) return QStringLiteral("the GIF's first frame is damaged (%1)").arg(reason);
        return QStringLiteral("the GIF is damaged after frame %1 (%2)").arg(whole).arg(reason);
    }

    QString damage(GifFileType* gif) const {
        if (!in_.fileError.isEmpty()) return in_.fileError;
        return damaged(giflibReason(gif->Error));
    }

    // Whether `need` bytes of this GIF fit the budget beside what is held already.
    bool fits(std::int64_t need) {
        if (held_ + need <= budget_) return true;
        if (need <= budget_) heldInTheWay_ = true;
        return false;
    }

    QString overBudget(std::int64_t need) const {
        return QStringLiteral("frame %1 would bring the import to %2")
                   .arg(anim_->frameCount() + 1)
                   .arg(megabytes(need)) +
               beyondBudget(need, held_, budget_, QStringLiteral("it"));
    }

    // QImage::fill goes pixel by pixel through a 24-bit picture, seconds for a large screen: one
    // row is filled so and copied down, in stripes with a report after each (the fill is where a
    // large screen's memory is first touched); false when the report says stop.
    bool fillBackground(const QColor& c) {
        const int w = anim_->composition_.width(), h = anim_->composition_.height();
        const std::size_t line = 3 * std::size_t(w);
        std::uint8_t* first = anim_->row(0);
        for (int x = 0; x < w; ++x) {
            first[3 * x] = uchar(c.blue());
            first[3 * x + 1] = uchar(c.green());
            first[3 * x + 2] = uchar(c.red());
        }
        const int stripe = int(std::clamp<std::int64_t>(kStripeBytes / std::int64_t(line), 1, h));
        for (int top = 0; top < h; top += stripe) {
            const int end = std::min(top + stripe, h);
            for (int y = std::max(top, 1); y < end; ++y) std::memcpy(anim_->row(y), first, line);
            screenDone_ = screenPart_ * end / h;
            if (!report()) return false;
        }
        return true;
    }

    static QColor backgroundOf(const GifFileType* gif) {
        const ColorMapObject* map = gif->SColorMap;
        if (!map || gif->SBackGroundColor < 0 || gif->SBackGroundColor >= map->ColorCount) return Qt::black;
        const GifColorType& c = map->Colors[gif->SBackGroundColor];
        return QColor(c.Red, c.Green, c.Blue);
    }

    // The frame's colours by index: its own table, else the global one, else grey levels over
    // its code size. Transparent and missing entries are kSkip.
    static void fillColours(const GifFileType* gif, int transparent, int codeSize, GifFrames::Colours& colour) {
        colour.fill(GifFrames::kSkip);
        const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        if (map && map->Colors) {
            const int n = std::clamp(map->ColorCount, 0, 256);
            for (int k = 0; k < n; ++k) {
                const GifColorType& c = map->Colors[k];
                colour[std::size_t(k)] = std::uint32_t(c.Blue) | (std::uint32_t(c.Green) << 8) |
                                         (std::uint32_t(c.Red) << 16);
            }
        } else {
            const int bits = std::clamp(codeSize, 1, 8);
            const int top = (1 << bits) - 1;
            for (int k = 0; k <= top; ++k) colour[std::size_t(k)] = std::uint32_t((k * 255) / top) * 0x010101u;
        }
        if (transparent >= 0 && transparent < 256) colour[std::size_t(transparent)] = GifFrames::kSkip;
    }

    // How the image whose header was just read is decoded: straight into the frame when it lies
    // wholly on the screen in row order, else through a scratch copy of its rows down to the last
    // visible one (interlaced: all rows), of which the visible part is kept.
    struct Layout {
        std::size_t size = 0;     // visible pixels, kept
        std::size_t scratch = 0;  // rows decoded on the way, not kept
        bool direct = false;
        int rows = 0;
    };
    static Layout layoutOf(const GifImageDesc& d, const QRect& rect) {
        Layout l;
        l.size = std::size_t(rect.width()) * std::size_t(rect.height());
        l.direct = rect.width() == d.Width && rect.height() == d.Height && !d.Interlace;
        l.rows = d.Interlace ? d.Height : rect.bottom() - d.Top + 1;
        l.scratch = l.direct ? 0 : std::size_t(d.Width) * std::size_t(l.rows) + kGifLzwSlack;
        return l;
    }

    // Reads the image whose header was just read; refused when it is damaged or would pass the
    // budget, and then the frame is not kept.
    Result<void> readFrame(GifFileType* gif, int transparent) {
        const GifImageDesc& d = gif->Image;
        GifFrames::Frame f;
        const QRect whole(d.Left, d.Top, d.Width, d.Height);
        f.rect = (d.Width > 0 && d.Height > 0) ? whole & anim_->composition_.rect() : QRect();
        if (f.rect.isEmpty()) f.rect = QRect();
        const Layout l = f.rect.isEmpty() ? Layout{} : layoutOf(d, f.rect);
        const ThumbPlan thumb = planThumbnail(f.rect);
        // The frame's pixels, its thumbnail and its colours (unless the frame before has the
        // same) stay; the scratch rows and the data only while it is decoded.
        const std::int64_t kept = std::int64_t(l.size + (l.direct ? kGifLzwSlack : 0) + partBytes(thumb.kept) +
                                               sizeof(GifFrames::Colours) + sizeof(GifFrames::Frame) +
                                               sizeof(GifFrames::ThumbPart));
        const std::int64_t need = used_ + kept + std::int64_t(std::max(l.scratch, rows_.capacity()) + data_.capacity());
        if (!fits(need)) return fail(overBudget(need));
        const Result<int> codeSize = readImageData(gif, !f.rect.isEmpty(), need);
        if (!codeSize) return fail(codeSize.error());
        GifFrames::Colours colour;
        fillColours(gif, transparent, *codeSize, colour);
        const bool sameColours = lastColours_ && std::equal(colour.begin(), colour.end(), lastColours_);
        if (!f.rect.isEmpty()) {
            Result<void> decoded = decodeFrame(d, *codeSize, l, f);
            if (!decoded) return decoded;
        }
        if (!sameColours) {
            auto* table = reinterpret_cast<std::uint32_t*>(frames_->store_.take(sizeof(colour)));
            if (!table) return fail(QStringLiteral("there is not enough memory for more frames"));
            std::copy(colour.begin(), colour.end(), table);
            lastColours_ = table;
            ++frames_->colourTables_;
        }
        f.colour = lastColours_;
        frames_->frames_.push_back(f);
        if (!addThumbnail(thumb)) {
            frames_->frames_.pop_back();
            if (stopped_) return fail(QStringLiteral("the load was cancelled"));
            return fail(QStringLiteral("there is not enough memory for more frames"));
        }
        used_ += kept - (sameColours ? std::int64_t(sizeof(colour)) : 0);
        return {};
    }

    // The compressed data of the current image, its sub-blocks back to back in data_ (or passed
    // over when not kept); gives its LZW code size. `need` counts data_ as it is; while it grows,
    // its old and new buffers both count.
    Result<int> readImageData(GifFileType* gif, bool keep, std::int64_t need) {
        GifByteType* block = nullptr;
        data_.clear();
        int codeSize = 0;
        if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return fail(damage(gif));
        while (block) {
            if (keep) {
                const std::size_t want = data_.size() + block[0], had = data_.capacity();
                if (want > had) {
                    const std::size_t grown = std::max({want, 2 * had, std::size_t(64) << 10});
                    if (!fits(need + std::int64_t(grown))) return fail(overBudget(need + std::int64_t(grown)));
                    data_.reserve(grown);
                    need += std::int64_t(grown - had);
                }
                data_.insert(data_.end(), block + 1, block + 1 + block[0]);
            }
            if (DGifGetCodeNext(gif, &block) != GIF_OK) return fail(damage(gif));
        }
        return codeSize;
    }

    Result<void> decodeFrame(const GifImageDesc& d, int codeSize, const Layout& l, GifFrames::Frame& f) {
        std::uint8_t* pixels = frames_->store_.take(l.size + (l.direct ? kGifLzwSlack : 0));
        if (!pixels) return fail(QStringLiteral("there is not enough memory for more frames"));
        f.pixels = pixels;
        if (l.scratch > rows_.size()) {
            rows_ = {};  // freed first: the old rows and the new must not be held together
            rows_.resize(l.scratch);
        }
        std::uint8_t* out = l.direct ? pixels : rows_.data();
        if (!decodeGifLzw(data_, codeSize, out, l.direct ? l.size : l.scratch - kGifLzwSlack))
            return fail(damaged(QStringLiteral("its image data cannot be decoded")));
        if (!l.direct) {
            const int cut = f.rect.left() - d.Left;
            for (int r = 0; r < l.rows; ++r) {
                const int y = d.Top + (d.Interlace ? interlacedRow(r, d.Height) : r);
                if (y < f.rect.top() || y > f.rect.bottom()) continue;
                std::memcpy(pixels + std::size_t(y - f.rect.top()) * std::size_t(f.rect.width()),
                            rows_.data() + std::size_t(r) * std::size_t(d.Width) + cut, std::size_t(f.rect.width()));
            }
        }
        return {};
    }

    // Thumbnails are worked out in thumb_ frame after frame: reduced from the composition
    // (GIF_GetStretchFrame) or a copy of it (GIF_GetFrame). After a frame only the thumbnail
    // pixels that read its area can change; the others read the very pixels they read before.
    bool startThumbnails() {
        const QSize size = frames_->thumbSize_;
        if (frames_->thumbsShrunk_) shrink_.emplace(anim_->composition_.size(), size);
        thumb_ = QImage(size, kBitmapFormat);
        if (thumb_.isNull()) return false;
        used_ += thumb_.sizeInBytes();
        return true;
    }

    // What a frame changes of the thumbnail (`changed`) and what of it is kept (`kept`): the
    // changed pixels, or the whole thumbnail once the parts since the last whole one would
    // otherwise outweigh it, so that putting a thumbnail together copies at most two.
    struct ThumbPlan {
        QRect changed;
        QRect kept;
    };
    ThumbPlan planThumbnail(const QRect& rect) const {
        const QRect whole = thumb_.rect();
        if (frames_->frames_.empty()) return {whole, whole};
        const QRect changed = frames_->thumbsShrunk_ ? shrink_->reading(rect) : rect;
        return {changed, sinceWhole_ + partBytes(changed) > partBytes(whole) ? whole : changed};
    }

    // Draws the frame just read and keeps its thumbnail; false when memory runs out, or when a
    // report during a large reduction says stop.
    bool addThumbnail(const ThumbPlan& plan) {
        std::uint8_t* pixels = plan.kept.isEmpty() ? nullptr : frames_->store_.take(partBytes(plan.kept));
        if (!plan.kept.isEmpty() && !pixels) return false;
        anim_->drawFrame(anim_->frameCount() - 1);
        // The first thumbnail reads the whole screen: its part of the progress.
        const bool first = anim_->frameCount() == 1;
        if (!plan.changed.isEmpty()) {
            if (frames_->thumbsShrunk_) {
                const Progress rows = [&](std::int64_t done, std::int64_t total) {
                    if (first) screenDone_ = screenPart_ + screenPart_ * done / std::max<std::int64_t>(total, 1);
                    return report();
                };
                if (!shrink_->run(anim_->composition_, thumb_, plan.changed, 100, false, 0xFFFFFF, false, rows))
                    return false;
            } else {
                for (int y = plan.changed.top(); y <= plan.changed.bottom(); ++y)
                    std::memcpy(thumb_.scanLine(y) + 3 * qsizetype(plan.changed.left()),
                                anim_->composition_.constScanLine(y) + 3 * qsizetype(plan.changed.left()),
                                3 * std::size_t(plan.changed.width()));
            }
        }
        if (first) screenDone_ = 2 * screenPart_;
        if (pixels) packArea(thumb_, plan.kept, pixels);
        frames_->thumbs_.push_back({plan.kept, pixels});
        sinceWhole_ = plan.kept == thumb_.rect() ? 0 : sinceWhole_ + partBytes(plan.kept);
        return true;
    }

    // The graphic control block of the next image: the first one before it decides (a damaged
    // one gives no transparency), as giflib's own reading pairs them.
    struct Control {
        bool seen = false;
        int transparent = -1;
    };

    static bool readExtension(GifFileType* gif, Control& control) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && !control.seen) {
            control.seen = true;
            GraphicsControlBlock gcb;
            if (block[0] == 4 && DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK)
                control.transparent = gcb.TransparentColor;
        }
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
        return true;
    }

    Input& in_;
    const std::int64_t budget_;
    const std::int64_t held_;
    bool heldInTheWay_ = false;
    const Progress& progress_;
    bool stopped_ = false;         // a report said stop
    std::int64_t screenPart_ = 0;  // the screen's pixel bytes: the fill's and the first thumbnail's share
    std::int64_t screenDone_ = 0;  // of both
    std::int64_t used_ = 0;        // screen pictures, kept frames and thumbnails
    std::unique_ptr<GifAnimation> anim_;
    std::shared_ptr<GifFrames> frames_;           // anim_'s, written while it is read
    std::optional<Resampling> shrink_;            // screen to thumbnail, when thumbnails are reduced
    QImage thumb_;                                // the thumbnail of the last frame drawn
    std::size_t sinceWhole_ = 0;                  // bytes of the thumbnail parts after the last whole one
    const std::uint32_t* lastColours_ = nullptr;  // the colours of the frame before, in the store
    std::vector<std::uint8_t> data_;              // the current image's LZW data
    std::vector<std::uint8_t> rows_;              // decoded rows of an image not kept whole
};

namespace {

Result<GifLoad> readGif(Input& in, std::int64_t budget, const Progress& progress, std::int64_t held,
                        bool* heldInTheWay) {
    GifReader reader(in, budget, progress, held);
    Result<GifLoad> out = reader.read();
    if (heldInTheWay) *heldInTheWay = reader.heldInTheWay();
    return out;
}

}  // namespace

Result<GifLoad> LoadGIF(std::span<const std::uint8_t> bytes, std::int64_t budget, const Progress& progress,
                        std::int64_t held, bool* heldInTheWay) {
    Input in;
    in.bytes = bytes;
    in.length = std::int64_t(bytes.size());
    return readGif(in, budget, progress, held, heldInTheWay);
}

Result<QSize> gifScreenSize(const QString& path) {
    const Result<FileRead> head = readRegularFile(path, 10, Longer::Cut);
    if (!head) return fail(head.error());
    const QByteArray& b = head->bytes;
    if (b.size() < 10 || !b.startsWith("GIF")) return fail(QStringLiteral("it is not a GIF file"));
    const auto at = [&](int i) { return int(std::uint8_t(b[i])); };
    return QSize(at(6) | at(7) << 8, at(8) | at(9) << 8);
}

Result<GifLoad> LoadGIF(const QString& path, std::int64_t budget, const Progress& progress, std::int64_t held,
                        bool* heldInTheWay) {
    if (heldInTheWay) *heldInTheWay = false;
    Result<RegularFile> file = RegularFile::open(path);
    if (!file) return fail(file.error());
    Input in;
    in.file = &*file;
    in.length = file->size();
    return readGif(in, budget, progress, held, heldInTheWay);
}

}  // namespace vorn
