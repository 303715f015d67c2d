#include "engine/render/Image.h"

#include <sys/stat.h>

#include <stb_image_write.h>

#include "engine/storage/FileIo.h"

namespace engine::render {

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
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
    if (image.width <= 0 || image.height <= 0) {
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
    std::string png;
    if (!stbi_write_png_to_func(&Append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = "cannot encode a PNG for '" + path + "'";
        return false;
    }
    // Written beside it and renamed into place: a full disk leaves no half picture behind.
    return engine::WriteFileAtomically(path, png, error);
}

}  // namespace engine::render
