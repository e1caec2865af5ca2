/*
 * Turns the levels reached in a simulated economy run into a CSV table and a standalone SVG chart,
 * both built in memory as text, which WriteFile then puts on disk. The chart places levels
 * linearly across and seconds logarithmically upwards, through two small mapping functions that
 * the grid, the line and the dots share.
 */
#include "harness/SimReport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantrel::sim {

namespace {

// Drops any remainder, so 90 seconds would read "1 min". The chart passes only its fixed ticks,
// which divide evenly: 36000 gives "10 h".
std::string DurationLabel(double seconds) {
    if (seconds < 60) return std::to_string(static_cast<int>(seconds)) + " s";
    if (seconds < 3600) return std::to_string(static_cast<int>(seconds / 60)) + " min";
    return std::to_string(static_cast<int>(seconds / 3600)) + " h";
}

}  // namespace

// Hours are neither padded nor wrapped into days: 360000 seconds gives 100:00:00.
std::string Clock(int seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60,
                  seconds % 60);
    return text;
}

std::string CsvText(const std::vector<EconomySimulator::LevelReached>& levels) {
    std::ostringstream out;
    out << "level,seconds,time,purchases,gold\n";
    for (const auto& l : levels) {
        // The gold text is quoted so that a comma in it could not split the column.
        out << l.level << ',' << l.seconds << ',' << Clock(l.seconds) << ',' << l.purchases << ",\""
            << l.gold.ToShowString() << "\"\n";
    }
    return out.str();
}

// Log-scale time axis: the first levels take seconds, the last ones tens of hours.
std::string SvgText(const std::vector<EconomySimulator::LevelReached>& levels, int targetLevel,
                    unsigned seed) {
    const double width = 800, height = 480, left = 70, right = 20, top = 40, bottom = 50;
    const double plotW = width - left - right, plotH = height - top - bottom;
    // Starting at 1 keeps the logarithm defined for an empty list or one with only zero times.
    int maxSeconds = 1;
    for (const auto& l : levels) maxSeconds = std::max(maxSeconds, l.seconds);
    // Rounds up to a whole decade. The extra 0.01 keeps the result at 1 or more, so y never
    // divides by zero, and gives an exact power of ten headroom: 1000 seconds yields 4, not 3.
    const double logMax = std::ceil(std::log10(static_cast<double>(maxSeconds)) + 0.01);
    // Level 1 sits on the left edge and targetLevel on the right: with a target of 11, level 6
    // lands at 70 + 710 * 5 / 10 = 425. The max avoids dividing by zero for a target of 1.
    auto x = [&](int level) { return left + plotW * (level - 1) / std::max(1, targetLevel - 1); };
    auto y = [&](int seconds) {
        // Times below one second are drawn on the bottom edge. SVG y grows downwards, hence the 1
        // - v: with logMax 4, 100 seconds lands at 40 + 390 * 0.5 = 235.
        double v = std::log10(std::max(1.0, static_cast<double>(seconds)));
        return top + plotH * (1.0 - v / logMax);
    };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << width / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">"
        << "Simulated time to each weapon level (seed " << seed << ")</text>\n";
    const double ticks[] = {1, 10, 60, 600, 3600, 36000, 360000, 3600000};
    for (double t : ticks) {
        // Ending the loop here relies on the ticks being in ascending order.
        if (std::log10(t) > logMax) break;
        double ty = y(static_cast<int>(t));
        svg << "<line x1=\"" << left << "\" y1=\"" << ty << "\" x2=\"" << left + plotW << "\" y2=\""
            << ty << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << ty + 4 << "\" text-anchor=\"end\">"
            << DurationLabel(t) << "</text>\n";
    }
    for (int level = 1; level <= targetLevel; ++level) {
        if (level != 1 && level % 5 != 0) continue;
        svg << "<text x=\"" << x(level) << "\" y=\"" << top + plotH + 18
            << "\" text-anchor=\"middle\">" << level << "</text>\n";
    }
    svg << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 10
        << "\" text-anchor=\"middle\">weapon level</text>\n"
        << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\" fill=\"none\" stroke=\"#444\"/>\n<polyline fill=\"none\" "
        << "stroke=\"#c33\" stroke-width=\"2\" points=\"";
    for (const auto& l : levels) svg << x(l.level) << ',' << y(l.seconds) << ' ';
    svg << "\"/>\n";
    // Drawn after the line so the dots lie on top; the title element serves as a tooltip.
    for (const auto& l : levels) {
        svg << "<circle cx=\"" << x(l.level) << "\" cy=\"" << y(l.seconds)
            << "\" r=\"3\" fill=\"#c33\"><title>level " << l.level << ": " << Clock(l.seconds)
            << "</title></circle>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing before the test flushes the buffer, so a write that fails late, as on a full disk,
    // is noticed too.
    out.close();
    if (!out) {
        engine::log::Error().error("vantrel-sim: cannot write {}", path.string());
        return false;
    }
    return true;
}

}  // namespace vantrel::sim
