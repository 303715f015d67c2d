#include "app/InputRecorder.h"

#include "app/InputScript.h"

namespace app {

bool InputRecorder::Open(const std::string& path, const std::string& header, std::string& error) {
    return _file.Create(path, error) && _file.Write(header, error);
}

bool InputRecorder::Record(double runTime, const engine::PointerEvent& event, std::string& error) {
    if (!IsOpen())
        return true;
    return _file.Write(app::FormatInputLine({runTime, event}) + "\n", error);
}

bool InputRecorder::RecordDigest(int64_t frame, uint64_t digest, std::string& error) {
    if (!IsOpen())
        return true;
    return _file.Write(app::FormatDigestLine({frame, digest}) + "\n", error);
}

}  // namespace app
