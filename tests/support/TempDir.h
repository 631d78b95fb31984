// A fresh temporary directory for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fd::test {

class TempDir {
  public:
    // An empty FD_TEST_TMP counts as unset and falls back to the system's temporary folder.
    TempDir() {
        const char* base = std::getenv("FD_TEST_TMP");
        std::filesystem::path root = base != nullptr && *base != '\0'
                                         ? std::filesystem::path(base)
                                         : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string templ = (root / "fightdeck-XXXXXX").string();
        // mkdtemp creates the folder and writes its unique name over the Xs in templ, so the path
        // is known only after this call.
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ~TempDir() {
        // Taking an error code keeps remove_all from throwing file system errors out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace fd::test
