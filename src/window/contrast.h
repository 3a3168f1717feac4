#pragma once

class QColor;
class QPalette;

// The contrast ratio WCAG's enhanced level asks of text.
constexpr double EnhancedContrast = 7;

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor &one, const QColor &other);

// Whether every text of the palette, the selection's included, stands 7:1 from what lies
// behind it: what a high-contrast theme gives, where ordinary themes' selections fall well
// short of it.
bool isHighContrast(const QPalette &palette);
