/*
 * Turns the record's text into its two maps and back. The parser takes one line at a time and
 * splits words off its front with small helpers that shorten the view they are given. A block is
 * gathered in locals and stored only at its "end" line, so one that is damaged or cut short stays
 * out of the record. The formatter walks the maps, whose key order gives the sorted text. Both
 * sides must agree on the single blanks, the 16-digit hash and the field order, so change them
 * together.
 */
#include "made_from_record.hpp"

#include <charconv>

namespace {

constexpr std::string_view header = "made-from 1";

// The next blank-separated word of rest (one blank only between words).
bool word(std::string_view& rest, std::string_view& w)
{
    const std::size_t blank = rest.find(' ');
    // A word counts only with a blank after it, so the last item of a line stays in rest and a
    // file name may hold blanks. A bare "end" is therefore no word; the parser compares it as a
    // whole line.
    if (blank == 0 || blank == std::string_view::npos)
        return false;
    w = rest.substr(0, blank);
    rest.remove_prefix(blank + 1);
    return true;
}

bool number(std::string_view w, std::uint64_t& v, int base)
{
    if (base == 16) {
        // 16 lower-case digits, by hand: every start reads each block's.
        if (w.size() != 16)
            return false;
        v = 0;
        for (char ch : w) {
            const unsigned d = ch >= '0' && ch <= '9'   ? unsigned(ch - '0')
                               : ch >= 'a' && ch <= 'f' ? unsigned(ch - 'a' + 10)
                                                        : 16u;
            if (d == 16)
                return false;
            // Four bits a digit: 16 digits fill the 64 bits exactly, so no overflow check is
            // needed. "1f" at the end gives 1, then 1 * 16 + 15 = 31.
            v = v << 4 | d;
        }
        return true;
    }
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v, base);
    // The whole word must be used up: "12x" stops at the x and fails, and a value too large for 64
    // bits fails through ec.
    return !w.empty() && ec == std::errc() && end == w.data() + w.size();
}

// "<size> <hash> " then the rest: the identity read, rest after it.
bool identity(std::string_view& rest, t_file_identity& id)
{
    std::string_view size, hash;
    return word(rest, size) && word(rest, hash) && number(size, id.size, 10) &&
           number(hash, id.hash, 16);
}

bool signed_number(std::string_view w, long long& v)
{
    // A minus sign is accepted here, as a time before the epoch is negative.
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v, 10);
    return !w.empty() && ec == std::errc() && end == w.data() + w.size();
}

// "<dev> <ino> <size> <mtime_ns> <ctime_ns> <taken_ns>", the whole rest.
bool seen_key(std::string_view rest, t_seen_key& seen)
{
    std::uint64_t dev = 0, ino = 0, size = 0;
    // Five words that each have a blank after them; the sixth field, taken_ns, is what is left in
    // rest, so an extra word on the line makes that number fail.
    std::string_view w[5];
    for (std::string_view& each : w)
        if (!word(rest, each))
            return false;
    if (!number(w[0], dev, 10) || !number(w[1], ino, 10) || !number(w[2], size, 10) ||
        !signed_number(w[3], seen.key.mtime_ns) || !signed_number(w[4], seen.key.ctime_ns) ||
        !signed_number(rest, seen.taken_ns))
        return false;
    seen.key.dev = static_cast<dev_t>(dev);
    seen.key.ino = static_cast<ino_t>(ino);
    seen.key.size = static_cast<off_t>(size);
    // The casts may narrow, so each value is compared with the 64 bits read: a key that does not
    // fit is refused, not cut down to one that could match another file. A size of 2^63 would turn
    // negative and still compare equal when cast back, hence the sign test.
    return seen.key.dev == dev && seen.key.ino == ino && seen.key.size >= 0 &&
           static_cast<std::uint64_t>(seen.key.size) == size;
}

// The number of "from " lines at the start of text.
std::size_t from_lines(std::string_view text)
{
    std::size_t n = 0;
    while (text.starts_with("from ")) {
        ++n;
        const std::size_t nl = text.find('\n');
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    return n;
}

std::string note_at(std::size_t line, const std::string& what)
{
    return "  Note. made-from.txt, line " + std::to_string(line) + ": " + what + "\n";
}

std::string block_note(std::size_t line, const std::string& name)
{
    // The name is empty when the block's first line could not be read.
    if (name.empty())
        return note_at(line, "a block that names no file cannot be read; it is left out.");
    return note_at(line, "the block of " + name + " cannot be read; " + name +
                             " is taken as the user's.");
}

} // namespace

