/*
 * Copies between the mode images and the two edition records. copyContent moves font banks, logos
 * and animations field by field through copyArray, which clips to the shorter array, so one
 * template serves both layouts and both directions. writeEditionHeader fills the fixed header
 * fields when no earlier file's header is to be kept.
 */
#include "image/edition.h"

#include "image/imagefiles.h"
#include "image/safefile.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

template <class T, std::size_t N>
void copyArray(T (&to)[N], const T* from, std::size_t count) {
    // Copies min(N, count) elements: a smaller target drops the tail, and a larger one keeps its
    // own trailing elements.
    std::copy_n(from, std::min(N, count), to);
}

// The header of both edition layouts; version..subfirmware always from the mono image.
template <class Edition>
void writeEditionHeader(Edition& e, const sflashMono& mono, const char (&host)[9]) {
    e.version = mono.version;
    e.subvers = mono.subvers;
    e.firmware = mono.firmware;
    e.subfirmware = mono.subfirmware;
    e.language = 0;
    e.LedX = 128;
    e.LedY = 48;
    e.Color = 0;
    e.IP1 = kEditionAddress[0];
    e.IP2 = kEditionAddress[1];
    e.IP3 = kEditionAddress[2];
    e.IP4 = kEditionAddress[3];
    e.MAC1 = kEditionMac[0];
    e.MAC2 = kEditionMac[1];
    e.MAC3 = kEditionMac[2];
    e.MAC4 = kEditionMac[3];
    e.MAC5 = kEditionMac[4];
    e.MAC6 = kEditionMac[5];
    std::memcpy(e.host, host, 9);  // eight characters and the ending zero; the rest stays
}

// Font banks, then the first logo and animation slots that fit the target.
template <class To, class From>
void copyContent(To& to, const From& from) {
    copyArray(to.font8, from.font8, std::size(from.font8));
    copyArray(to.font16, from.font16, std::size(from.font16));
    copyArray(to.font32, from.font32, std::size(from.font32));
    copyArray(to.font64, from.font64, std::size(from.font64));
    copyArray(to.logo, from.logo, std::size(from.logo));
    copyArray(to.anim, from.anim, std::size(from.anim));
}

}  // namespace

void CopyToVornZRB(FlashState& s, bool fileOldExist) {
    // With fileOldExist, the header fields already in flashMonoZRB stay untouched and only the
    // content is replaced.
    if (!fileOldExist) writeEditionHeader(s.flashMonoZRB, s.flashMono, kZrbHostName);
    copyContent(s.flashMonoZRB, s.flashMono);
}

void CopyZRBToVorn(FlashState& s) {
    sflashMono& m = s.flashMono;
    const sflashMonoZRB& z = s.flashMonoZRB;
    m.version = z.version;
    m.subvers = z.subvers;
    m.firmware = z.firmware;
    m.subfirmware = z.subfirmware;
    // Only the version fields and the content come back; the edition's network header never
    // reaches the mono image.
    copyContent(m, z);
}

void CopyToVornWLT(FlashState& s, bool fileOldExist) {
    if (!fileOldExist) writeEditionHeader(s.flashColorWLT, s.flashMono, kWltHostName);
    // The content comes from the colour image, while the header's version fields were taken from
    // the mono image.
    copyContent(s.flashColorWLT, s.flashcolor);
}

Result<QByteArray> readZrbFile(const QString& path) { return readFileHead(path, sizeof(sflashMonoZRB)); }

Result<void> writeZrbFile(const FlashState& s, const QString& path) {
    return writeFileSafely(path, recordBytes(s.flashMonoZRB));
}

}  // namespace vorn
