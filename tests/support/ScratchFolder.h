#pragma once
// An empty folder of one's own under the temp folder, named after the running
// test and the process (so parallel ctest runs never share one), removed with
// its contents when the ScratchFolder goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace dusk::test {

class ScratchFolder {
public:
    /// temp/"dusktown-<prefix>-<pid>-<suite>-<test>", emptied and created.
    explicit ScratchFolder(const std::string& prefix) {
        std::string name = "dusktown-" + prefix + "-" + std::to_string(::getpid());
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';  // parameterised names
        _path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace dusk::test
