// The evaluator of the editing dialogs' numeric boxes: an arithmetic
// formula with + - * / ( ), exponents and functions in degrees, turned into
// a value and the text that shows it.
#pragma once

#include <array>
#include <functional>
#include <string>

// Work area of one dialog; the numbers of a formula are taken out first and
// combined in place.
struct FormulaWork {
    int count = 0;
    std::array<int, 65> ops{};         // 1 add, 2 subtract
    int index = 0;
    std::array<double, 65> values{};
};

// Shows one evaluator message (caption "入力エラー", error icon).
using FormulaMessage = std::function<void(const std::string& text)>;

// Capitals lowered, blanks removed.
std::string FormulaTextNormalize(const std::string& text);

// Value of text. On success text becomes the formatted value; on an error
// (a token that is no number, a bad exponent, or a bad formula: operator
// order, parentheses, unknown name, empty argument, argument out of a
// function's range, division by 0, a value out of range) the message is
// shown, status becomes -1, text stays and previous comes back. Angles of
// sin, cos and tan are in degrees; asin, acos and atan give radians.
double FormulaCalc(FormulaWork& work, std::string& text, double previous, int& status,
                   const FormulaMessage& show);

// The shown text of a value: at most seven decimals, as few as it needs
// (the seventh rounded up from the eighth for positive values only).
std::string FormulaValueText(double value);
