#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two, from 1 to 21:
// the measures the tests hold the colours a player reads against.
inline double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return (0.2126 * linear(colour.redF())) + (0.7152 * linear(colour.greenF()))
        + (0.0722 * linear(colour.blueF()));
}

inline double contrast(const QColor &one, const QColor &other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}
