#include "work_folder.hpp"

#include "made_from.hpp"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace selka_test {

namespace fs = std::filesystem;

fs::path bin_dir()
{
    return fs::path(SELKA_BIN_DIR);
}

WorkFolder::WorkFolder()
{
    std::string tmpl = (fs::temp_directory_path() / "selka-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

WorkFolder::~WorkFolder()
{
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void WorkFolder::write(const std::string& name, const std::string& content) const
{
    std::ofstream out(path_ / name, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

std::string WorkFolder::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WorkFolder::exists(const std::string& name) const
{
    return fs::exists(path_ / name);
}

std::set<std::string> WorkFolder::files() const
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path_))
        if (e.is_regular_file() && e.path().filename() != t_made_from_name)
            names.insert(e.path().filename().string());
    return names;
}

std::set<std::string> WorkFolder::files_besides(const std::set<std::string>& before) const
{
    std::set<std::string> names;
    for (const std::string& f : files())
        if (!before.contains(f))
            names.insert(f);
    return names;
}

std::map<std::string, std::string> WorkFolder::contents() const
{
    std::map<std::string, std::string> m;
    for (const std::string& f : files())
        m[f] = read(f);
    return m;
}

int WorkFolder::run(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env)
{
    fs::path exe = program.find('/') == std::string::npos ? bin_dir() / program
                                                          : fs::path(program);
    fs::path out_path = path_ / ".stdout";
    fs::path err_path = path_ / ".stderr";
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(path_.c_str()) != 0)
            ::_exit(126);
        int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::close(fd);
        }
        int efd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (efd >= 0) {
            ::dup2(efd, 2);
            ::close(efd);
        }
        for (const auto& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string exe_s = exe.string();
        argv.push_back(exe_s.data());
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe_s.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    stdout_ = read(".stdout");
    stderr_ = read(".stderr");
    fs::remove(out_path);
    fs::remove(err_path);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

std::string WorkFolder::log(const std::string& name) const
{
    return mask_time_lines(read(name));
}

std::string mask_time_lines(const std::string& text)
{
    static const std::regex time_line(
        R"((    ### [a-z ]+ (START|END) +)[A-Z][a-z]{2} \d{2},\d{4}\([A-Za-z]+\) \d{2}:\d{2}:\d{2})");
    return std::regex_replace(text, time_line, "$1<time>");
}

Outcome run_captured(const fs::path& dir, const std::function<void(FILE* log)>& fn)
{
    fs::path log_path = dir / ".captured.log";
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        FILE* log = std::fopen(log_path.c_str(), "w");
        if (log == nullptr)
            ::_exit(126);
        fn(log);
        std::fclose(log);
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome o{};
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(log_path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    o.log = s.str();
    fs::remove(log_path);
    return o;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

} // namespace selka_test
