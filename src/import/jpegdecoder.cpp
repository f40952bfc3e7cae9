#include "import/jpegdecoder.h"

#include <QLoggingCategory>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are written as the bytes B, G, R, X");

namespace vorn {
namespace {

Q_LOGGING_CATEGORY(lcJpeg, "vorn.import.jpeg")

// Sides beyond this are beyond any budget; the cap keeps the products inside 64 bits.
constexpr std::int64_t kSideCap = std::int64_t(1) << 24;

// Everything libjpeg's callbacks reach, kept out of the frames that setjmp guards: a longjmp
// skips those frames, so they hold nothing that needs a destructor.
struct Job {
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    jpeg_progress_mgr monitor{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    const Progress* progress = nullptr;
    std::int64_t size = 0;
    std::int64_t taken = 0;
    bool created = false;
    bool stopped = false;
    bool tooManyScans = false;

    // False once the caller asked to stop. The bytes taken are counted so that they never go
    // back, whatever stands in for the end of a cut-short file.
    bool goOn() {
        const std::int64_t left = info.src ? std::int64_t(info.src->bytes_in_buffer) : size;
        taken = std::clamp(size - left, taken, size);
        return vorn::goOn(*progress, taken, size);
    }

    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

Job& jobOf(j_common_ptr c) { return *static_cast<Job*>(c->client_data); }

void errorExit(j_common_ptr c) {
    Job& job = jobOf(c);
    (*c->err->format_message)(c, job.message);
    std::longjmp(job.jump, 1);  // NOLINT(cert-err52-cpp): libjpeg's error exit must not return
}

void outputMessage(j_common_ptr c) {
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    qCWarning(lcJpeg, "%s", text);
}

// libjpeg asks this before each row it hands out and before each step of reading a picture whose
// scans it keeps: a row of blocks, or the markers up to the next scan. So it is asked right after
// a scan's header was read, before any of its blocks.
void monitor(j_common_ptr c) {
    Job& job = jobOf(c);
    if (job.info.input_scan_number > kJpegMaxScans) {
        job.tooManyScans = true;
    } else {
        if (job.goOn()) return;
        job.stopped = true;
    }
    std::longjmp(job.jump, 1);  // NOLINT(cert-err52-cpp): nothing in the skipped frames needs a destructor
}

// Each step below runs under its own setjmp and keeps only plain values in its frame; false when
// libjpeg gave up or the caller stopped it.

bool readHeader(Job& job, QByteArrayView bytes) {
    if (setjmp(job.jump)) return false;  // NOLINT(cert-err52-cpp)
    jpeg_create_decompress(&job.info);
    job.created = true;
    job.info.client_data = &job;
    job.info.progress = &job.monitor;
    jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&job.info, TRUE);
    return true;
}

// Colour and grey come out as B, G, R, X straight into the picture; CMYK through one row.
bool setUp(Job& job) {
    if (setjmp(job.jump)) return false;  // NOLINT(cert-err52-cpp)
    jpeg_decompress_struct& info = job.info;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    if (info.out_color_space != JCS_CMYK) info.out_color_space = JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&info);
    return true;
}

bool decodeRows(Job& job, uchar* bits, qsizetype bytesPerLine) {
    if (setjmp(job.jump)) return false;  // NOLINT(cert-err52-cpp)
    jpeg_decompress_struct& info = job.info;
    const bool cmyk = info.out_color_space == JCS_CMYK;
    JSAMPARRAY ink = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                      info.output_width * 4, 1)
                          : nullptr;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        uchar* out = bits + qsizetype(info.output_scanline) * bytesPerLine;
        JSAMPROW row = cmyk ? ink[0] : out;
        jpeg_read_scanlines(&info, &row, 1);
        if (!cmyk) continue;
        const uchar* in = ink[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, in += 4, out += 4) {
            const int k = in[3];
            out[0] = uchar(k * in[2] / 255);
            out[1] = uchar(k * in[1] / 255);
            out[2] = uchar(k * in[0] / 255);
            out[3] = 0xFF;
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

std::int64_t coefficientBlocks(std::int64_t side, int f, int fMax) {
    const std::int64_t k = (std::min(side, kSideCap) * f + 8 * fMax - 1) / (8 * fMax);
    return (k + f - 1) / f * f;
}

}  // namespace

std::int64_t jpegDecodeNeed(std::int64_t w, std::int64_t h, const int* sampling, int components, bool multiScan) {
    const std::int64_t pixels = std::clamp<std::int64_t>(w, 0, kSideCap) * std::clamp<std::int64_t>(h, 0, kSideCap);
    std::int64_t need = 4 * pixels;
    if (!multiScan) return need;
    // The coefficients of every block of every component, 64 of 16 bits, kept until the last scan.
    int hMax = 1, vMax = 1;
    for (int i = 0; i < components; ++i) {
        hMax = std::max(hMax, sampling[i] >> 4);
        vMax = std::max(vMax, sampling[i] & 15);
    }
    for (int i = 0; i < components; ++i)
        need += 128 * coefficientBlocks(w, sampling[i] >> 4, hMax) * coefficientBlocks(h, sampling[i] & 15, vMax);
    return need;
}

JpegDecode decodeJpeg(QByteArrayView bytes, std::int64_t limit, const Progress& progress) {
    JpegDecode out;
    Job job;
    job.progress = &progress;
    job.size = bytes.size();
    job.info.err = jpeg_std_error(&job.err);
    job.err.error_exit = errorExit;
    job.err.output_message = outputMessage;
    job.monitor.progress_monitor = monitor;
    const auto failed = [&] {
        out.outcome = job.stopped        ? JpegDecode::Outcome::Stopped
                      : job.tooManyScans ? JpegDecode::Outcome::TooManyScans
                                         : JpegDecode::Outcome::Failed;
        out.reason = QString::fromLocal8Bit(job.message);
        return out;
    };
    if (!readHeader(job, bytes)) return failed();
    jpeg_decompress_struct& info = job.info;
    out.size = QSize(int(info.image_width), int(info.image_height));

    static_assert(kJpegMaxComponents == MAX_COMPONENTS);
    int sampling[kJpegMaxComponents] = {};
    const int components = std::clamp(info.num_components, 0, kJpegMaxComponents);
    for (int i = 0; i < components; ++i)
        sampling[i] = std::clamp(info.comp_info[i].h_samp_factor, 1, 4) << 4 |
                      std::clamp(info.comp_info[i].v_samp_factor, 1, 4);
    out.need = jpegDecodeNeed(info.image_width, info.image_height, sampling, components,
                              jpeg_has_multiple_scans(&info) != 0);
    if (out.need > limit) {
        out.outcome = JpegDecode::Outcome::TooLarge;
        return out;
    }
    if (!setUp(job)) return failed();
    QImage picture(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (picture.isNull()) {
        std::snprintf(job.message, sizeof job.message, "no memory for the picture");
        return failed();
    }
    if (!decodeRows(job, picture.bits(), picture.bytesPerLine())) return failed();
    out.outcome = JpegDecode::Outcome::Decoded;
    out.picture = std::move(picture);
    return out;
}

}  // namespace vorn
