#include "engine/render/Image.h"

#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <string_view>

#include "engine/storage/FileIo.h"

namespace engine::render {
namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

// Each row stored as its difference from the row above ("up" filter): game frames are mostly
// flat colour, so that and zlib's fastest level keep a screenshot small and cheap to write
// (a frame is written in a few milliseconds, where a thorough encoder took a tenth of a second).
// Rows are filtered one at a time into a buffer that zlib takes in: the whole filtered picture
// (as large as the pixels) is never held, and only what zlib gives back is written to.
bool Deflate(const Image& image, std::vector<uint8_t>& packed) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return false;
    std::vector<uint8_t> filtered(rowBytes + 1);
    std::vector<uint8_t> chunk(64 * 1024);
    bool ok = true;
    for (int y = 0; ok && y <= image.height; ++y) {
        const bool last = y == image.height;
        if (!last) {
            const uint8_t* row = image.rgba.data() + y * rowBytes;
            filtered[0] = y == 0 ? 0 : 2;
            if (y == 0) {
                std::memcpy(filtered.data() + 1, row, rowBytes);
            } else {
                const uint8_t* above = row - rowBytes;
                for (size_t i = 0; i < rowBytes; ++i)
                    filtered[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
            }
            stream.next_in = filtered.data();
            stream.avail_in = static_cast<uInt>(filtered.size());
        }
        int result = Z_OK;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            packed.insert(packed.end(), chunk.data(), stream.next_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return ok;
}

bool EncodePng(const Image& image, std::vector<uint8_t>& png) {
    std::vector<uint8_t> packed;
    if (!Deflate(image, packed))
        return false;
    static constexpr std::array<uint8_t, 8> Signature{137, 80, 78, 71, 13, 10, 26, 10};
    png.assign(Signature.begin(), Signature.end());
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(image.width));
    PutBigEndian(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packed.size());
    PutChunk(png, "IEND", nullptr, 0);
    return true;
}

}  // namespace

glm::u8vec4 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const size_t offset = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "no pixels to write to " + path;
        return false;
    }
    // Whatever else sits at the path (a device, a FIFO, a folder) is left alone: the picture
    // would replace it.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "cannot write '" + path + "': it is not a regular file";
        return false;
    }
    std::vector<uint8_t> png;
    if (!EncodePng(image, png)) {
        error = "cannot encode a PNG for '" + path + "'";
        return false;
    }
    // Written beside it and renamed into place: a full disk leaves no half picture behind.
    return engine::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

}  // namespace engine::render
