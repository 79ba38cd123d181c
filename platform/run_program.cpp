#include "run_program.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool is_executable_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string self_directory()
{
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buf.data(), static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::vector<std::string> split_blanks(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

} // namespace

std::string find_program(const std::string& name_in)
{
    std::string name = name_in;
    const std::string exe = ".exe";
    if (name.size() > exe.size() &&
        name.compare(name.size() - exe.size(), exe.size(), exe) == 0)
        name.resize(name.size() - exe.size());
    if (name.empty() || name.find('/') != std::string::npos)
        return {};

    std::string dir = self_directory();
    if (!dir.empty() && is_executable_file(dir + "/" + name))
        return dir + "/" + name;

    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return {};
    std::string entries(path);
    std::size_t start = 0;
    while (start <= entries.size()) {
        std::size_t end = entries.find(':', start);
        if (end == std::string::npos)
            end = entries.size();
        std::string entry = entries.substr(start, end - start);
        // Relative entries would make the work folder a search place.
        if (!entry.empty() && entry[0] == '/' && is_executable_file(entry + "/" + name))
            return entry + "/" + name;
        start = end + 1;
    }
    return {};
}

int run_program(const std::string& command_line)
{
    std::vector<std::string> words = split_blanks(command_line);
    if (words.empty())
        return 127;
    std::string program = find_program(words[0]);
    if (program.empty())
        return 127;

    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].data());
    argv.push_back(nullptr);

    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0)
        return 127;
    if (pid == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 127;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 127;
}
