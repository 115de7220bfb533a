/*
 * Gives a test a private directory for as long as the object lives: the constructor makes it, Path
 * hands it out, and two static helpers read and write whole files byte for byte.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh directory under the system temp folder, removed with everything in it at the end of the test.
class TempDirectory {
public:
    TempDirectory() {
        // mkdtemp replaces the six X's in place with characters that make the name unique, so
        // pattern holds the real name only after the call; on failure path stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "dicesiege-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // A copy would remove the same directory while the other object still used it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::filesystem::path path;
};
