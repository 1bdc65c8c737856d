// The fixtures of the command tests: a command run with its output and exit status, the
// German formats with a decimal point, and the pieces for reading CSV text and files.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/support/test_support.h"

namespace zx::test {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Runs a command with standard output and standard error caught.
inline CommandRun RunCommand(int (*command)(const std::vector<std::string>&, CommandContext&),
                             const std::vector<std::string>& args, CommandContext context) {
    std::ostringstream out, err;
    context.out = &out;
    context.err = &err;
    const int status = command(args, context);
    return {status, out.str(), err.str()};
}

// German formats with "." as the decimal separator.
inline LocaleFormats PointFormats() {
    LocaleFormats formats = GermanFormats();
    formats.decimal_separator = ".";
    return formats;
}

inline std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + separator.size()) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A file's bytes, whole; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sanitizers' settings of the test run (their suppressions of the leaks that the
// libraries behind Qt keep), added to the environment of a program a test starts.
inline std::vector<std::string> WithSanitizerOptions(std::vector<std::string> env) {
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

}  // namespace zx::test
