/*
 * Makes a temporary folder that lasts as long as its object, starts programs in it and turns what
 * they leave behind into values a test can compare. A started program's two output streams go to
 * files in the folder, which are loaded into members and deleted, so the captured texts belong to
 * the latest run. Steps called as functions run in a forked child instead, so one that ends its
 * process leaves the test running. In both cases a normal exit and a death by signal are folded
 * into one integer.
 */
#include "work_folder.hpp"

#include "made_from.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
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
    // mkdtemp replaces the X's in this buffer with the name it made, so the path is taken from the
    // buffer only after the call.
    if (::mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

WorkFolder::~WorkFolder()
{
    std::error_code ec;
    // A test may have made the folder read-only, and its entries can't be removed without write
    // permission. The error_code forms keep the destructor from throwing.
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

void WorkFolder::copy_from(const WorkFolder& prepared) const
{
    // Links are copied as links, not as the files they point to. A file of the same name already
    // in this folder makes the copy throw, since no overwrite option is given.
    fs::copy(prepared.path_, path_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

std::string WorkFolder::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    // A missing file reads as empty text, just like an empty one; exists() tells them apart.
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
    // Only the top level is listed, and a link to a regular file counts as one.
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

namespace {

// The environment of a started program: this process's with the entries
// of `extra` ("NAME=value") put over those of the same name.
std::vector<char*> child_environment(const std::vector<std::string>& extra)
{
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        // The '=' must follow the name directly: for PATH, an extra "PATHS=x" has 'S' at index 4
        // and leaves the inherited entry in place.
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
            return x.size() > name.size() && x.compare(0, name.size(), name) == 0 &&
                   x[name.size()] == '=';
        });
        if (!replaced)
            env.push_back(*e);
    }
    // A later entry of a name wins, as with putenv in turn.
    for (auto x = extra.begin(); x != extra.end(); ++x) {
        const std::size_t eq = x->find('=');
        // Comparing through the '=' matches whole names: of "A=1", "A=2" only the second is passed
        // on.
        const bool later = std::any_of(x + 1, extra.end(), [&](const std::string& y) {
            return y.compare(0, eq + 1, *x, 0, eq + 1) == 0;
        });
        if (!later)
            env.push_back(const_cast<char*>(x->c_str()));
    }
    // The array must end in a null pointer. Its entries borrow the strings of `extra` and of
    // environ, so both must outlive the spawn.
    env.push_back(nullptr);
    return env;
}

} // namespace

int WorkFolder::run(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env)
{
    fs::path exe = program.find('/') == std::string::npos ? bin_dir() / program
                                                          : fs::path(program);
    const fs::path out_path = path_ / ".stdout";
    const fs::path err_path = path_ / ".stderr";
    std::fflush(nullptr);
    std::string exe_s = exe.string();
    std::vector<char*> argv;
    argv.push_back(exe_s.data());
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = child_environment(env);
    // Spawned rather than forked: a fork of a large test process copies its
    // page tables once per run, and the out-of-memory sweeps start
    // thousands of runs.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    // posix_spawn returns an error number, and pid is meaningful only when that is 0.
    const int spawned = ::posix_spawn(&pid, exe_s.c_str(), &actions, nullptr, argv.data(),
                                      envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0)
        ::waitpid(pid, &status, 0);
    stdout_ = read(".stdout");
    stderr_ = read(".stderr");
    // Removed once read, so the captures don't show up in files() or contents().
    fs::remove(out_path);
    fs::remove(err_path);
    if (spawned != 0)
        return 127;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A program killed by signal 9 gives 137.
    return 128 + WTERMSIG(status);
}

std::string WorkFolder::log(const std::string& name) const
{
    return mask_time_lines(read(name));
}

std::string mask_time_lines(const std::string& text)
{
    // Group 1 keeps the heading and its blanks; only the date and clock after it are replaced.
    // Text of another shape passes unchanged.
    static const std::regex time_line(
        R"((    ### [a-z ]+ (START|END) +)[A-Z][a-z]{2} \d{2},\d{4}\([A-Za-z]+\) \d{2}:\d{2}:\d{2})");
    return std::regex_replace(text, time_line, "$1<time>");
}

Outcome run_captured(const fs::path& dir, const std::function<void(FILE* log)>& fn)
{
    fs::path log_path = dir / ".captured.log";
    // Output still buffered here would be copied into the child and written a second time by its
    // own flush.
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
        // _exit doesn't flush stdio buffers, so this is done by hand. Status 0 means that fn
        // returned.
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
    // A last line without a newline still counts, while a final newline adds no empty line:
    // "a\n\nb" gives "a", "", "b", and "a\n" gives just "a".
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

} // namespace selka_test
