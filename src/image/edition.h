// Conversions between the mode images and the two customer-edition layouts (ZRB mono,
// WLT colour), and the raw ZRB file.
#pragma once

#include "image/flashstate.h"
#include "image/result.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace vorn {

// Network header written into the edition records. The controllers of both editions
// ship on a private network; the address is the one their setup expects first.
inline constexpr std::array<u8, 4> kEditionAddress = {192, 168, 1, 250};
inline constexpr std::array<u8, 6> kEditionMac = {0x00, 0x1F, 0x00, 0x00, 0x00, 0x50};
inline constexpr char kZrbHostName[] = "VORNZRB1";  // 8 characters
inline constexpr char kWltHostName[] = "VORNWLT1";  // 8 characters
static_assert(sizeof kZrbHostName == 9 && sizeof kWltHostName == 9);

// Fills flashMonoZRB from the mono image: header (unless fileOldExist), all 16 font
// banks, logo slots 0..63 and animation slots 0..14.
void CopyToVornZRB(FlashState& s, bool fileOldExist);
// Fills the mono image from flashMonoZRB: version..subfirmware, the font banks, logo
// slots 0..63 and animation slots 0..14. Everything else of the mono image stays.
void CopyZRBToVorn(FlashState& s);
// Fills flashColorWLT from the colour image (header version fields from the mono
// image, unless fileOldExist): font banks, logo slots 0..23, animation slots 0..1.
void CopyToVornWLT(FlashState& s, bool fileOldExist);

// Reads at most one ZRB record's worth of bytes from the start of the file. No size
// test: a shorter file gives fewer bytes.
Result<QByteArray> readZrbFile(const QString& path);
// Writes flashMonoZRB whole through a temporary file, so a failed write leaves the
// old file as it was.
Result<void> writeZrbFile(const FlashState& s, const QString& path);

}  // namespace vorn
