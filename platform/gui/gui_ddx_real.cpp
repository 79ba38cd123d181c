/*
 * Exchanges floating-point values with text boxes under the same rules as the integer exchange:
 * nothing runs after a failure, and a refused text leaves the variable unchanged.
 */
#include "gui_ddx_real.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include <QString>

#include "gui_message.hpp"

namespace {

std::string fifteen_digits(double v)
{
    char text[40];
    // Fifteen digits show 0.1 as "0.1" and not as 0.10000000000000001; saving an untouched box can
    // therefore change the last bits of a value.
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// Decimal forms only: no hexadecimal, "inf" or "nan".
bool parse_decimal(std::string_view t, double& v)
{
    if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return false;
    // from_chars accepts a leading minus but no plus.
    if (t.front() == '+')
        t.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end check refuses "1.5-2", where from_chars stops after 1.5; "1e999" fails through ec as
    // out of range.
    return ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(v);
}

}  // namespace

void gui_ddx_double(GuiDataExchange& dx, int id, double& value)
{
    if (dx.failed)
        return;
    if (!dx.save) {
        dx.dialog->SetControlText(id, fifteen_digits(value));
        return;
    }
    std::string text =
        QString::fromStdString(dx.dialog->ControlText(id)).trimmed().toStdString();
    double v = 0;
    if (!parse_decimal(text, v)) {
        gui_ddx_fail(dx, id, "数値を入力してください。");
        return;
    }
    value = v;
}

void gui_ddv_double_range(GuiDataExchange& dx, int id, double value, double min, double max)
{
    if (dx.failed || !dx.save || (value >= min && value <= max))
        return;
    gui_ddx_fail(dx, id,
                 fifteen_digits(min) + " から " + fifteen_digits(max) + " までの数値を入力してください。");
}
