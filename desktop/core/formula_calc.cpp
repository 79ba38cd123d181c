// Placeholder until the evaluator lands: plain decimal numbers only.
#include "formula_calc.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>

std::string FormulaTextNormalize(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FormulaValueText(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

double FormulaCalc(FormulaWork& work, std::string& text, double previous, int& status,
                   const FormulaMessage& show)
{
    work = FormulaWork{};
    std::string t = FormulaTextNormalize(text);
    if (t.empty()) {
        text = "0";
        return 0;
    }
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (*end) {
        show(t + "は不正です[数式判定エラー]");
        status = -1;
        return previous;
    }
    text = FormulaValueText(v);
    return v;
}
