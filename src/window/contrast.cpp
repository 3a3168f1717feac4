/*
 * Turns colours into luminances, compares two as a ratio, and holds a palette's pairs of text and
 * background to EnhancedContrast.
 */
#include "contrast.h"

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Undoes the sRGB curve, which is straight up to 0.04045 and a power above; 0 stays 0 and 1 stays
// 1.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return (0.2126 * linear(rgb.redF())) + (0.7152 * linear(rgb.greenF()))
        + (0.0722 * linear(rgb.blueF()));
}

} // namespace

double contrastRatio(const QColor &one, const QColor &other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    // Larger over smaller makes the order of the colours irrelevant: white and black give 1.05 /
    // 0.05 = 21, equal colours 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool isHighContrast(const QPalette &palette)
{
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        { QPalette::WindowText, QPalette::Window },
        { QPalette::Text, QPalette::Base },
        { QPalette::ButtonText, QPalette::Button },
        { QPalette::HighlightedText, QPalette::Highlight },
    };
    return std::ranges::all_of(pairs, [&](const auto &pair) {
        return contrastRatio(palette.color(pair.first), palette.color(pair.second))
            >= EnhancedContrast;
    });
}
