// The numbers of a formula are taken out of the text first, in order, into
// the work area's value slots; exponents are folded into their mantissa's
// slot; then the groups are parsed and combine their slots in place, so that
// a group's operand k always sits in slot (group's first slot + k).
#include "formula_calc.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kSlots = 65;
// Longest normalised text taken; the parser recurses once per "(".
constexpr std::size_t kMaxText = 255;
constexpr double kToRadians = 0.017453292519943295;

constexpr std::string_view kSeparators = " +-*/()acegilnopqrstx";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

// Digits with at most one point, the point not last.
bool IsNumberToken(std::string_view t)
{
    if (t.empty() || t.back() == '.')
        return false;
    int points = 0;
    for (char c : t) {
        if (c == '.')
            ++points;
        else if (!IsDigit(c))
            return false;
    }
    return points <= 1;
}

struct FormulaParse {
    FormulaWork& w;
    std::string t;    // "(" + normalised text + ")", exponents folded

    char at(std::size_t p) const { return p < t.size() ? t[p] : '\0'; }

    // Slots from..from+n-1 go; later slots move down.
    void remove_slots(int from, int n)
    {
        if (n <= 0)
            return;
        for (int k = from; k < kSlots; ++k)
            w.values[k] = k + n < kSlots ? w.values[k + n] : 0.0;
        w.count = w.count > n ? w.count - n : 0;
    }
    // A zero slot at `at`; later slots move up. False when all are taken.
    bool insert_zero(int at)
    {
        if (w.count >= kSlots || at >= kSlots)
            return false;
        for (int k = kSlots - 1; k > at; --k)
            w.values[k] = w.values[k - 1];
        w.values[at] = 0;
        ++w.count;
        return true;
    }
    bool raise_index()
    {
        if (w.index + 1 >= kSlots)
            return false;
        ++w.index;
        return true;
    }

    bool exponent_pass();
    long group(std::size_t p);
    long call(std::size_t p);
    bool function_start(std::size_t p) const;
};

bool FormulaParse::exponent_pass()
{
    int k = 0;
    bool start = true, exponent_allowed = true;
    for (std::size_t p = 0; p < t.size(); ++p) {
        char c = t[p];
        if (c == '+' || c == '-' || c == '*' || c == '/') {
            if (!start) {
                ++k;
                exponent_allowed = true;
            }
        } else if (c == '(' || c == '.') {
            start = true;
        } else if (c == ')' || IsDigit(c)) {
            start = false;
        } else if (c == 'e' && p > 0 && IsDigit(t[p - 1])) {
            std::size_t digits = p + 1;
            bool negative = false;
            if (!IsDigit(at(digits))) {
                if ((at(digits) != '+' && at(digits) != '-') || !IsDigit(at(digits + 1)))
                    return false;
                negative = at(digits) == '-';
                ++digits;
            }
            if (!exponent_allowed || k + 1 >= w.count)
                return false;
            double exponent = w.values[k + 1];
            if (exponent != std::trunc(exponent))
                return false;
            w.values[k] *= std::pow(10.0, negative ? -exponent : exponent);
            remove_slots(k + 1, 1);
            for (std::size_t q = p; q < digits; ++q)
                t[q] = '1';
            p = digits - 1;
            start = false;
            exponent_allowed = false;
        } else {
            start = true;    // a function name begins
        }
    }
    return true;
}

constexpr std::string_view kFunctions[] = {"sin(", "cos(", "tan(", "asin(", "acos(",
                                           "atan(", "exp(", "log(", "ln(", "sqrt("};

bool FormulaParse::function_start(std::size_t p) const
{
    std::string_view rest = std::string_view(t).substr(std::min(p, t.size()));
    for (std::string_view f : kFunctions)
        if (rest.substr(0, f.size()) == f)
            return true;
    return false;
}

// A function call at p: the position of its argument's ")", or -1.
long FormulaParse::call(std::size_t p)
{
    std::string_view rest = std::string_view(t).substr(std::min(p, t.size()));
    int which = -1;
    for (int f = 0; f < 10 && which < 0; ++f)
        if (rest.substr(0, kFunctions[f].size()) == kFunctions[f])
            which = f;
    if (which < 0)
        return -1;
    std::size_t arg = p + kFunctions[which].size();
    if (at(arg) == ')')
        return -1;
    long end = group(arg);
    if (end < 0)
        return -1;
    double& v = w.values[w.index];
    switch (which) {
    case 0: v = std::sin(v * kToRadians); break;
    case 1: v = std::cos(v * kToRadians); break;
    case 2: v = std::tan(v * kToRadians); break;
    case 3:
    case 4:
        if (v < -1 || v > 1)
            return -1;
        v = which == 3 ? std::asin(v) : std::acos(v);
        break;
    case 5: v = std::atan(v); break;
    case 6: v = std::exp(v); break;
    case 7:
    case 8:
        if (!(v > 0))
            return -1;
        v = which == 7 ? std::log10(v) : std::log(v);
        break;
    default:
        if (v < 0)
            return -1;
        v = std::sqrt(v);
        break;
    }
    return end;
}

