#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes `bytes` to Path()/relative (making folders on the way) and returns the full path.
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

}  // namespace testfiles