std::vector<std::string> t_parse_made_from(std::string_view text, t_made_from_record& rec)
{
    std::vector<std::string> notes;
    std::size_t line_no = 0;
    bool in_block = false;
    // Cleared by any line of the open block that cannot be read; the block is then still followed
    // to its "end", so that it gives one note and not one a line.
    bool block_ok = false;
    bool read_block = false;   // a `read` block: no writer, no sources, a key
    std::size_t block_line = 0;
    std::string name;
    t_made_from_block block;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++line_no;
        // Takes a text with CRLF line ends too.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line_no == 1) {
            if (line != header) {
                notes.push_back(note_at(1, "not a record of this suite; its blocks are not "
                                           "read, the files it names are taken as the user's."));
                return notes;
            }
            continue;
        }
        std::string_view rest = line;
        std::string_view tag;
        const bool tagged = word(rest, tag);
        if (tagged && (tag == "file" || tag == "read")) {
            // A read block cut short only has its file read again.
            if (in_block && !read_block)
                notes.push_back(block_note(block_line, name));
            in_block = true;
            read_block = tag == "read";
            block = {};
            block_line = line_no;
            std::string_view writer;
            // "file 12 00000000000000ff prog my file.txt" gives size 12, hash 255, writer "prog"
            // and the name "my file.txt". A read block has no writer, so its name follows the hash
            // directly.
            block_ok = identity(rest, block.own) && (read_block || word(rest, writer)) &&
                       !rest.empty();
            block.writer = std::string(writer);
            name = block_ok ? std::string(rest) : std::string();
            // The sources' vector made once: a step's copies hold many.
            if (!read_block)
                block.sources.reserve(from_lines(text));
            continue;
        }
        if (in_block && tagged && tag == "from") {
            t_made_from_source s;
            // A source line in a read block spoils that block, as does a source without a name.
            if (!read_block && identity(rest, s.id) && !rest.empty()) {
                s.name = std::string(rest);
                block.sources.push_back(std::move(s));
            } else {
                block_ok = false;
            }
            continue;
        }
        if (in_block && tagged && tag == "seen") {
            // Read into a local first, so that a key that fails halfway does not reach the block.
            t_seen_key seen;
            if (seen_key(rest, seen))
                block.seen = seen;
            else
                block_ok = false;
            continue;
        }
        if (in_block && line == "end") {
            in_block = false;
            if (read_block) {
                // A key is what the block is for: one that cannot be read
                // only has the file read again.
                if (block_ok && block.seen)
                    rec.reads.insert_or_assign(std::move(name),
                                               t_made_from_read{block.own, *block.seen});
            } else if (block_ok) {
                // The moves leave name and block spent; the next "file" or "read" line sets both
                // again before they are used.
                rec.blocks.insert_or_assign(std::move(name), std::move(block));
            } else {
                notes.push_back(block_note(block_line, name));
            }
            continue;
        }
        // Empty lines are passed over between blocks only; inside one they spoil it like any
        // unknown line.
        if (line.empty() && !in_block)
            continue;
        if (in_block) {
            block_ok = false;
            continue;
        }
        notes.push_back(note_at(line_no, "a line outside any block; it is left out."));
    }
    if (line_no == 0)
        notes.push_back(note_at(1, "the file is empty; it names no file."));
    // The text ended before the block's "end" line.
    if (in_block && !read_block)
        notes.push_back(block_note(block_line, name));
    return notes;
}

std::string t_format_made_from(const t_made_from_record& rec)
{
    // One allocation for the whole text, pieces appended in place: every
    // flush formats it, and the out-of-memory tests count each allocation.
    std::size_t size = 64;
    // Estimates, not limits: an entry longer than its share only makes the string grow. A read
    // block's 176 is 48 for its first line and "end" plus 128 for its "seen" line.
    for (const auto& [name, block] : rec.blocks) {
        size += 48 + name.size() + block.writer.size() + (block.seen ? 128 : 0);
        for (const t_made_from_source& s : block.sources)
            size += 48 + s.name.size();
    }
    for (const auto& [name, read] : rec.reads)
        size += 176 + name.size();
    std::string text;
    text.reserve(size);
    text += header;
    text += '\n';
    // By to_chars, not printf: the format string's parse costs more than
    // the digits at every start that writes the record.
    const auto put_number = [&](auto v) {
        // A 64-bit number takes at most 20 characters, sign included, so to_chars cannot run out
        // of room and ec is not looked at.
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        text.append(buf, end);
        text += ' ';
    };
    const auto put_identity = [&](const t_file_identity& id) {
        put_number(id.size);
        char hex[16];
        // Highest four bits first and leading zeros kept, since the parser refuses a hash of any
        // other length: 255 becomes fourteen zeros and "ff".
        for (int k = 15; k >= 0; --k)
            hex[15 - k] = "0123456789abcdef"[(id.hash >> (4 * k)) & 0xf];
        text.append(hex, sizeof hex);
        text += ' ';
    };
    const auto put_seen = [&](const t_seen_key& seen) {
        text += "seen ";
        put_number(static_cast<unsigned long long>(seen.key.dev));
        put_number(static_cast<unsigned long long>(seen.key.ino));
        put_number(static_cast<long long>(seen.key.size));
        put_number(seen.key.mtime_ns);
        put_number(seen.key.ctime_ns);
        put_number(seen.taken_ns);
        // The blank after the last number becomes the line end; left there, it would make taken_ns
        // unreadable.
        text.back() = '\n';
    };
    for (const auto& [name, block] : rec.blocks) {
        text += "file ";
        put_identity(block.own);
        text += block.writer;
        text += ' ';
        text += name;
        text += '\n';
        if (block.seen)
            put_seen(*block.seen);
        for (const t_made_from_source& s : block.sources) {
            text += "from ";
            put_identity(s.id);
            text += s.name;
            text += '\n';
        }
        text += "end\n";
    }
    for (const auto& [name, read] : rec.reads) {
        text += "read ";
        put_identity(read.own);
        text += name;
        text += '\n';
        put_seen(read.seen);
        text += "end\n";
    }
    return text;
}