// The group whose text starts at p (after its "("): the position of its
// ")", or -1.
long FormulaParse::group(std::size_t p)
{
    const int g = w.index;
    int s = 2;    // 2 group start, 1 after a binary operator, 0 after an operand
    bool negate = false;
    auto operand_done = [&] {
        if (negate)
            w.values[w.index] = -w.values[w.index];
        negate = false;
        s = 0;
    };
    for (; p < t.size(); ++p) {
        char c = t[p];
        char next = at(p + 1);
        if (c == '(') {
            if (s == 0)
                return -1;
            long end = group(p + 1);
            if (end < 0)
                return -1;
            p = static_cast<std::size_t>(end);
            operand_done();
        } else if (c == ')') {
            if (s == 1)
                return -1;
            // An empty group stands for 0 in a slot of its own, so that the
            // numbers after it keep their places.
            if (s == 2 && !insert_zero(g))
                return -1;
            for (int k = g; k < w.index; ++k)
                w.values[g] += w.ops[k] == 1 ? w.values[k + 1] : -w.values[k + 1];
            remove_slots(g + 1, w.index - g);
            w.index = g;
            return static_cast<long>(p);
        } else if (IsDigit(c) || c == '.') {
            // A number directly after an operand would take the wrong slot.
            if (s == 0 && !IsDigit(t[p - 1]) && t[p - 1] != '.')
                return -1;
            s = 0;
        } else if (c == '+' || c == '-') {
            if (s == 1)
                return -1;
            if (s == 2) {
                if (IsDigit(next)) {
                    if (c == '-')
                        w.values[w.index] = -w.values[w.index];
                } else if (next == '(' || function_start(p + 1)) {
                    negate = c == '-';
                } else {
                    return -1;
                }
                continue;
            }
            w.ops[w.index] = c == '+' ? 1 : 2;
            if (!raise_index())
                return -1;
            s = 1;
        } else if (c == '*' || c == '/') {
            if (s != 0)
                return -1;
            if (IsDigit(next)) {
                // The right operand is the number that follows, already in
                // the next slot.
                while (IsDigit(at(p + 1)) || at(p + 1) == '.')
                    ++p;
            } else {
                if (!raise_index())
                    return -1;
                long end = next == '(' ? group(p + 2) : call(p + 1);
                if (end < 0)
                    return -1;
                --w.index;
                p = static_cast<std::size_t>(end);
            }
            int i = w.index;
            if (i + 1 >= kSlots)
                return -1;
            if (c == '*') {
                w.values[i] *= w.values[i + 1];
            } else {
                if (w.values[i + 1] == 0)
                    return -1;
                w.values[i] /= w.values[i + 1];
            }
            remove_slots(i + 1, 1);
            s = 0;
        } else {
            if (s == 0)
                return -1;    // a function directly after an operand
            long end = call(p);
            if (end < 0)
                return -1;
            p = static_cast<std::size_t>(end);
            operand_done();
        }
    }
    return -1;    // the text ended inside the group
}

}  // namespace

std::string FormulaTextNormalize(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ')
            continue;
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string FormulaValueText(double value)
{
    // The fraction is taken in floating point: through an integer it
    // would overflow from 2^31.
    int decimals = 0;
    if (std::isfinite(value)) {
        double scaled = (value - std::trunc(value)) * 1e7;    // |scaled| < 1e7
        long long i = static_cast<long long>(scaled);
        if (static_cast<long long>((scaled - static_cast<double>(i)) * 10) >= 5)
            ++i;
        long long unit = 1000000;
        for (int k = 1; k <= 6; ++k, unit /= 10) {
            long long q = i / unit;
            if (q != 0)
                decimals = k;
            i -= q * unit;
        }
        if (i != 0)
            decimals = 7;
    }
    static constexpr const char* kFormats[] = {"%.0lf", "%.1lf", "%.2lf", "%.3lf",
                                               "%.4lf", "%.5lf", "%.6lf", "%.7lf"};
    char buf[400];    // the largest double with seven decimals fits
    int n = std::snprintf(buf, sizeof buf, kFormats[decimals], value);
    if (n < 0)
        return std::string();
    return std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? n : sizeof buf - 1);
}

double FormulaCalc(FormulaWork& work, std::string& text, double previous, int& status,
                   const FormulaMessage& show)
{
    work = FormulaWork{};
    const std::string normal = FormulaTextNormalize(text);
    auto fail = [&](const std::string& named, const char* kind) {
        show(named + "は不正です[" + kind + "]");
        status = -1;
        return previous;
    };
    const char* const kFormulaFault = "数式判定エラー";
    if (normal.size() > kMaxText)
        return fail(normal, kFormulaFault);

    // The numbers, in order of appearance.
    for (std::size_t p = 0; p < normal.size();) {
        if (IsSeparator(normal[p])) {
            ++p;
            continue;
        }
        std::size_t end = p;
        while (end < normal.size() && !IsSeparator(normal[end]))
            ++end;
        std::string token = normal.substr(p, end - p);
        if (!IsNumberToken(token))
            return fail(token, "数値判定エラー");
        if (work.count >= kSlots)
            return fail(normal, kFormulaFault);
        work.values[work.count++] = std::strtod(token.c_str(), nullptr);
        p = end;
    }

    FormulaParse parse{work, "(" + normal + ")"};
    if (!parse.exponent_pass())
        return fail(normal, "指数判定エラー");
    long end = parse.group(1);
    // A value out of the double range is no coordinate either.
    if (end != static_cast<long>(parse.t.size()) - 1 || !std::isfinite(work.values[0]))
        return fail(normal, kFormulaFault);
    double value = work.values[0];
    text = FormulaValueText(value);
    return value;
}
